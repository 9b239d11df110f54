target_sources(hockeys_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Win1251.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameEffects.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameFilePlatform.cpp
)
