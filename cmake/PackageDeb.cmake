# Installing and the Debian package: `cmake --build build --target package` (or scripts/package)
# writes build/veladesk_<version>_<arch>.deb.
#
#   /usr/bin/veladesk, /usr/bin/vela            the programs (the template is inside them)
#   /usr/lib/<arch>/veladesk/                   the core and screen libraries (private)
#   /usr/share/applications/veladesk.desktop    desktop entry (opens .sipd files)
#   /usr/share/mime/packages/veladesk.xml       .sipd, .sipk/.SIPK and .xsip file types
#   /usr/share/icons/hicolor/*/apps/veladesk.*  the icon, SVG and PNG
#   /usr/share/man/man1/{vela,veladesk}.1.gz    manual pages written by `vela` from its option table
#   /usr/share/bash-completion/completions/vela bash completion, also written by `vela`
#   /usr/share/doc/veladesk/guia/               the user guide (HTML, cmake/GuiaUsuario.cmake)
include(GNUInstallDirs)

set(vela_private_libdir lib/${CMAKE_LIBRARY_ARCHITECTURE}/veladesk)
set(vela_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(vela_generated ${CMAKE_BINARY_DIR}/packaging)

set(vela_programs vela)
if(VELA_BUILD_GUI)
  list(APPEND vela_programs veladesk)
endif()
# Installed programs find the private libraries beside them, wherever the prefix is.
set_target_properties(${vela_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/../${vela_private_libdir}")
install(TARGETS ${vela_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(VELA_SHARED_LIBS)
  set(vela_libraries vela_core)
  if(VELA_BUILD_GUI)
    list(APPEND vela_libraries vela_ui)
  endif()
  set_target_properties(${vela_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${vela_libraries} LIBRARY DESTINATION ${vela_private_libdir} NAMELINK_SKIP)
endif()

if(VELA_BUILD_GUI)
  install(FILES ${vela_packaging}/veladesk.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${vela_packaging}/icons/veladesk.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${vela_packaging}/icons/veladesk-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME veladesk.png)
  endforeach()
endif()
install(FILES ${vela_packaging}/veladesk-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME veladesk.xml)

# Manual pages and completion come from the built `vela`, so they follow its option table.
find_program(GZIP_PROGRAM gzip REQUIRED)
configure_file(${vela_packaging}/changelog.in ${vela_generated}/changelog @ONLY)
set(vela_docs)
foreach(page vela veladesk)
  add_custom_command(
    OUTPUT ${vela_generated}/${page}.1.gz
    COMMAND sh -c "\"$0\" --pagina-manual ${page} > \"$1\"" $<TARGET_FILE:vela> ${vela_generated}/${page}.1
    COMMAND ${GZIP_PROGRAM} -9nf ${vela_generated}/${page}.1
    DEPENDS vela
    COMMENT "Writing the manual page of ${page}"
    VERBATIM)
  list(APPEND vela_docs ${vela_generated}/${page}.1.gz)
endforeach()
add_custom_command(
  OUTPUT ${vela_generated}/vela.bash
  COMMAND sh -c "\"$0\" --completar-bash > \"$1\"" $<TARGET_FILE:vela> ${vela_generated}/vela.bash
  DEPENDS vela
  COMMENT "Writing the bash completion of vela"
  VERBATIM)
add_custom_command(
  OUTPUT ${vela_generated}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nkf ${vela_generated}/changelog
  DEPENDS ${vela_generated}/changelog
  VERBATIM)
add_custom_target(vela_docs ALL DEPENDS ${vela_docs} ${vela_generated}/vela.bash ${vela_generated}/changelog.gz)

install(FILES ${vela_generated}/vela.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(VELA_BUILD_GUI)
  install(FILES ${vela_generated}/veladesk.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES ${vela_generated}/vela.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vela)
install(FILES ${vela_packaging}/copyright ${vela_generated}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/veladesk)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veladesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR MERIDA)
set(CPACK_PACKAGE_CONTACT "VelaDesk <suporte@merida.com.br>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "quarterly SIP submission of a health-plan operator to the ANS")
set(CPACK_PACKAGE_DESCRIPTION "VelaDesk prepares the quarterly SIP submission that a Brazilian health-plan
operator sends to the ANS: operators and quarters, the movement of every SIP
item, the totals of the item tree, validation, the SIP XML file with its hash,
reports, backup and maintenance. A desktop program (veladesk) and a
command-line tool (vela) work over one core, on the embedded Firebird engine
or on a Firebird server shared by several users.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Dependencies from the libraries the programs really link; the engine, its tools and the Qt
# plugins are loaded at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${vela_private_libdir})
# Qt's Portuguese texts are loaded at start; the reports are laid out in DejaVu, and the guide
# and exported files open in the desktop's programs through xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "firebird3.0-server-core, firebird3.0-utils, libqt6sql6-ibase, qt6-qpa-plugins, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server")
include(CPack)
