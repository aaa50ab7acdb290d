# SPDX-License-Identifier: GPL-3.0-or-later
# The build's own guard: against the include folder of the registers floor, a
# header of a lower floor compiles and a header of the link floor above is
# not found. Run by the tests:
#   cmake -DCOMPILER=<c++> -DSTAGE=<build>/floors/telmaro_registers -DWORK=<dir> -P ...
cmake_minimum_required(VERSION 3.25)

function(compile name header out_result out_text)
  set(source ${WORK}/${name}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${STAGE} ${source}
                  RESULT_VARIABLE result ERROR_VARIABLE text OUTPUT_QUIET)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_text} "${text}" PARENT_SCOPE)
endfunction()

file(MAKE_DIRECTORY ${WORK})
compile(below "numbers/number_format.h" result text)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "A header of a lower floor did not compile:\n${text}")
endif()
compile(above "link/poll_cycle.h" result text)
if(result EQUAL 0)
  message(FATAL_ERROR "A header of a higher floor compiled for the registers floor")
endif()
# gcc: "link/poll_cycle.h: No such file", clang: "'link/poll_cycle.h' file not found"
if(NOT text MATCHES "link/poll_cycle.h(: No such file|' file not found)")
  message(FATAL_ERROR "Refused for another reason than a missing header:\n${text}")
endif()
message(STATUS "The registers floor sees numbers/ and does not see link/")
