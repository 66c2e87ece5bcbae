# Fails when a C++ source or header of the program, its tools or its tests is
# not laid out as .clang-format says (blanks and line breaks). Run as
# cmake -DROOT=<source folder> -DCLANG_FORMAT=<program> -P.
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE sources LIST_DIRECTORIES false
  ${ROOT}/src/*.cpp ${ROOT}/src/*.h ${ROOT}/tools/*.cpp ${ROOT}/tools/*.h
  ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h)
list(SORT sources)
execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run --Werror ${sources}
  WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE result ERROR_VARIABLE problems)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "not formatted as .clang-format says (clang-format -i fixes it):\n${problems}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files formatted as .clang-format says")
