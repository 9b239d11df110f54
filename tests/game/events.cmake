hockeys_add_test(NAME test_game_events LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_game_events.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_event_checks.cpp
  LIBS hockeys_core)
