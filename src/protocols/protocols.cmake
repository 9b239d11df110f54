# The protocol editor, its short sibling and the final protocol: what they decide (hockeys_core)
# and their windows (hockeys_app).
target_sources(hockeys_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProtocolRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FinalProtocolRecord.cpp)
target_sources(hockeys_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/uProtocolMini.cpp)
target_sources(hockeys_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/uFinalProtocol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uProtocol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uProtocolForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/uProtocolOpen.cpp)
