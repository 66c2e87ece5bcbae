# The libraries the build needs, each found explicitly; a missing one stops
# the configuration with the Debian package that brings it
# (scripts/bootstrap.sh installs them all).

function(korv_missing what package)
  message(FATAL_ERROR "${what} not found: install the Debian package ${package} (scripts/bootstrap.sh)")
endfunction()

find_package(Qt6 COMPONENTS Core Gui Widgets PrintSupport Xml Test QUIET)
if(NOT Qt6_FOUND)
  korv_missing("Qt 6 (Core, Gui, Widgets, PrintSupport, Xml, Test)" qt6-base-dev)
endif()

find_package(GTest QUIET)
if(NOT GTest_FOUND)
  korv_missing("GoogleTest and GoogleMock" "libgtest-dev libgmock-dev")
endif()

# Header-only for the build: the driver module loads the Firebird client
# library by name at run time.
find_path(KORV_FIREBIRD_INCLUDE_DIR firebird/Interface.h)
if(NOT KORV_FIREBIRD_INCLUDE_DIR)
  korv_missing("Firebird's headers (firebird/Interface.h)" firebird-dev)
endif()
add_library(Korv::FirebirdHeaders INTERFACE IMPORTED)
target_include_directories(Korv::FirebirdHeaders INTERFACE ${KORV_FIREBIRD_INCLUDE_DIR})

find_path(KORV_SIMPLEINI_INCLUDE_DIR SimpleIni.h)
if(NOT KORV_SIMPLEINI_INCLUDE_DIR)
  korv_missing("SimpleIni (SimpleIni.h)" libsimpleini-dev)
endif()
add_library(Korv::SimpleIni INTERFACE IMPORTED)
target_include_directories(Korv::SimpleIni INTERFACE ${KORV_SIMPLEINI_INCLUDE_DIR})
