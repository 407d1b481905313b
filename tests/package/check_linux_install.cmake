# The Linux install as a user gets it: `cmake --install` into a fresh prefix, the installed
# xyzwsv-cli run from there, and its manual page rendered by man without a warning, holding
# every word of the help text it is made from.
# The helper programs the build has (xyzwsv-scene, xyzwsv-atlas) are installed under libexec
# and the installed xyzwsv-cli, in a prefix other than the configured one, finds them there.
# Called by CTest with -DBUILD_DIR=<build> -DVERSION=<x.y.z> -DMAN=<man> -DWORK_DIR=<dir>
# -DHELPER_DIR=<libexec/xyzwsv> -DHELPERS=<the helpers' names, separated by |, or empty>.
include("${CMAKE_CURRENT_LIST_DIR}/release_checks.cmake")

set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_equal("${status}" "0" "cmake --install:\n${out}\n${err}\nexit status")

set(program "${prefix}/bin/xyzwsv-cli")
set(page "${prefix}/share/man/man1/xyzwsv-cli.1.gz")
foreach(file "${program}" "${page}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "cmake --install left no ${file}:\n${out}")
  endif()
endforeach()
check_installed_cli("${program}" "${WORK_DIR}")

string(REPLACE "|" ";" HELPERS "${HELPERS}")
foreach(helper IN LISTS HELPERS)
  if(NOT EXISTS "${prefix}/${HELPER_DIR}/${helper}")
    message(FATAL_ERROR "cmake --install left no ${prefix}/${HELPER_DIR}/${helper}:\n${out}")
  endif()
endforeach()
list(FIND HELPERS xyzwsv-scene scene_helper)
if(scene_helper GREATER -1)
  execute_process(COMMAND "${program}" scene --help WORKING_DIRECTORY "${WORK_DIR}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE scene_help ERROR_VARIABLE err)
  expect_equal("${status}" "0" "${program} scene --help: exit status (stderr: ${err})")
  string(FIND "${scene_help}" "scene --sensor NAME EINGABE -o AUSGABE.tif" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${program} scene --help, from the installed helper:\n${scene_help}")
  endif()
endif()
list(FIND HELPERS xyzwsv-atlas atlas_helper)
if(atlas_helper GREATER -1)
  set(pdf "${WORK_DIR}/atlas.pdf")
  execute_process(COMMAND "${program}" atlas -o atlas.pdf WORKING_DIRECTORY "${WORK_DIR}"
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  expect_equal("${status}" "0" "${program} atlas -o atlas.pdf: exit status (stderr: ${err})")
  file(READ "${pdf}" head LIMIT 5 HEX)
  expect_equal("${head}" "255044462d" "the start of atlas.pdf from the installed helper (%PDF-)")
endif()

if(NOT MAN)
  message(FATAL_ERROR "man is missing (Debian packages man-db and groff)")
endif()
# --warnings: groff's warnings on standard error; without a terminal man prints plain text.
execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C.UTF-8 MANWIDTH=80 MANPAGER=cat
                        "${MAN}" --warnings -l "${page}"
                RESULT_VARIABLE status OUTPUT_VARIABLE rendered ERROR_VARIABLE warnings)
expect_equal("${status}" "0" "man -l ${page}: exit status")
expect_equal("${warnings}" "" "man -l ${page} warns")

# Every word of --help, in the page: nothing of the help text got lost on the way. Words
# that end in a colon are left out: labels such as "Aufruf:" become section names in
# capitals.
execute_process(COMMAND "${program}" --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
expect_equal("${status}" "0" "xyzwsv-cli --help: exit status")
foreach(text help rendered)
  # Brackets and semicolons have meanings in CMake lists; the words alone are compared.
  string(REGEX REPLACE "[][; \t\r\n]+" " " ${text} " ${${text}} ")
endforeach()
# The page's paragraph macros may hyphenate a long word at a line end (U+2010 and the break).
string(REPLACE "‐ " "" rendered "${rendered}")
string(REGEX REPLACE "^ | $" "" words "${help}")
string(REPLACE " " ";" words "${words}")
list(REMOVE_DUPLICATES words)
list(FILTER words EXCLUDE REGEX ":$")
foreach(word IN LISTS words)
  string(FIND "${rendered}" " ${word} " at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The rendered manual page lacks the word \"${word}\" of --help:\n"
                        "${rendered}")
  endif()
endforeach()
