# The installed layout and the Debian package (`make package`).
#
#   /usr/bin/tirlan, /usr/bin/tirlan-batch
#   /usr/share/tirlan/Examples/          the example studies and the lab file
#   /usr/share/applications/tirlan.desktop, the study type for *.sfd, the icon
#   /usr/share/man/man1/tirlan.1.gz, tirlan-batch.1.gz
#
# The program finds its examples beside its folder (../share/tirlan/Examples),
# so an unpacked package works from any root.

include(GNUInstallDirs)

install(TARGETS tirlan tirlan-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tirlan/Examples)
# The user guide as the build laid it out, with its pictures of the window.
install(DIRECTORY ${CMAKE_BINARY_DIR}/share/doc/tirlan/guide/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tirlan/guide
        PATTERN guide.qrc EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tirlan.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tirlan-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME tirlan.xml)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/tirlan.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian keeps manual pages compressed, without a time stamp inside.
set(man_pages)
foreach(page tirlan tirlan-batch)
  set(compressed ${CMAKE_BINARY_DIR}/packaging/${page}.1.gz)
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
                     COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/packaging/${page}.1 > ${compressed}
                     DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${page}.1
                     VERBATIM)
  list(APPEND man_pages ${compressed})
endforeach()
add_custom_target(tirlan-man-pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tirlan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Monte Carlo workbench for the accuracy of nonlinear filters")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Tirlan simulates a nonlinear stochastic system and five filters of it by\n\
Monte Carlo, compares their accuracy step by step in tables and plots, shows\n\
single trajectories with their estimates, writes HTML reports and saves\n\
studies as .sfd files. tirlan-batch runs studies from the command line.\n\
The window's texts are in Russian.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tirlan developers <tirlan@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# The libraries come from the programs themselves; the platform plugins and
# the window's font are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils")
include(CPack)
