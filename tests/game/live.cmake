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
hockeys_add_test(NAME test_game_window_resume LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_game_window_resume.cpp
  LIBS hockeys_app PkgConfig::HTTPLIB)
add_dependencies(test_game_window_resume hockeys-server)
hockeys_add_test(NAME test_game_window LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_game_window.cpp
  LIBS hockeys_app PkgConfig::HTTPLIB)
add_dependencies(test_game_window hockeys-server)
hockeys_add_test(NAME test_reg_events LABEL window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_reg_events.cpp
  LIBS hockeys_app)

# Pictures of the window for a person to look at (not a test): see its opening comment.
add_executable(game_window_shots ${CMAKE_CURRENT_LIST_DIR}/game_window_shots.cpp)
target_include_directories(game_window_shots PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(game_window_shots PRIVATE hockeys_app Qt6::Test PkgConfig::HTTPLIB)
set_target_properties(game_window_shots PROPERTIES AUTOMOC ON)
hockeys_warnings(game_window_shots)
