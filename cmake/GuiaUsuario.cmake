# The user guide: the HTML pages of docs/guia with the pictures of the screens that the
# end-to-end flows take (build/screens/e2e) and the command line pages from the manual pages of
# `vela`, written to build/guia, where the programs of the build folder find it. The step runs on
# every build, so a build after the tests picks up their pictures; before them the pages carry a
# note where a picture will be. Installed under /usr/share/doc/veladesk/guia.
include(GNUInstallDirs)
find_program(VELA_GUIA_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT VELA_GUIA_PYTHON)
  find_program(VELA_GUIA_PYTHON python3 REQUIRED)
endif()
set(VELA_GUIA_DIR ${CMAKE_BINARY_DIR}/guia)
add_custom_target(vela_guia ALL
  COMMAND ${VELA_GUIA_PYTHON} ${PROJECT_SOURCE_DIR}/docs/guia/montar.py --saida ${VELA_GUIA_DIR}
          --fotos ${CMAKE_BINARY_DIR}/screens/e2e --vela $<TARGET_FILE:vela>
  DEPENDS vela
  COMMENT "Building the user guide"
  VERBATIM)
install(DIRECTORY ${VELA_GUIA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/veladesk/guia)
# Registered with doc-base, so that documentation browsers list it.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/veladesk-guia.doc-base DESTINATION ${CMAKE_INSTALL_DATADIR}/doc-base
        RENAME veladesk-guia)
