# What `cmake --install` puts where, and the Debian package made of it.
set(CORVANE_APP_ID org.corvane.Corvane)

install(TARGETS corvane corvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The default settings: copied into a user's program folder at the first start.
install(FILES resources/Settings.ini DESTINATION ${CORVANE_DATADIR})
install(FILES resources/desktop/${CORVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES resources/desktop/${CORVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/icons/corvane.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${CORVANE_APP_ID}.svg)
foreach(size 48 128 256)
  install(FILES resources/icons/corvane-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME ${CORVANE_APP_ID}.png)
endforeach()
install(FILES resources/completion/corvane-cli.bash
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME corvane-cli)
install(DIRECTORY docs/manual/ DESTINATION ${CORVANE_MANUALDIR})

# Manual pages and the changelog are installed compressed, as Debian wants;
# -n keeps the package reproducible.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(compressed)
foreach(doc docs/man/corvane.1 docs/man/corvane-cli.1 docs/changelog)
  get_filename_component(name ${doc} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/docs/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/docs
    COMMAND ${GZIP_EXECUTABLE} -9nc ${CMAKE_SOURCE_DIR}/${doc} > ${CMAKE_BINARY_DIR}/docs/${name}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/${doc} VERBATIM)
  list(APPEND compressed ${CMAKE_BINARY_DIR}/docs/${name}.gz)
endforeach()
add_custom_target(corvane_docs ALL DEPENDS ${compressed})
install(FILES ${CMAKE_BINARY_DIR}/docs/corvane.1.gz ${CMAKE_BINARY_DIR}/docs/corvane-cli.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/docs/changelog.gz docs/copyright DESTINATION ${CORVANE_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "The Corvane developers")
set(CPACK_PACKAGE_CONTACT "The Corvane developers <bugs@corvane.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "content manager for Unreal Tournament 2003 and Unreal Tournament")
# CPack puts the summary first and indents these lines itself; an empty line
# becomes the paragraph break.
set(CPACK_PACKAGE_DESCRIPTION "Corvane keeps the maps and other add-on packages of Unreal Tournament 2003
and Unreal Tournament in order: it lists the maps by game type and from
saved map lists, converts the files the game downloads into its Cache
folder into normally named files, installs archives into the game's
folders with an install log, uninstalls, renames and deletes maps while
keeping that log right, and finds maps and archives by name.

It installs ZIP archives, plain or self-extracting, the games' own
installer packages (.umod, .ut2mod), 7-Zip and RAR archives, and can show
beforehand what an install would do. Deleted files, and game files that an
install replaces, go to the desktop's Trash unless told otherwise.

The games are found in their Wine prefix, in the prefixes of the Wine
front-ends, or in the native Linux ports' folders. The package holds the
desktop program corvane and the command line corvane-cli.")
# Not "games": lintian wants a game binary in /usr/games there.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://corvane.org/")
# Dependencies come from the shared libraries the programs link, and from
# those they open when first needed, which the programs do not link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
foreach(soname ${LIBZIP_SONAME} ${LIBARCHIVE_SONAME})
  execute_process(COMMAND dpkg -S "/*/${soname}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
  string(REGEX MATCH "^[^:]+" package "${owner}")
  if(failed OR NOT package)
    message(WARNING "No Debian package holds ${soname}: the package will not depend on it")
  else()
    list(APPEND opened_packages ${package})
  endif()
endforeach()
list(REMOVE_DUPLICATES opened_packages)
list(JOIN opened_packages ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
