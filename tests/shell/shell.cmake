hockeys_add_test(NAME test_shell_logic LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_shell_logic.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_error_display.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_window_placement.cpp
  LIBS hockeys_core)

hockeys_add_test(NAME test_display_helpers LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_display_helpers.cpp
  LIBS hockeys_app)
