# The API error window.
target_sources(hockeys_app PRIVATE ${CMAKE_CURRENT_LIST_DIR}/uApplicationError.cpp)
