# hockeys_add_test(NAME name LABEL core|server|window|e2e|tools SOURCES ... [LIBS ...] [ENV K=V ...])
# One executable, one CTest entry, labelled by kind so each kind can run alone (ctest -L window).
# Window and e2e tests get the offscreen platform; every test knows where the built programs are.
function(hockeys_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL;TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  hockeys_warnings(${T_NAME})
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  if(T_LABEL STREQUAL "window" OR T_LABEL STREQUAL "e2e")
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} Qt6::Test)
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON)
  else()
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set(env
    "HOCKEYS_SERVER=$<TARGET_FILE:hockeys-server>"
    "HOCKEYS_JOURNAL=$<TARGET_FILE:hockeys-journal>"
    "HOCKEYS_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    ${T_ENV})
  if(T_LABEL STREQUAL "window" OR T_LABEL STREQUAL "e2e")
    list(APPEND env "QT_QPA_PLATFORM=offscreen" "XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/xdg-runtime")
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABEL}" ENVIRONMENT "${env}" TIMEOUT ${T_TIMEOUT})
endfunction()
