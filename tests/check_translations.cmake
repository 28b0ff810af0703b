# Every message of the program has a translation in every catalogue of po/LINGUAS, one that takes
# the same values: the messages are drawn from the sources afresh, as xgettext finds them, and
# each catalogue is compared with them (msgcmp fails on a message missing, untranslated or fuzzy)
# and compiled with its checks.
#
#   cmake -DSOURCE_DIR=<source tree> -DWORK_DIR=<scratch directory> -P check_translations.cmake
find_program(MSGCMP msgcmp REQUIRED)
find_program(MSGFMT msgfmt REQUIRED)
file(MAKE_DIRECTORY ${WORK_DIR})
set(template ${WORK_DIR}/tirmo.pot)
execute_process(COMMAND ${SOURCE_DIR}/scripts/messages-template ${template}
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR errors)
  message(FATAL_ERROR "scripts/messages-template: ${errors}")
endif()
file(STRINGS ${SOURCE_DIR}/po/LINGUAS languages REGEX "^[^#]")
set(failures "")
foreach(language ${languages})
  set(catalogue ${SOURCE_DIR}/po/${language}.po)
  execute_process(COMMAND ${MSGCMP} ${catalogue} ${template} RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    string(APPEND failures "po/${language}.po lacks translations:\n${output}")
  endif()
  execute_process(COMMAND ${MSGFMT} --check -o /dev/null ${catalogue} RESULT_VARIABLE status
                  OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0 OR output)
    string(APPEND failures "po/${language}.po does not compile cleanly:\n${output}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}scripts/update-translations brings the catalogues up to date "
                      "with the sources; then translate what is new.")
endif()
