# The event viewer: which row shows what (hockeys_core) and its window (hockeys_app).
target_sources(hockeys_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/EventViewerRows.cpp)
target_sources(hockeys_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/uEventViewer.cpp)
