target_sources(hockeys_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Win1251.cpp
)
