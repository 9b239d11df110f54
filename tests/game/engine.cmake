hockeys_add_test(NAME test_game_record LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_game_record.cpp
  LIBS hockeys_core)
