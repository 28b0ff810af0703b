# Where `cmake --install` puts tirmo, by GNUInstallDirs so that CMAKE_INSTALL_PREFIX and DESTDIR
# apply, and the Debian package CPack makes of the same files (`make package`). GNUInstallDirs is
# included before doc/, whose manual names the installed example's place.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS tirmo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (cpack strips) drops the compiler's notes too, as Debian's own strip does.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/tirmo\"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()")
install(FILES ${PROJECT_BINARY_DIR}/doc/tirmo.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The licence as a file of its own for every install but the Debian package, whose copyright file
# below holds it (lintian: extra-license-file).
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)
install(FILES examples/tirmo.cfg DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${PROJECT_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Debian keeps the licence in the doc folder's copyright file, in its machine-readable format:
# the text of LICENSE, each line indented by a blank and an empty line written as " .".
file(READ LICENSE licence)
string(REGEX REPLACE "\n$" "" licence "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")
file(WRITE ${PROJECT_BINARY_DIR}/copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: ${PROJECT_NAME}\n"
     "\n"
     "Files: *\n"
     "Copyright: 2026 tirmo developers\n"
     "License: Expat\n"
     " ${licence}\n")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
# Every file but the licence component goes into the package.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "tirmo developers")
set(CPACK_PACKAGE_CONTACT ${TIRMO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen telephone charge calculator (Finnish)")
# Lines of at most 80 characters, as Debian shows the description on an 80 x 25 terminal.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "tirmo works out what telephone calls cost. In a full-screen, Finnish-language\n"
  "text display the user steps in how many calls were made, whether they were\n"
  "local or long-distance calls, how long they lasted and, for long distance, the\n"
  "time of day; tirmo shows the charge in markkaa and penniä. The prices come\n"
  "from the plain-text tariff file tirmo.cfg, which tirmo --check checks without\n"
  "a terminal.\n"
  "\n"
  "It is a faithful rebuild of a DOS program for Linux terminals: the same\n"
  "screens cell for cell, the same keys, the same tariff file format and the same\n"
  "exact arithmetic.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
