# debian/changelog is kept in the source package, where dpkg reads it before anything is built; it
# must be what CHANGELOG.md makes of itself (cmake/DebianChangelog.cmake), and its newest entry
# the version of project(), so that the package, the program and the release notes agree.
#
#   cmake -DMADE=<changelog made> -DKEPT=<debian/changelog> -DVERSION=<version> -P ...
file(READ ${KEPT} kept)
if(NOT kept MATCHES "^tirmo \\(([^)]+)\\)")
  message(FATAL_ERROR "${KEPT} does not begin with an entry of tirmo")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "${KEPT} is of version ${CMAKE_MATCH_1}, project() of ${VERSION}")
endif()
file(READ ${MADE} made)
if(NOT made STREQUAL kept)
  message(FATAL_ERROR "${KEPT} is not what CHANGELOG.md makes; copy ${MADE} over it")
endif()
