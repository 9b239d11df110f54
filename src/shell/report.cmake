# Printing the protocol: the data set, the template language and the print steps are logic;
# rendering, the preview, the exports and the designer are Qt.
target_sources(hockeys_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ReportDataset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportTemplate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportSample.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProtocolPrintSteps.cpp)
target_sources(hockeys_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ReportDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportPreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportDesigner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProtocolPrint.cpp)

# The program reads protocol.fr3 from its own folder: the build puts the shipped template next to
# the executables (and again whenever the template changes).
set(_protocol_template ${CMAKE_SOURCE_DIR}/templates/protocol.fr3)
set(_protocol_template_out ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/protocol.fr3)
add_custom_command(OUTPUT ${_protocol_template_out}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_protocol_template} ${_protocol_template_out}
  DEPENDS ${_protocol_template}
  COMMENT "Copying the protocol template next to the program")
add_custom_target(protocol_template ALL DEPENDS ${_protocol_template_out})
add_dependencies(hockeys_app protocol_template)
