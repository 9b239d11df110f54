# The editor base, the saved control states, the settings dialog and the record picker.
target_sources(hockeys_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EntryFormBindings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uSelectReferenceRows.cpp)
target_sources(hockeys_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EntryForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EntryFormControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateFields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uSelectReference.cpp)
