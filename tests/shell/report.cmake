# Printing the protocol: the data set and the template language as tables of cases, the print
# steps against the real server, the preview with its exports and the designer as windows.
hockeys_add_test(NAME test_report_dataset LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_dataset.cpp
  LIBS hockeys_core)
hockeys_add_test(NAME test_report_template LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_template.cpp
  LIBS hockeys_core)
hockeys_add_test(NAME test_protocol_print_steps LABEL server
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_protocol_print_steps.cpp
  LIBS hockeys_core PkgConfig::HTTPLIB)
add_dependencies(test_protocol_print_steps hockeys-server)
hockeys_add_test(NAME test_protocol_print LABEL e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_protocol_print.cpp
  LIBS hockeys_app PkgConfig::HTTPLIB)
add_dependencies(test_protocol_print hockeys-server protocol_template)
hockeys_add_test(NAME test_report_designer LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_designer.cpp
  LIBS hockeys_app)
