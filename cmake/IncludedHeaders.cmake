# What a source file includes, for the build's checks of it (PlatformHeaders.cmake,
# FolderIncludes.cmake): each include as LINE, the opening < or ", and the header's name, in one
# item ("12<unistd.h", "3\"files/input_file.h").
function(tirmo_included_headers source out)
  file(READ ${source} content)
  # One list element per line: the characters CMake reads as list syntax are of no interest.
  string(REGEX REPLACE "[][;\\]" " " content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(number 0)
  set(included "")
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      list(APPEND included "${number}${CMAKE_MATCH_1}${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${out} ${included} PARENT_SCOPE)
endfunction()
