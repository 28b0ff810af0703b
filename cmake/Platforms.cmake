# The port contract: the platforms tirmo builds for, and for each the sources of the edge it takes.
#
# The operating system is reached from the edge folders alone (TIRMO_EDGE_FOLDERS; the check in
# cmake/PlatformHeaders.cmake holds every other folder to that). In an edge folder, a source whose
# name begins with a platform word and an underscore (posix_tty.cpp, windows_keys.cpp) is a
# platform's own; every other source there (key_decoder.cpp, dos_names.cpp) is built for every
# platform. A platform is one row below: for each edge folder, whose prefixed sources it takes.
# It may take another platform's sources where its system provides what they use, as a browser's
# runtime provides a POSIX file system. One platform is built, chosen once here: TIRMO_PLATFORM,
# by default from the toolchain.
#
# A new platform is its row here, its block of settings and its way of linking the program below
# (if it needs any), and its files in
# the edge folders: no other edit of the build.
set(TIRMO_EDGE_FOLDERS files terminal messages)

#              name      edge folder and whose sources it takes
tirmo_platform(posix     files posix     terminal posix     messages posix)
tirmo_platform(windows   files windows   terminal windows   messages windows)
tirmo_platform(web       files posix web terminal web       messages posix web)

if(WIN32)
  set(default_platform windows)
elseif(EMSCRIPTEN)
  set(default_platform web)
else()
  set(default_platform posix)
endif()
set(TIRMO_PLATFORM ${default_platform} CACHE STRING "The platform built for (${TIRMO_PLATFORMS})")
set_property(CACHE TIRMO_PLATFORM PROPERTY STRINGS ${TIRMO_PLATFORMS})
tirmo_choose_platform(${TIRMO_PLATFORM})

# What a platform's build needs beyond its sources.
if(TIRMO_PLATFORM STREQUAL windows)
  # Windows 10's console calls and names; windows.h without its min and max macros, which clash
  # with the standard library's. Every program is linked statically: no DLL beyond Windows' own;
  # and with no time in its header, so that the same sources give the same bytes.
  add_compile_definitions(_WIN32_WINNT=0x0A00 NOMINMAX WIN32_LEAN_AND_MEAN)
  add_link_options(-static -Wl,--no-insert-timestamp)
endif()
if(TIRMO_PLATFORM STREQUAL web)
  # The C++20 library parts emscripten's libc++ lacks, given before every source; exceptions,
  # which emscripten leaves off by default, on as everywhere else. How the program is linked for
  # the page is cmake/Web.cmake's.
  add_compile_options(-include ${CMAKE_SOURCE_DIR}/cmake/web/standard_library_gaps.h -fexceptions)
  add_link_options(-fexceptions)
endif()

# How a platform links the program, called for it once it is declared (CMakeLists.txt).
function(tirmo_platform_program target)
  if(TIRMO_PLATFORM STREQUAL web)
    # The program as a WebAssembly module that the page starts (cmake/Web.cmake).
    include(${PROJECT_SOURCE_DIR}/cmake/Web.cmake)
    return()
  endif()
  # The C++ runtime linked in or not (TIRMO_STATIC_CXX_RUNTIME), and what the program never calls
  # left out.
  if(TIRMO_STATIC_CXX_RUNTIME)
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
  target_link_options(${target} PRIVATE -Wl,--gc-sections)
  if(TIRMO_PLATFORM STREQUAL windows)
    # The program starts at wmain, which takes the command line as the system holds it.
    target_link_options(${target} PRIVATE -municode)
  endif()
endfunction()
