# The main window, its pages and the display helpers.
target_sources(hockeys_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MainNavigation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListSorting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecentGames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ErrorDisplay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowPlacement.cpp
)
target_sources(hockeys_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenFit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ShellIcons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListViewEx.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ListFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uListViewTile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uLoading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uAutoComplete.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PageWidgets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uRecentGamesPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uReferencesPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uReferenceListPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uTournamentsPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uMainRecords.cpp
)
