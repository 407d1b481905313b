# Checks shared by the release tests: the installed or unpacked xyzwsv-cli must run from
# where the user put it and print what the build's own program prints.

# expect_equal(ACTUAL EXPECTED WHAT)
function(expect_equal actual expected what)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${what}:\n${actual}\nexpected:\n${expected}")
  endif()
endfunction()

# check_installed_cli(PROGRAM WORKING_DIR [EMULATOR...]): --version names the project
# version, and report gives the lines of "Berechnen" for the window's preset colour.
function(check_installed_cli program working_dir)
  execute_process(COMMAND ${ARGN} "${program}" --version WORKING_DIRECTORY "${working_dir}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect_equal("${status}" "0" "${program} --version: exit status (stderr: ${err})")
  expect_equal("${out}" "xyzwsv-cli ${VERSION}\n" "${program} --version")

  execute_process(COMMAND ${ARGN} "${program}" report 55,0609 84,1342 8,3757
                  WORKING_DIRECTORY "${working_dir}"
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  expect_equal("${status}" "0" "${program} report: exit status (stderr: ${err})")
  expect_equal("${out}" "X=55.0609  Y=84.1342  Z=8.3757
  x=0.37312  y=0.57013
  Lambda       = 561.1 nm
  Randpunkt    x=0.38096  y=0.61681
  yS_ (Spektr.)= 76.034
  yV_ (Vollst.)= 91.277
  W = 0.0810    S = 0.0860    V = 0.8330
  Kennzeichnung: W=0.081, S=0.086, V(561.1; 91.3)=0.833

" "${program} report")
endfunction()
