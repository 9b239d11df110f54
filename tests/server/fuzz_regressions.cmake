# The server's fuzz target (fuzz/targets/FuzzServerRequest.cpp) as a plain function, replayed over
# the requests it once failed on (fuzz/regressions/server_request), next to the faults as cases.
hockeys_add_test(NAME test_fuzz_regressions_server LABEL server
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_fuzz_regressions_server.cpp
          ${CMAKE_SOURCE_DIR}/fuzz/targets/FuzzServerRequest.cpp
  LIBS hockeys_server)
target_compile_definitions(test_fuzz_regressions_server PRIVATE HOCKEYS_FUZZ_REPLAY)
target_include_directories(test_fuzz_regressions_server PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
