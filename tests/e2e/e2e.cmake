# The end-to-end work of a whole match: the secretary's season-first match through the real
# windows, the program killed mid-game and resumed.
hockeys_add_test(NAME test_season_first_match LABEL e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_season_first_match.cpp ${CMAKE_CURRENT_LIST_DIR}/SecretaryKit.h
          ${CMAKE_CURRENT_LIST_DIR}/GameTable.h
  LIBS hockeys_app)
add_dependencies(test_season_first_match hockeys-server)

# The live game window in a process of its own, for the test that kills it (not a test itself).
add_executable(game_kill_driver ${CMAKE_CURRENT_LIST_DIR}/game_kill_driver.cpp ${CMAKE_CURRENT_LIST_DIR}/GameTable.h)
target_include_directories(game_kill_driver PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(game_kill_driver PRIVATE hockeys_app Qt6::Test)
set_target_properties(game_kill_driver PROPERTIES AUTOMOC ON)
hockeys_warnings(game_kill_driver)

hockeys_add_test(NAME test_game_killed LABEL e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_game_killed.cpp
  LIBS hockeys_app
  ENV "HOCKEYS_GAME_DRIVER=$<TARGET_FILE:game_kill_driver>")
add_dependencies(test_game_killed hockeys-server hockeys-journal game_kill_driver)
