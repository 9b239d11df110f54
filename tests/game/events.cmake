# hockeys_add_test(NAME ... LABEL core SOURCES ${CMAKE_CURRENT_LIST_DIR}/... LIBS hockeys_core)
