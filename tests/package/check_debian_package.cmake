# The Debian package as Debian's own checker sees it: `cpack` makes the .deb into a fresh
# folder, the package holds the program, its compressed manual page, the copyright file
# (naming the CIE as the source of the locus table) and the changelog, and lintian reports
# no error and no warning about it; its description names every command.
# Called by CTest with -DCPACK=<cpack> -DCONFIG=<CPackConfig.cmake> -DDPKG_DEB=<dpkg-deb>
# -DLINTIAN=<lintian> -DWORK_DIR=<dir> -DHELPER_DIR=<libexec/xyzwsv> -DHELPERS=<the helper
# programs the package also holds there, separated by |, or empty>.
include("${CMAKE_CURRENT_LIST_DIR}/release_checks.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${CPACK}" --config "${CONFIG}" -G DEB -B "${WORK_DIR}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_equal("${status}" "0" "cpack:\n${out}\n${err}\nexit status")
file(GLOB package "${WORK_DIR}/*.deb")
list(LENGTH package count)
expect_equal("${count}" "1" "Debian packages made by cpack in ${WORK_DIR}")

execute_process(COMMAND "${DPKG_DEB}" --contents "${package}" OUTPUT_VARIABLE contents
                RESULT_VARIABLE status)
expect_equal("${status}" "0" "dpkg-deb --contents: exit status")
set(files ./usr/bin/xyzwsv-cli ./usr/share/man/man1/xyzwsv-cli.1.gz
          ./usr/share/doc/xyzwsv/copyright ./usr/share/doc/xyzwsv/changelog.gz)
string(REPLACE "|" ";" HELPERS "${HELPERS}")
foreach(helper IN LISTS HELPERS)
  list(APPEND files "./usr/${HELPER_DIR}/${helper}")
endforeach()
foreach(file IN LISTS files)
  string(FIND "${contents}" " ${file}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The package lacks ${file}:\n${contents}")
  endif()
endforeach()

execute_process(COMMAND "${DPKG_DEB}" --fsys-tarfile "${package}"
                COMMAND tar -xO ./usr/share/doc/xyzwsv/copyright
                OUTPUT_VARIABLE copyright RESULT_VARIABLE status)
string(FIND "${copyright}" "Commission Internationale de l'Eclairage" at)
if(at EQUAL -1)
  message(FATAL_ERROR "The copyright file does not name the CIE:\n${copyright}")
endif()

if(NOT LINTIAN)
  message(FATAL_ERROR "lintian is missing (scripts/install-deps.sh installs it)")
endif()
execute_process(COMMAND "${LINTIAN}" --no-tag-display-limit "${package}"
                OUTPUT_VARIABLE report ERROR_VARIABLE lintian_err RESULT_VARIABLE status)
# Clean: no error and no warning (a copyright file without a notice is one).
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" errors "${report}")
if(errors)
  message(FATAL_ERROR "lintian finds errors or warnings in the package:\n${report}")
endif()
message(STATUS "lintian:\n${report}")

execute_process(COMMAND "${DPKG_DEB}" --field "${package}" Description OUTPUT_VARIABLE description)
foreach(command report reference-tests batch --sensor diagram spectrum)
  string(FIND "${description}" "${command}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the package's description does not name ${command}:\n${description}")
  endif()
endforeach()
