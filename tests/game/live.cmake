# The live game window's logic; it talks to the real hockeys-server over loopback.
hockeys_add_test(NAME test_live_game LABEL core
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_live_game.cpp
  LIBS hockeys_core PkgConfig::HTTPLIB)
add_dependencies(test_live_game hockeys-server)
