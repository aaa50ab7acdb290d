# SPDX-License-Identifier: GPL-3.0-or-later
# One library per folder of src/, stacked in floors (src/floors.cmake). A
# folder's sources see, through a folder of links in the build tree, only the
# headers of the floors below theirs and of their own folder: an include of a
# floor above, or of a neighbour on the same floor, does not compile.

include(${PROJECT_SOURCE_DIR}/src/floors.cmake)

option(TELMARO_UNITY "Compile each library's sources in batches" ON)

set(TELMARO_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)

# "registers/ui" -> telmaro_registers_ui
function(telmaro_floor_library folder out)
  string(REPLACE "/" "_" name "telmaro_${folder}")
  set(${out} ${name} PARENT_SCOPE)
endfunction()

function(telmaro_floor_of folder out)
  foreach(entry ${TELMARO_FLOORS})
    string(REPLACE ":" ";" pair ${entry})
    list(GET pair 0 name)
    if(name STREQUAL folder)
      list(GET pair 1 floor)
      set(${out} ${floor} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${folder} is not in src/floors.cmake")
endfunction()

# The folders `folder` may use: every folder on a lower floor.
function(telmaro_folders_below folder out)
  telmaro_floor_of(${folder} own)
  set(below)
  foreach(entry ${TELMARO_FLOORS})
    string(REPLACE ":" ";" pair ${entry})
    list(GET pair 0 name)
    list(GET pair 1 floor)
    if(floor LESS own)
      list(APPEND below ${name})
    endif()
  endforeach()
  set(${out} ${below} PARENT_SCOPE)
endfunction()

# The include folder of `folder`'s floor: links to its own headers and to
# those of the folders below. Made afresh at every configure; the header
# globs make a new or removed header configure again.
function(telmaro_floor_include_dir folder out)
  telmaro_floor_library(${folder} lib)
  set(stage ${CMAKE_BINARY_DIR}/floors/${lib})
  get_property(staged GLOBAL PROPERTY TELMARO_STAGED_FLOORS)
  if(NOT ${lib} IN_LIST staged)
    file(REMOVE_RECURSE ${stage})
    telmaro_folders_below(${folder} visible)
    list(APPEND visible ${folder})
    foreach(name ${visible})
      if(name MATCHES "/ui$")
        # A ui folder sits on a floor of its own: linked as a whole.
        get_filename_component(parent ${name} DIRECTORY)
        file(MAKE_DIRECTORY ${stage}/${parent})
        file(CREATE_LINK ${TELMARO_SOURCE_ROOT}/${name} ${stage}/${name} SYMBOLIC)
      else()
        # The folder's own headers only: its ui/ is a floor above it.
        file(MAKE_DIRECTORY ${stage}/${name})
        file(GLOB headers CONFIGURE_DEPENDS ${TELMARO_SOURCE_ROOT}/${name}/*.h)
        foreach(header ${headers})
          get_filename_component(file ${header} NAME)
          file(CREATE_LINK ${header} ${stage}/${name}/${file} SYMBOLIC)
        endforeach()
      endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY TELMARO_STAGED_FLOORS ${lib})
  endif()
  set(${out} ${stage} PARENT_SCOPE)
endfunction()

# Lets `target` (a test, a tool) include the headers `folder` sees.
function(telmaro_sees target folder)
  telmaro_floor_include_dir(${folder} stage)
  target_include_directories(${target} PRIVATE ${stage})
endfunction()

# telmaro_floor(folder [LINKS libraries...]): the library of one folder.
function(telmaro_floor folder)
  cmake_parse_arguments(F "" "" "LINKS" ${ARGN})
  telmaro_floor_library(${folder} lib)
  file(GLOB sources CONFIGURE_DEPENDS
       ${TELMARO_SOURCE_ROOT}/${folder}/*.cpp ${TELMARO_SOURCE_ROOT}/${folder}/*.h)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  add_library(${lib} STATIC ${sources})
  telmaro_sees(${lib} ${folder})
  telmaro_folders_below(${folder} below)
  foreach(name ${below})
    telmaro_floor_library(${name} dependency)
    target_link_libraries(${lib} PUBLIC ${dependency})
  endforeach()
  target_link_libraries(${lib} PUBLIC ${F_LINKS})
  telmaro_warnings(${lib})
  # A folder's sources compile a few at a time as one unit: the headers they
  # share are read once a batch instead of once a file.
  if(TELMARO_UNITY)
    set_target_properties(${lib} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  if("Qt6::Widgets" IN_LIST F_LINKS)
    telmaro_use_pch(${lib} telmaro_pch_widgets)
  else()
    telmaro_use_pch(${lib} telmaro_pch_core)
  endif()
endfunction()
