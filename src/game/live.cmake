# The live game: the window's logic (hockeys_core) and its windows (hockeys_app).
target_sources(hockeys_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LiveGame.cpp
)
target_sources(hockeys_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/uGame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uGameForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameRosters.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NoticeBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventListView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uRegEvent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uRegEventPages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegEventWidgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TimeFields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uTimeCorrect.cpp
)
