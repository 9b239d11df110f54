# What fuzzing found, kept: the fuzz targets of fuzz/ built as plain functions and replayed over the
# inputs they once failed on (fuzz/regressions), next to the faults written out as cases.
hockeys_add_test(NAME test_fuzz_regressions LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_fuzz_regressions.cpp
          ${CMAKE_SOURCE_DIR}/fuzz/targets/FuzzGameFile.cpp
          ${CMAKE_SOURCE_DIR}/fuzz/targets/FuzzEventTexts.cpp
          ${CMAKE_SOURCE_DIR}/fuzz/targets/FuzzItems.cpp
  LIBS hockeys_core)
target_compile_definitions(test_fuzz_regressions PRIVATE HOCKEYS_FUZZ_REPLAY)
target_include_directories(test_fuzz_regressions PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
add_dependencies(test_fuzz_regressions hockeys-journal)
