# Eight clients at once against the real server, killed and started again in the middle of it.
# HOCKEYS_LOAD_SECONDS=60 runs each phase for a minute instead of 10 s.
hockeys_add_test(NAME test_server_load LABEL server TIMEOUT 600
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_server_load.cpp
  LIBS nlohmann_json::nlohmann_json PkgConfig::HTTPLIB)
add_dependencies(test_server_load hockeys-server)
