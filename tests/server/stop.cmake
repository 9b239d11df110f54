hockeys_add_test(NAME test_server_stop LABEL server
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_server_stop.cpp)
add_dependencies(test_server_stop hockeys-server)
