# Every folder under src/ is one library, and a library sees the headers of the folders it links
# to and no others: its include root holds a link to its own folder alone. An include of a folder
# that is not below it therefore fails to compile, so the layers hold by themselves.
#
#   tirmo_library(<folder> [DEPENDS <folder>...])
#
# builds the .cpp files of the calling folder as tirmo::<folder> (a header-only folder becomes an
# interface library) and links it to tirmo::<dependency> for each folder it may use.
function(tirmo_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS")
  set(target tirmo_${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  list(TRANSFORM arg_DEPENDS PREPEND tirmo:: OUTPUT_VARIABLE dependencies)

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${dependencies})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${dependencies})
  endif()
  add_library(tirmo::${folder} ALIAS ${target})
endfunction()
