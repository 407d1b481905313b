# One version for the whole project: the number in project() at the top of CMakeLists.txt.
# It reaches the C++ code (xyzwsv-cli --version), the version resources of the Windows
# programs and the package names from this one place. The generated header serves both
# the C++ compiler and the resource compiler, which runs the C preprocessor too.
if(PROJECT_VERSION_PATCH STREQUAL "")
  set(PROJECT_VERSION_PATCH 0)
endif()
set(XYZWSV_COPYRIGHT "© 2026 die Entwickler von xyzwsv")

set(XYZWSV_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/xyzwsv_version.h.in"
               "${XYZWSV_GENERATED_DIR}/xyzwsv_version.h" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/version_info.rc"
               "${XYZWSV_GENERATED_DIR}/version_info.rc" COPYONLY)

add_library(xyzwsv_version INTERFACE)
target_include_directories(xyzwsv_version INTERFACE "${XYZWSV_GENERATED_DIR}")

# xyzwsv_version_resource(TARGET RC_FILE): compiles RC_FILE, which includes version_info.rc,
# into TARGET and recompiles it whenever the version changes.
function(xyzwsv_version_resource target rc_file)
  target_sources(${target} PRIVATE "${rc_file}")
  target_link_libraries(${target} PRIVATE xyzwsv_version)
  set_property(SOURCE "${rc_file}" APPEND PROPERTY OBJECT_DEPENDS
               "${XYZWSV_GENERATED_DIR}/xyzwsv_version.h"
               "${XYZWSV_GENERATED_DIR}/version_info.rc")
endfunction()
