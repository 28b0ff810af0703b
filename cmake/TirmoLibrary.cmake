# Every folder under src/ is one library, and a library sees the headers of the folders it is
# declared to use and no others: its include root holds a link to its own folder alone, and it
# passes on to its users only the folders its own headers include. An include of a folder that is
# not declared therefore fails to compile, so the layers hold by themselves.
#
#   tirmo_library(<folder> [DEPENDS <folder>...] [PUBLIC_DEPENDS <folder>...])
#
# builds the .cpp files of the calling folder as tirmo::<folder> (a header-only folder becomes an
# interface library). DEPENDS names the folders only its sources use; PUBLIC_DEPENDS those its
# headers include, which every user of the folder then sees as well. The folders are declared from
# the ground up (TIRMO_FOLDERS in the top CMakeLists.txt), and a folder may use only folders
# declared before it: one that names a folder above its own, or its own, stops the configure.
#
# In an edge folder only the sources of the chosen platform are built (cmake/Platforms.cmake); a
# platform's source in any other folder stops the configure.
function(tirmo_library folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS;PUBLIC_DEPENDS")
  get_property(declared GLOBAL PROPERTY TIRMO_DECLARED_FOLDERS)
  foreach(used IN LISTS arg_DEPENDS arg_PUBLIC_DEPENDS)
    if(NOT used IN_LIST declared)
      message(FATAL_ERROR "${folder}/ uses ${used}/, which is not declared before it: the "
                          "folders are declared from the ground up (TIRMO_FOLDERS in CMakeLists.txt), "
                          "and a folder uses only the folders below its own")
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY TIRMO_DECLARED_FOLDERS ${folder})
  # For the check of what the folder's files include (cmake/FolderIncludes.cmake).
  string(CONCAT declaration "set(TIRMO_USES_${folder} ${arg_DEPENDS} ${arg_PUBLIC_DEPENDS})\n"
         "set(TIRMO_PASSES_${folder} ${arg_PUBLIC_DEPENDS})\n"
         "list(APPEND TIRMO_DECLARED ${folder})\n")
  set_property(GLOBAL APPEND_STRING PROPERTY TIRMO_FOLDER_DECLARATIONS "${declaration}")

  set(target tirmo_${folder})
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  list(TRANSFORM arg_DEPENDS PREPEND tirmo:: OUTPUT_VARIABLE private_dependencies)
  list(TRANSFORM arg_PUBLIC_DEPENDS PREPEND tirmo:: OUTPUT_VARIABLE public_dependencies)

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  _tirmo_platform_sources(${folder} sources)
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

# A platform's row (cmake/Platforms.cmake):
#
#   tirmo_platform(<name> <edge folder> <platform word>... ...)
#
# names, for every edge folder, the platforms whose prefixed sources <name> builds there.
function(tirmo_platform name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "${TIRMO_EDGE_FOLDERS}")
  if(arg_UNPARSED_ARGUMENTS)
    list(JOIN TIRMO_EDGE_FOLDERS "/, " edges)
    message(FATAL_ERROR "platform ${name}: ${arg_UNPARSED_ARGUMENTS} is no edge folder "
                        "(${edges}/)")
  endif()
  set(words ${TIRMO_PLATFORM_WORDS} ${name})
  foreach(edge ${TIRMO_EDGE_FOLDERS})
    if(NOT arg_${edge})
      message(FATAL_ERROR "platform ${name} does not say whose sources of ${edge}/ it takes")
    endif()
    list(APPEND words ${arg_${edge}})
    set(TIRMO_PLATFORM_${name}_${edge} ${arg_${edge}} PARENT_SCOPE)
  endforeach()
  list(REMOVE_DUPLICATES words)
  set(TIRMO_PLATFORM_WORDS ${words} PARENT_SCOPE)
  set(TIRMO_PLATFORMS ${TIRMO_PLATFORMS} ${name} PARENT_SCOPE)
endfunction()

# Makes <name> the platform built: TIRMO_PLATFORM_SOURCES_<edge folder> then lists the platform
# words whose sources that folder builds, for a folder's own settings that go with them.
function(tirmo_choose_platform name)
  if(NOT name IN_LIST TIRMO_PLATFORMS)
    list(JOIN TIRMO_PLATFORMS ", " platforms)
    message(FATAL_ERROR "TIRMO_PLATFORM is ${name}, which is none of the platforms of "
                        "cmake/Platforms.cmake: ${platforms}")
  endif()
  foreach(edge ${TIRMO_EDGE_FOLDERS})
    set(TIRMO_PLATFORM_SOURCES_${edge} ${TIRMO_PLATFORM_${name}_${edge}} PARENT_SCOPE)
  endforeach()
endfunction()

# Leaves out of <list> the sources of <folder> that are another platform's.
function(_tirmo_platform_sources folder list)
  file(GLOB files ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(file ${files})
    get_filename_component(name ${file} NAME)
    if(NOT name MATCHES "^([a-z0-9]+)_")
      continue()
    endif()
    set(word ${CMAKE_MATCH_1})
    if(NOT word IN_LIST TIRMO_PLATFORM_WORDS)
      continue()
    endif()
    if(NOT folder IN_LIST TIRMO_EDGE_FOLDERS)
      list(JOIN TIRMO_EDGE_FOLDERS "/, " edges)
      message(FATAL_ERROR "src/${folder}/${name} is a platform's source in ${folder}/, which is "
                          "not an edge folder (${edges}/)")
    endif()
    if(NOT word IN_LIST TIRMO_PLATFORM_SOURCES_${folder})
      list(REMOVE_ITEM ${list} ${file})
    endif()
  endforeach()
  set(${list} ${${list}} PARENT_SCOPE)
endfunction()
