# The Debian changelog, made from CHANGELOG.md so that the release notes are written once.
#
#   debian_changelog(<CHANGELOG.md> <output>)
#
# Each release in CHANGELOG.md is a heading "## <version> (<YYYY-MM-DD>)" followed by items
# "- text", an item's further lines indented by two blanks. Each becomes one Debian entry,
# newest first as in the Markdown file. Sets TIRMO_RELEASE_DATE to the date of PROJECT_VERSION,
# which the manual page carries, so the manual and the package never depend on the day they are
# built.

# The English weekday of a date (Sakamoto's method), as a Debian changelog's date needs it.
function(_tirmo_weekday year month day result)
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(names Sun Mon Tue Wed Thu Fri Sat)
  list(GET names ${weekday} name)
  set(${result} ${name} PARENT_SCOPE)
endfunction()

function(_tirmo_close_entry variable date)
  if(date)
    string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${date}")
    math(EXPR month "${CMAKE_MATCH_2}")
    math(EXPR day "${CMAKE_MATCH_3}")
    _tirmo_weekday(${CMAKE_MATCH_1} ${month} ${day} weekday)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    math(EXPR index "${month} - 1")
    list(GET months ${index} monthName)
    string(APPEND ${variable} "\n -- ${TIRMO_MAINTAINER}  ${weekday}, ${CMAKE_MATCH_3} ${monthName} "
                          "${CMAKE_MATCH_1} 12:00:00 +0000\n")
    set(${variable} "${${variable}}" PARENT_SCOPE)
  endif()
endfunction()

function(debian_changelog markdown output)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${markdown})
  file(STRINGS ${markdown} lines)
  set(text "")
  set(date "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^## ([^ ]+) \\(([0-9]+-[0-9]+-[0-9]+)\\)$")
      _tirmo_close_entry(text "${date}")
      if(date)
        string(APPEND text "\n")
      endif()
      set(date ${CMAKE_MATCH_2})
      if(CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
        set(TIRMO_RELEASE_DATE ${CMAKE_MATCH_2} PARENT_SCOPE)
      endif()
      string(APPEND text "${PROJECT_NAME} (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
    elseif(date AND line MATCHES "^- (.*)$")
      string(APPEND text "  * ${CMAKE_MATCH_1}\n")
    elseif(date AND line MATCHES "^  (.+)$")
      string(APPEND text "    ${CMAKE_MATCH_1}\n")
    endif()
  endforeach()
  _tirmo_close_entry(text "${date}")
  file(WRITE ${output} "${text}")
endfunction()
