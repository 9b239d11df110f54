# Printing the protocol: the data set, the template language and the print steps are logic;
# rendering, the preview, the exports and the designer are Qt.
target_sources(hockeys_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ReportDataset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportTemplate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportSample.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProtocolPrintSteps.cpp)
