# SPDX-License-Identifier: GPL-3.0-or-later
# CHANGELOG.md in the form of a Debian changelog, which is what lintian reads
# /usr/share/doc/<package>/changelog.gz as in a package of its own version:
#   cmake -DINPUT=CHANGELOG.md -DOUTPUT=changelog -DPACKAGE=telmaro
#         -DVERSION=2.02 -DMAINTAINER="Name <address>" -P DebianChangelog.cmake
# A release is a "## <version> (<YYYY-MM-DD>)" heading with "- " items, each
# continued on lines indented by two spaces; the text before the first heading
# is left out. The newest release must be VERSION: a package whose changelog
# does not name it was released without one.
cmake_minimum_required(VERSION 3.25)

foreach(name INPUT OUTPUT PACKAGE VERSION MAINTAINER)
  if(NOT DEFINED ${name})
    message(FATAL_ERROR "DebianChangelog.cmake: ${name} not given")
  endif()
endforeach()

# "Sun, 13 Dec 2026 12:00:00 +0000" for 2026-12-13: the day of the week by
# Zeller's congruence, noon UTC so the day is the same everywhere.
function(rfc2822_date year month day out)
  math(EXPR m "${month}")
  math(EXPR y "${year}")
  math(EXPR d "${day}")
  if(m LESS 3)
    math(EXPR m "${m} + 12")
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR k "${y} % 100")
  math(EXPR j "${y} / 100")
  # 0 = Saturday, 1 = Sunday, ...
  math(EXPR h "(${d} + (13 * (${m} + 1)) / 5 + ${k} + ${k} / 4 + ${j} / 4 + 5 * ${j}) % 7")
  set(weekdays Sat Sun Mon Tue Wed Thu Fri)
  list(GET weekdays ${h} weekday)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR month_index "${month} - 1")
  list(GET months ${month_index} month_name)
  set(${out} "${weekday}, ${d} ${month_name} ${year} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

# One list element per line: the characters a CMake list treats specially
# stand in for themselves until the text is written.
file(READ ${INPUT} content)
string(REPLACE ";" "<semicolon>" content "${content}")
string(REPLACE "[" "<open>" content "${content}")
string(REPLACE "]" "<close>" content "${content}")
string(REPLACE "\\" "<backslash>" content "${content}")
string(REPLACE "\n" ";" lines "${content}")
set(text "")
set(entry_date "")
set(first_version "")
set(line_number 0)

macro(close_entry)
  if(entry_date)
    string(APPEND text "\n -- ${MAINTAINER}  ${entry_date}\n")
  endif()
endmacro()

foreach(line IN LISTS lines)
  math(EXPR line_number "${line_number} + 1")
  if(line MATCHES "^## ")
    if(NOT line MATCHES "^## ([0-9][0-9A-Za-z.+~]*) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
      message(FATAL_ERROR "${INPUT}:${line_number}: not a '## <version> (<YYYY-MM-DD>)' heading: ${line}")
    endif()
    set(version ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_2})
    set(month ${CMAKE_MATCH_3})
    set(day ${CMAKE_MATCH_4})
    close_entry()
    if(text)
      string(APPEND text "\n")
    else()
      set(first_version ${version})
    endif()
    rfc2822_date(${year} ${month} ${day} entry_date)
    string(APPEND text "${PACKAGE} (${version}) stable; urgency=medium\n\n")
  elseif(NOT entry_date OR line STREQUAL "")
    # the preamble, and the blank lines between items
  elseif(line MATCHES "^- (.*)$")
    string(APPEND text "  * ${CMAKE_MATCH_1}\n")
  elseif(line MATCHES "^  ([^ ].*)$")
    string(APPEND text "    ${CMAKE_MATCH_1}\n")
  else()
    message(FATAL_ERROR "${INPUT}:${line_number}: neither a '- ' item nor its continuation: ${line}")
  endif()
endforeach()
close_entry()

if(NOT first_version STREQUAL VERSION)
  message(FATAL_ERROR "${INPUT}: the newest release is '${first_version}', not ${VERSION}: "
                      "add this release's entry")
endif()
string(REPLACE "<semicolon>" ";" text "${text}")
string(REPLACE "<open>" "[" text "${text}")
string(REPLACE "<close>" "]" text "${text}")
string(REPLACE "<backslash>" "\\" text "${text}")
file(WRITE ${OUTPUT} "${text}")
