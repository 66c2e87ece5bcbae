# Hardening of every build but Debug and the sanitizer and fuzz builds (whose
# runtimes check memory themselves): stack protector, format checks, glibc's
# checked functions, and a relocation table made read-only and bound at start.
# A build type of None or none at all (how distribution packages build, their
# own optimisation flags in CMAKE_CXX_FLAGS) gets them too.
#
#   korv_hardening(<build type> <C++ flags> <sanitized> <compile options var>
#                  <definitions var> <link options var>)
function(korv_hardening build_type cxx_flags sanitized compile_var definitions_var link_var)
  string(TOUPPER "${build_type}" type)
  set(compile "")
  set(definitions "")
  set(link "")
  if(NOT type STREQUAL "DEBUG" AND NOT sanitized)
    set(compile -fstack-protector-strong -Wformat=2 -Werror=format-security)
    set(link LINKER:-z,relro,-z,now)
    # glibc's checks need optimisation (it warns otherwise), and a level the
    # distribution's flags set already stays as it is.
    if((type MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$" OR cxx_flags MATCHES "(^| )-O([1-3sgz]|fast)?( |$)")
       AND NOT cxx_flags MATCHES "_FORTIFY_SOURCE")
      set(definitions _FORTIFY_SOURCE=2)
    endif()
  endif()
  set(${compile_var} "${compile}" PARENT_SCOPE)
  set(${definitions_var} "${definitions}" PARENT_SCOPE)
  set(${link_var} "${link}" PARENT_SCOPE)
endfunction()
