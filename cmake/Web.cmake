# tirmo as the web page runs it: an ES module (tirmo.js) exporting the function that makes one
# instance of the program, and its WebAssembly (tirmo.wasm). The page (web/tirmo-web.js) makes an
# instance for each run of the program and another for each check, gives it the tariff file in its
# own file system, and calls main with the program's arguments.
#
# Asyncify lets main wait for a key without holding up the page (terminal/web_terminal.cpp). It
# instruments every function that may be on the stack at such a wait; the folders and libraries
# listed below never call back into a stage that reads a key, which leaves a quarter of the module
# out. The Finnish catalogue lies in the module's file system where
# the C library's gettext looks for it (read by messages/web_catalogue_file.cpp), so that the
# messages outside the screens, the checker's report among them, are in the page's language.
set(never_waiting
    "tirmo::check::*" "tirmo::tariff::*" "tirmo::charge::*" "tirmo::common::*"
    "tirmo::messages::*" "tirmo::options::*" "tirmo::files::*" "tirmo::terminal::Renderer*"
    "tirmo::terminal::RowPlanner*" "tirmo::terminal::Presenter*" "std::*" "__*" "*printf*"
    "dcngettext" "fflush" "operator new*")
list(TRANSFORM never_waiting PREPEND "\"")
list(TRANSFORM never_waiting APPEND "\"")
list(JOIN never_waiting "," never_waiting)
file(WRITE ${CMAKE_BINARY_DIR}/never_waiting.json "[${never_waiting}]")
target_link_options(tirmo PRIVATE
  -sASYNCIFY -sASYNCIFY_REMOVE=@${CMAKE_BINARY_DIR}/never_waiting.json -sASYNCIFY_STACK_SIZE=16384
  -sMODULARIZE -sEXPORT_ES6 -sEXPORT_NAME=createTirmo
  -sENVIRONMENT=web
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH
  -sFORCE_FILESYSTEM -sEXPORTED_RUNTIME_METHODS=FS,ENV
  --post-js ${CMAKE_SOURCE_DIR}/web/program-end.js
  --embed-file ${PROJECT_BINARY_DIR}/${CMAKE_INSTALL_LOCALEDIR}/fi/LC_MESSAGES/tirmo.mo@${CMAKE_INSTALL_FULL_LOCALEDIR}/fi/LC_MESSAGES/tirmo.mo)
set_property(TARGET tirmo APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/program-end.js)
add_dependencies(tirmo catalogues)
