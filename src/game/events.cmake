target_sources(hockeys_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameEvents.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventChecks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EventRegistration.cpp
)
