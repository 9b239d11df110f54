# The end-to-end work of a whole match: the secretary's season-first match through the real
# windows, the program killed mid-game and resumed.
hockeys_add_test(NAME test_season_first_match LABEL e2e
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_season_first_match.cpp ${CMAKE_CURRENT_LIST_DIR}/SecretaryKit.h
          ${CMAKE_CURRENT_LIST_DIR}/GameTable.h
  LIBS hockeys_app)
add_dependencies(test_season_first_match hockeys-server)
