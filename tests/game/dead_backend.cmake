# The event list against a real hockeys-server that dies in the middle of a game and comes back.
hockeys_add_test(NAME test_event_list_dead_backend LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_event_list_dead_backend.cpp
  LIBS hockeys_core PkgConfig::HTTPLIB)
add_dependencies(test_event_list_dead_backend hockeys-server)
