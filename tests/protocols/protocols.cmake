# The protocol editor, its short sibling and the final protocol.
hockeys_add_test(NAME test_protocol_record LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_protocol_record.cpp
          ${CMAKE_CURRENT_LIST_DIR}/test_final_protocol_record.cpp
  LIBS hockeys_core)

hockeys_add_test(NAME test_protocol_mini LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_protocol_mini.cpp ${CMAKE_CURRENT_LIST_DIR}/ProtocolTestKit.h
  LIBS hockeys_app)
add_dependencies(test_protocol_mini hockeys-server)

hockeys_add_test(NAME test_final_protocol LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_final_protocol.cpp ${CMAKE_CURRENT_LIST_DIR}/ProtocolTestKit.h
  LIBS hockeys_app)
add_dependencies(test_final_protocol hockeys-server)

hockeys_add_test(NAME test_protocol_editor LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_protocol_editor.cpp ${CMAKE_CURRENT_LIST_DIR}/ProtocolTestKit.h
  LIBS hockeys_app)
add_dependencies(test_protocol_editor hockeys-server)
