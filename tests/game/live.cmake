# The live game window's logic; it talks to the real hockeys-server over loopback.
hockeys_add_test(NAME test_live_game LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_live_game.cpp
  LIBS hockeys_core PkgConfig::HTTPLIB)
add_dependencies(test_live_game hockeys-server)

# The live game window, offscreen against the real server.
hockeys_add_test(NAME test_game_window_play LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_game_window_play.cpp
  LIBS hockeys_app PkgConfig::HTTPLIB)
add_dependencies(test_game_window_play hockeys-server)
