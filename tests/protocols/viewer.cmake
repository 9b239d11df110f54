hockeys_add_test(NAME test_event_viewer_rows LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_event_viewer_rows.cpp
  LIBS hockeys_core)
hockeys_add_test(NAME test_event_viewer LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_event_viewer.cpp
  LIBS hockeys_app)
