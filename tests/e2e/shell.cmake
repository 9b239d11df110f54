# test_main_window is registered in the folder's CMakeLists.txt.
hockeys_add_test(NAME test_main_records LABEL e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_main_records.cpp
  LIBS hockeys_app)
add_dependencies(test_main_records hockeys-server)
