# Where `cmake --install` puts tirmo, by GNUInstallDirs so that CMAKE_INSTALL_PREFIX and DESTDIR
# apply; the Debian package (debian/) installs the same files. GNUInstallDirs is included before
# the folders, whose manual and catalogues name the installed places.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS tirmo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md CHANGELOG.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README's pictures, where its links find them.
install(DIRECTORY doc/screens DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc)
install(FILES examples/tirmo.cfg DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
