# What `cmake --install` puts where, and the Debian package CPack builds from it.
include(GNUInstallDirs)

install(TARGETS quorvo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program looks for its page helper in ../lib/quorvo beside its own folder, whatever the
# system's library folder is called.
install(TARGETS quorvo_webview RUNTIME DESTINATION lib/quorvo)

set(QUORVO_APP_ID org.quorvo.Quorvo)
install(FILES ${CMAKE_SOURCE_DIR}/data/${QUORVO_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${CMAKE_SOURCE_DIR}/data/${QUORVO_APP_ID}.metainfo.xml
  ${CMAKE_BINARY_DIR}/data/${QUORVO_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/${QUORVO_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/icons/hicolor
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
# The manual page and the changelog go compressed, as man and the Debian tools expect;
# -n keeps the archives the same from build to build.
configure_file(${CMAKE_SOURCE_DIR}/data/quorvo.1 ${CMAKE_BINARY_DIR}/data/quorvo.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/data/changelog.in ${CMAKE_BINARY_DIR}/data/changelog @ONLY)
find_program(QUORVO_GZIP gzip REQUIRED)
foreach(doc quorvo.1 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/data/${doc}.gz
    COMMAND ${QUORVO_GZIP} -9 -n -c ${CMAKE_BINARY_DIR}/data/${doc} > ${CMAKE_BINARY_DIR}/data/${doc}.gz
    DEPENDS ${CMAKE_BINARY_DIR}/data/${doc} VERBATIM)
endforeach()
add_custom_target(quorvo_docs ALL DEPENDS
  ${CMAKE_BINARY_DIR}/data/quorvo.1.gz ${CMAKE_BINARY_DIR}/data/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/data/quorvo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/data/changelog.gz ${CMAKE_SOURCE_DIR}/data/copyright
  ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvo
  FILES_MATCHING PATTERN "*.md")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvo)
set(CPACK_PACKAGE_VENDOR "Quorvo")
set(CPACK_PACKAGE_CONTACT "Quorvo <support@quorvo.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Clipboard history and file keeping for the desktop")
set(CPACK_PACKAGE_DESCRIPTION
  "Quorvo keeps every text, web fragment, rich text, link, e-mail address,\n picture, file and folder you copy as an item in an enciphered repository\n and finds it again.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debug symbols stay in the build tree; the package carries stripped binaries.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QUORVO_VENDOR_SITE}")
# The libraries the binaries link, as the packages that hold them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_PREFIX}/lib/quorvo)
# Run-time helpers the program starts rather than links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xdg-utils, shared-mime-info")
# addr2line names the functions of a crash report.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "binutils")
include(CPack)
