# Holds each folder under src/ to what its CMakeLists.txt declares: a source of the folder includes
# the headers of the folders it names (DEPENDS or PUBLIC_DEPENDS) and of no other, and a header of
# the folder those of the folders it names in PUBLIC_DEPENDS alone, since every user of the folder
# sees them. The include roots make an undeclared include fail to compile only where no folder
# used passes the header on; this check makes it fail everywhere, so that the folders' arrows in
# ARCHITECTURE.md are exactly the includes.
#
#   cmake -DSOURCE_DIR=<src> -DDECLARATIONS=<file> [-DSTAMP=<file>] -P FolderIncludes.cmake
#
# DECLARATIONS sets, for each folder, TIRMO_USES_<folder> (every folder it declares) and
# TIRMO_PASSES_<folder> (its PUBLIC_DEPENDS), and TIRMO_DECLARED (the folders). Writes every
# offending include as "file:line: error: ..." and ends with an error; STAMP, when given, is
# touched once the check passes.
cmake_minimum_required(VERSION 3.25)
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)
include(${DECLARATIONS})
include(${CMAKE_CURRENT_LIST_DIR}/IncludedHeaders.cmake)

set(offences 0)
foreach(folder ${TIRMO_DECLARED})
  file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    if(source MATCHES "\\.h$")
      set(allowed ${TIRMO_PASSES_${folder}})
      set(list PUBLIC_DEPENDS)
      set(kind "header")
    else()
      set(allowed ${TIRMO_USES_${folder}})
      set(list "DEPENDS or PUBLIC_DEPENDS")
      set(kind "source")
    endif()
    tirmo_included_headers(${source} included)
    foreach(include IN LISTS included)
      if(NOT include MATCHES "^([0-9]+)\"([a-z_]+)/")
        continue()
      endif()
      set(number ${CMAKE_MATCH_1})
      set(used ${CMAKE_MATCH_2})
      if(used STREQUAL folder OR NOT used IN_LIST TIRMO_DECLARED OR used IN_LIST allowed)
        continue()
      endif()
      file(RELATIVE_PATH shown ${SOURCE_DIR}/.. ${source})
      message(NOTICE "${shown}:${number}: error: a ${kind} of ${folder}/ includes ${used}/, which "
                     "src/${folder}/CMakeLists.txt does not name in ${list}")
      math(EXPR offences "${offences} + 1")
    endforeach()
  endforeach()
endforeach()

if(offences GREATER 0)
  message(FATAL_ERROR "${offences} include(s) of a folder its folder does not declare")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
