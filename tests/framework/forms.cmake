# The editor base, the saved control states, the settings dialog and the record picker.
hockeys_add_test(NAME test_entry_form_bindings LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_entry_form_bindings.cpp
  LIBS hockeys_core)

hockeys_add_test(NAME test_entry_form LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_entry_form.cpp ${CMAKE_CURRENT_LIST_DIR}/ProbeEditor.h
  LIBS hockeys_app)
add_dependencies(test_entry_form hockeys-server)
