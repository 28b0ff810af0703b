# Where `cmake --install` puts tirmo, by GNUInstallDirs so that CMAKE_INSTALL_PREFIX and DESTDIR
# apply; the Debian package (debian/) installs the same files. GNUInstallDirs is included before
# the folders, whose manual and catalogues name the installed places.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS tirmo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES CHANGELOG.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README with its pictures beside it, in screens/ rather than doc/screens/ as in the source
# tree, so that the documentation folder holds no doc/ of its own; its links name them there. It
# is gzipped as Debian installs documents (gzip -n, as the manuals), so that it has one name,
# README.md.gz, wherever tirmo is installed from, and the manual can name it.
file(READ README.md readme)
string(REPLACE "](doc/screens/" "](screens/" readme "${readme}")
file(WRITE ${PROJECT_BINARY_DIR}/README.md "${readme}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/README.md)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/README.md.gz
  COMMAND gzip -9 -n -c ${PROJECT_BINARY_DIR}/README.md > ${PROJECT_BINARY_DIR}/README.md.gz
  DEPENDS ${PROJECT_BINARY_DIR}/README.md
  VERBATIM)
add_custom_target(readme ALL DEPENDS ${PROJECT_BINARY_DIR}/README.md.gz)
install(FILES ${PROJECT_BINARY_DIR}/README.md.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY doc/screens DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES examples/tirmo.cfg DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
