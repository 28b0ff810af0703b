# The operating system is reached from the edge folders only (cmake/Platforms.cmake): files/ for
# the file system, terminal/ for the terminal and messages/ for the message catalogues, each
# behind an interface in plain values. Every other folder under src/ is the portable core, and
# this check fails the build when one of its files includes a header of an operating system (its
# calls, its signals, its locales and message catalogues), or the standard library's own doors to
# the file system (<filesystem>, <fstream>), to its error numbers (<cerrno>), to its signals
# (<csignal>) or to the locales (<clocale>, <locale>). main.cpp, which wires the edge to the core,
# stands outside the folders and is not checked.
#
#   cmake -DSOURCE_DIR=<src> -DEDGE_FOLDERS=<folder;...> [-DSTAMP=<file>] -P PlatformHeaders.cmake
#
# writes every offending include as "file:line: error: ..." and ends with an error; STAMP, when
# given, is touched once the check passes.
cmake_minimum_required(VERSION 3.25)
get_filename_component(SOURCE_DIR ${SOURCE_DIR} ABSOLUTE)
include(${CMAKE_CURRENT_LIST_DIR}/IncludedHeaders.cmake)
if(NOT EDGE_FOLDERS)
  message(FATAL_ERROR "EDGE_FOLDERS names no folder")
endif()
list(JOIN EDGE_FOLDERS "/, " edges)
set(edges "${edges}/")
set(platform_headers
    unistd.h fcntl.h termios.h dirent.h poll.h pwd.h grp.h dlfcn.h spawn.h
    errno.h cerrno filesystem fstream
    signal.h csignal
    locale.h clocale locale langinfo.h libintl.h nl_types.h iconv.h
    windows.h winbase.h io.h direct.h conio.h process.h
    emscripten.h)
set(platform_prefixes sys/ arpa/ netinet/ linux/ asm/ mach/ emscripten/)

file(GLOB folders LIST_DIRECTORIES true ${SOURCE_DIR}/*)
set(offences 0)
foreach(folder ${folders})
  get_filename_component(name ${folder} NAME)
  if(NOT IS_DIRECTORY ${folder} OR name IN_LIST EDGE_FOLDERS)
    continue()
  endif()
  file(GLOB sources ${folder}/*.h ${folder}/*.cpp)
  foreach(source ${sources})
    tirmo_included_headers(${source} included)
    foreach(include IN LISTS included)
      string(REGEX MATCH "^([0-9]+)[<\"](.+)$" _ "${include}")
      set(number ${CMAKE_MATCH_1})
      set(header ${CMAKE_MATCH_2})
      set(platform FALSE)
      if(header IN_LIST platform_headers)
        set(platform TRUE)
      endif()
      foreach(prefix ${platform_prefixes})
        if(header MATCHES "^${prefix}")
          set(platform TRUE)
        endif()
      endforeach()
      if(platform)
        file(RELATIVE_PATH shown ${SOURCE_DIR}/.. ${source})
        message(NOTICE "${shown}:${number}: error: ${name}/ includes <${header}>, an "
                       "operating-system header: only ${edges} may")
        math(EXPR offences "${offences} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(offences GREATER 0)
  message(FATAL_ERROR "${offences} include(s) of an operating-system header outside ${edges}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
