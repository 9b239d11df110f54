hockeys_add_test(NAME test_game_record LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_game_record.cpp
  LIBS hockeys_core)
hockeys_add_test(NAME test_game_logic LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_game_logic.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_game_logic_penalties.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_game_logic_flow.cpp
  LIBS hockeys_core)
hockeys_add_test(NAME test_game_file LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_game_file.cpp
  LIBS hockeys_core)
