# The hardening of the build: which flags each kind of build gets, and, given
# PROGRAM and MODULE (built hardened) and PROBE (built with glibc's checked
# functions), what the linked files show of them.
# Run as cmake [-DPROGRAM=<file> -DMODULE=<file>] [-DPROBE=<file>] -P.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/KorvHardening.cmake)

set(faults "")
set(all "-fstack-protector-strong -Wformat=2 -Werror=format-security|_FORTIFY_SOURCE=2|LINKER:-z,relro,-z,now")
set(nofortify "-fstack-protector-strong -Wformat=2 -Werror=format-security||LINKER:-z,relro,-z,now")
# build type, C++ flags, sanitized, expected "compile options|definitions|link options"
set(cases
  "RelWithDebInfo@@OFF@${all}"
  "Release@@OFF@${all}"
  "MinSizeRel@@OFF@${all}"
  "None@-g -O2 -ffile-prefix-map=/src=.@OFF@${all}"
  "@-O3@OFF@${all}"
  "None@@OFF@${nofortify}"
  "None@-O0 -g@OFF@${nofortify}"
  "None@-O2 -D_FORTIFY_SOURCE=3@OFF@${nofortify}"
  "Debug@-O2@OFF@||"
  "RelWithDebInfo@@ON@||")
foreach(case IN LISTS cases)
  string(REPLACE "@" ";" fields "${case}")
  list(GET fields 0 type)
  list(GET fields 1 flags)
  list(GET fields 2 sanitized)
  list(GET fields 3 expected)
  korv_hardening("${type}" "${flags}" ${sanitized} compile definitions link)
  string(JOIN " " compile ${compile})
  set(got "${compile}|${definitions}|${link}")
  if(NOT got STREQUAL expected)
    string(APPEND faults "  build type '${type}', flags '${flags}', sanitized ${sanitized}:\n    got      ${got}\n    expected ${expected}\n")
  endif()
endforeach()

# What the linked files show: relocations read-only and bound at start, the
# stack protector, and (the probe) glibc's checked functions. The program's
# own calls of those functions come and go with its code, so the probe, whose
# copy is always checked, stands for them.
function(check_file file fortified)
  execute_process(COMMAND readelf -W --dynamic --program-headers --dyn-syms ${file}
                  OUTPUT_VARIABLE elf RESULT_VARIABLE failed)
  if(failed)
    set(faults "${faults}  ${file}: readelf failed\n" PARENT_SCOPE)
    return()
  endif()
  set(missing "")
  foreach(mark GNU_RELRO "BIND_NOW" "__stack_chk_fail")
    if(NOT elf MATCHES "${mark}")
      list(APPEND missing ${mark})
    endif()
  endforeach()
  if(fortified AND NOT elf MATCHES "__[a-z]+_chk@")
    list(APPEND missing "checked functions (__*_chk)")
  endif()
  if(missing)
    set(faults "${faults}  ${file}: no ${missing}\n" PARENT_SCOPE)
  endif()
endfunction()
if(PROGRAM)
  check_file(${PROGRAM} OFF)
endif()
if(MODULE)
  check_file(${MODULE} OFF)
endif()
if(PROBE)
  check_file(${PROBE} ON)
endif()

if(faults)
  message(FATAL_ERROR "Hardening:\n${faults}")
endif()
