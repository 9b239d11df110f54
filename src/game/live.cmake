# The live game: the window's logic (hockeys_core) and its windows (hockeys_app).
target_sources(hockeys_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LiveGame.cpp
)
