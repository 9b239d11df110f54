# The live game: the window's logic (hockeys_core) and its windows (hockeys_app).
target_sources(hockeys_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LiveGame.cpp
)
target_sources(hockeys_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/GameUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeFields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uTimeCorrect.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uRegEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegEventWidgets.cpp
)
