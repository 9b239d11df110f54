# The editor base, the saved control states, the settings dialog and the record picker.
hockeys_add_test(NAME test_entry_form_bindings LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_entry_form_bindings.cpp
  LIBS hockeys_core)

hockeys_add_test(NAME test_entry_form LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_entry_form.cpp ${CMAKE_CURRENT_LIST_DIR}/ProbeEditor.h
  LIBS hockeys_app)
add_dependencies(test_entry_form hockeys-server)

hockeys_add_test(NAME test_form_settings LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_form_settings.cpp
  LIBS hockeys_core)

hockeys_add_test(NAME test_settings_dialog LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_settings_dialog.cpp
  LIBS hockeys_app)
add_dependencies(test_settings_dialog hockeys-server)

hockeys_add_test(NAME test_select_reference_rows LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_select_reference_rows.cpp
  LIBS hockeys_core)

hockeys_add_test(NAME test_select_reference LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_select_reference.cpp
  LIBS hockeys_app)
add_dependencies(test_select_reference hockeys-server)

hockeys_add_test(NAME test_picker_with_main_window LABEL e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_picker_with_main_window.cpp
  LIBS hockeys_app)
add_dependencies(test_picker_with_main_window hockeys-server)

# Not a test: saves screenshots of the framework's windows for a person to look at (see its header).
add_executable(forms_screenshots EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/forms_screenshots.cpp)
target_include_directories(forms_screenshots PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(forms_screenshots PRIVATE hockeys_app)
