hockeys_add_test(NAME test_game_events LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_game_events.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_event_checks.cpp
  LIBS hockeys_core)
# The upload talks to the real hockeys-server over loopback.
hockeys_add_test(NAME test_event_list LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_event_list.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_event_list_upload.cpp
  LIBS hockeys_core PkgConfig::HTTPLIB)
add_dependencies(test_event_list hockeys-server)
