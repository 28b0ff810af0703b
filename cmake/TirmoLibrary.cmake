# Every folder under src/ is one library, and a library sees the headers of the folders it is
# declared to use and no others: its include root holds a link to its own folder alone, and it
# passes on to its users only the folders its own headers include. An include of a folder that is
# not declared therefore fails to compile, so the layers hold by themselves.
#
#   tirmo_library(<folder> [DEPENDS <folder>...] [PUBLIC_DEPENDS <folder>...])
#
# builds the .cpp files of the calling folder as tirmo::<folder> (a header-only folder becomes an
# interface library). DEPENDS names the folders only its sources use; PUBLIC_DEPENDS those its
# headers include, which every user of the folder then sees as well.
#
# A source whose name begins with a platform's name and an underscore (posix_, windows_, web_) is
# built only for that platform (TIRMO_PLATFORM); a folder a platform names in
# TIRMO_<platform>_TAKES_POSIX takes the POSIX sources instead, where that platform's C library
# provides POSIX. A port to another system is files of that system's own beside the others.
function(tirmo_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS;PUBLIC_DEPENDS")
  set(target tirmo_${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  list(TRANSFORM arg_DEPENDS PREPEND tirmo:: OUTPUT_VARIABLE private_dependencies)
  list(TRANSFORM arg_PUBLIC_DEPENDS PREPEND tirmo:: OUTPUT_VARIABLE public_dependencies)

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  set(taken ${TIRMO_PLATFORM})
  if(folder IN_LIST TIRMO_${TIRMO_PLATFORM}_TAKES_POSIX)
    set(taken posix)
  endif()
  foreach(platform ${TIRMO_PLATFORMS})
    if(NOT platform STREQUAL taken)
      list(FILTER sources EXCLUDE REGEX "/${platform}_[^/]*\\.cpp$")
    endif()
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${public_dependencies} PRIVATE ${private_dependencies})
  else()
    if(private_dependencies)
      message(FATAL_ERROR "${folder} has no sources, so all it uses is used by its headers: "
                          "name it in PUBLIC_DEPENDS")
    endif()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${public_dependencies})
  endif()
  add_library(tirmo::${folder} ALIAS ${target})
endfunction()
