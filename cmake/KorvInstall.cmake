# The program folder as the program expects it: the program, its driver
# module dbxfb.so beside it and an example KORV.INI (KORV.INI.example);
# `cmake --install` also makes KORV.INI from the example where the folder has
# none. /opt/tremalvorine unless CMAKE_INSTALL_PREFIX says otherwise; DESTDIR
# is honoured. The Debian package (CPack, scripts/package.sh) holds the same
# folder, its postinst makes KORV.INI the same way, and its documentation.
#
# Components: "program" (the folder's files), "config" (KORV.INI from the
# example; not in the package, where the postinst does it) and "debian" (the
# package's documentation under /usr/share; only in the package).
set(KORV_PACKAGE_NAME tremalvorine)
set(KORV_PROGRAM_FOLDER /opt/${KORV_PACKAGE_NAME})
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX ${KORV_PROGRAM_FOLDER} CACHE PATH "The program folder" FORCE)
endif()

install(TARGETS Tremalvorine RUNTIME DESTINATION . COMPONENT program)
install(TARGETS dbxfb LIBRARY DESTINATION . COMPONENT program)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/KORV.INI.example DESTINATION . COMPONENT program)
# KORV.INI from the example unless the folder has one, in any letter case
# (the program finds it so): an installation over a configured folder keeps
# its settings.
install(CODE "
  set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
  file(GLOB entries RELATIVE \"\${folder}\" \"\${folder}/*\")
  set(found \"\")
  foreach(entry IN LISTS entries)
    string(TOUPPER \"\${entry}\" upper)
    if(upper STREQUAL \"KORV.INI\")
      set(found \"\${entry}\")
    endif()
  endforeach()
  if(found)
    message(STATUS \"Kept: \${folder}/\${found}\")
  else()
    message(STATUS \"Installing: \${folder}/KORV.INI (from the example)\")
    file(MAKE_DIRECTORY \"\${folder}\")
    file(COPY_FILE \"${PROJECT_SOURCE_DIR}/packaging/KORV.INI.example\" \"\${folder}/KORV.INI\")
  endif()
" COMPONENT config)

# The Debian package.
set(KORV_PACKAGE_MAINTAINER "Tremalvorine maintainers <maintainers@tremalvorine.example>"
    CACHE STRING "The Debian package's maintainer: name <address>")
set(KORV_DEBIAN_DIR ${CMAKE_BINARY_DIR}/debian)
# The build's date (SOURCE_DATE_EPOCH when set) dates the package.
string(TIMESTAMP KORV_PACKAGE_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
string(TIMESTAMP KORV_PACKAGE_YEAR "%Y" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/postinst.in ${KORV_DEBIAN_DIR}/postinst @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/postrm.in ${KORV_DEBIAN_DIR}/postrm @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${KORV_DEBIAN_DIR}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/lintian-overrides.in ${KORV_DEBIAN_DIR}/${KORV_PACKAGE_NAME} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${KORV_DEBIAN_DIR}/changelog @ONLY)
execute_process(COMMAND gzip -9 -n -c ${KORV_DEBIAN_DIR}/changelog
                OUTPUT_FILE ${KORV_DEBIAN_DIR}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${KORV_DEBIAN_DIR}/copyright ${KORV_DEBIAN_DIR}/changelog.gz
        DESTINATION /usr/share/doc/${KORV_PACKAGE_NAME} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${KORV_DEBIAN_DIR}/${KORV_PACKAGE_NAME}
        DESTINATION /usr/share/lintian/overrides COMPONENT debian EXCLUDE_FROM_ALL)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${KORV_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "education-spending statements of a municipality's accounts")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Reads the fiscal year's Firebird accounting database of a municipality,
computes the education-spending statements (Quadros) of the audit journal
and shows each as a banded report, to print or save as PDF, spreadsheet or
text. The program folder is ${KORV_PROGRAM_FOLDER}, with KORV.INI, its
configuration, beside the program.")
set(CPACK_PACKAGE_CONTACT "${KORV_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KORV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX ${KORV_PROGRAM_FOLDER})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries the binaries link come from dpkg-shlibdeps; what is loaded at run
# time is named here: the Firebird client and its embedded engine, the fonts
# the reports use in place of the Windows ones, Qt's own translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libfbclient2, firebird3.0-server-core, fonts-liberation2, fonts-dejavu-core, qt6-translations-l10n")
# The desktop's handlers: "Enviar por e-mail" and the help file open through them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${KORV_DEBIAN_DIR}/postinst ${KORV_DEBIAN_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL program debian)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# The package needs the program and its driver module only (scripts/package.sh
# builds them), not every test program first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
