# SPDX-License-Identifier: GPL-3.0-or-later
# A test executable runs only the cases of the files it is given, the
# parameterised ones included, and a name that selects nothing fails:
#   cmake -DTESTS=<tests_core> -P CheckTestSelection.cmake
cmake_minimum_required(VERSION 3.25)

execute_process(COMMAND ${TESTS} --sources=test_number_parse.cpp --gtest_list_tests
                RESULT_VARIABLE result OUTPUT_VARIABLE listed ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the cases of one file failed:\n${errors}")
endif()
foreach(wanted "ParseFloat\\." "/ParseInt32Test\\.")
  if(NOT listed MATCHES "${wanted}")
    message(FATAL_ERROR "${wanted} of test_number_parse.cpp not selected:\n${listed}")
  endif()
endforeach()
if(listed MATCHES "IniFile\\.")
  message(FATAL_ERROR "A case of test_ini_file.cpp selected with test_number_parse.cpp:\n${listed}")
endif()

execute_process(COMMAND ${TESTS} --sources=test_numbr_parse.cpp
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "A file name that selects no case passed")
endif()
message(STATUS "Selection by file: ${errors}")
