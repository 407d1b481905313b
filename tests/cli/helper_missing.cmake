# xyzwsv-cli without its helper program HELPER (an incomplete install): the command the
# helper runs is a failure with a German message naming what is missing and where it was
# looked for, exit status 1, nothing on standard output and no output file; the other
# commands still run.
# Called by CTest with -DCLI=<xyzwsv-cli> -DHELPER=<xyzwsv-scene|xyzwsv-atlas> -DWORK_DIR=<dir>.
set(bin "${WORK_DIR}/bin")
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${bin}")
file(COPY "${CLI}" DESTINATION "${bin}")
set(program "${bin}/xyzwsv-cli")

if(HELPER STREQUAL "xyzwsv-scene")
  set(command scene --sensor OLI "${WORK_DIR}/in.tif" -o "${WORK_DIR}/out.tif")
elseif(HELPER STREQUAL "xyzwsv-atlas")
  set(command atlas -o "${WORK_DIR}/out.pdf")
else()
  message(FATAL_ERROR "unknown helper ${HELPER}")
endif()
list(GET command 0 name)

execute_process(COMMAND "${program}" ${command} WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL "1")
  message(FATAL_ERROR "${name} without the helper: exit status ${status}, expected 1\n${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "${name} without the helper writes to standard output:\n${out}")
endif()
foreach(part "xyzwsv-cli ${name}: Das Hilfsprogramm ${HELPER} fehlt"
             "${WORK_DIR}/libexec/xyzwsv/${HELPER}" "${bin}/${HELPER}"
             "Die Installation ist unvollständig.")
  string(FIND "${err}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name} without the helper: the message lacks \"${part}\":\n${err}")
  endif()
endforeach()
file(GLOB left "${WORK_DIR}/out*")
if(left)
  message(FATAL_ERROR "${name} without the helper left ${left}")
endif()

execute_process(COMMAND "${program}" report 55.0609 84.1342 8.3757
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "report beside a missing helper: exit status ${status}\n${err}")
endif()
