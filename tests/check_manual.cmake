# The manual page renders without a single warning: groff with every warning on (a page in UTF-8
# read through preconv, as man reads it), and mandoc's stricter lint where mandoc is installed.
#
#   cmake -DMANUAL=<tirmo.1> -P check_manual.cmake
find_program(GROFF groff REQUIRED)
execute_process(COMMAND ${GROFF} -k -ww -z -man ${MANUAL} RESULT_VARIABLE status
                ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR warnings)
  message(FATAL_ERROR "groff: ${warnings}")
endif()
find_program(MANDOC mandoc)
if(MANDOC)
  execute_process(COMMAND ${MANDOC} -Tlint -W warning ${MANUAL} RESULT_VARIABLE status
                  OUTPUT_VARIABLE warnings ERROR_VARIABLE warnings)
  if(NOT status EQUAL 0 OR warnings)
    message(FATAL_ERROR "mandoc: ${warnings}")
  endif()
endif()
