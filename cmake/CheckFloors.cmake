# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a file of src/ includes a header of a floor above its own, or of
# another folder on its own floor (src/floors.cmake). Run by the tests:
#   cmake -DSOURCE_DIR=<repository> -P cmake/CheckFloors.cmake
# The build refuses such an include too; this check names every one at once.

cmake_minimum_required(VERSION 3.25)
include(${SOURCE_DIR}/src/floors.cmake)

set(floor_names)
foreach(entry ${TELMARO_FLOORS})
  string(REPLACE ":" ";" pair ${entry})
  list(GET pair 0 name)
  list(GET pair 1 floor)
  list(APPEND floor_names ${name})
  set(floor_of_${name} ${floor})
endforeach()

function(folder_of path out)
  get_filename_component(dir ${path} DIRECTORY)
  set(${out} ${dir} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}/src ${SOURCE_DIR}/src/*.h ${SOURCE_DIR}/src/*.cpp)
set(faults)
set(checked 0)
foreach(file ${files})
  folder_of(${file} own)
  if(NOT own IN_LIST floor_names)
    list(APPEND faults "src/${file}: its folder ${own} is on no floor")
    continue()
  endif()
  file(STRINGS ${SOURCE_DIR}/src/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    math(EXPR checked "${checked} + 1")
    folder_of(${header} used)
    if(used STREQUAL "" OR used STREQUAL own)
      continue()
    endif()
    if(NOT used IN_LIST floor_names)
      list(APPEND faults "src/${file}: includes ${header}, of no floor")
    elseif(NOT floor_of_${used} LESS floor_of_${own})
      list(APPEND faults
           "src/${file}: includes ${header} (floor ${floor_of_${used}}) from ${own} (floor ${floor_of_${own}})")
    endif()
  endforeach()
endforeach()

list(LENGTH faults count)
if(count GREATER 0)
  list(JOIN faults "\n  " listing)
  message(FATAL_ERROR "Includes that do not point down (${count}):\n  ${listing}")
endif()
message(STATUS "Includes checked: ${checked}, every one points down or stays in its folder")
