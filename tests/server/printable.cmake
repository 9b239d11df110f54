# The printable protocol's members for the official protocol's tables.
hockeys_add_test(NAME test_server_printable_members LABEL server
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_server_printable_members.cpp
  LIBS nlohmann_json::nlohmann_json PkgConfig::HTTPLIB)
add_dependencies(test_server_printable_members hockeys-server)
