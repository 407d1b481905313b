# Runs the real xyzwsv-cli once (through the cross-compiling emulator, if any) and checks its
# exit status and output. Called by CTest with -DCASE=<name> -DCLI=<program>
# -DEMULATOR=<program|argument|...> -DDATA_DIR=<dir> -DWORK_DIR=<dir> [-DXMLLINT=<program>].
string(REPLACE "|" ";" emulator "${EMULATOR}")

function(run_cli)
  cmake_parse_arguments(arg "" "STATUS;INPUT" "ARGS" ${ARGN})
  set(input_option)
  if(arg_INPUT)
    set(input_option INPUT_FILE "${arg_INPUT}")
  endif()
  execute_process(
    COMMAND ${emulator} "${CLI}" ${arg_ARGS}
    WORKING_DIRECTORY "${WORK_DIR}"
    ${input_option}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(NOT status STREQUAL arg_STATUS)
    message(FATAL_ERROR "xyzwsv-cli ${arg_ARGS}: exit status ${status}, expected ${arg_STATUS}\n"
                        "stdout:\n${out}\nstderr:\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_contains text part what)
  string(FIND "${text}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what} lacks \"${part}\":\n${text}")
  endif()
endfunction()

if(CASE STREQUAL "report")
  # Decimal commas as typed in a German field; the lines end in "\n" alone on every system.
  run_cli(STATUS 0 ARGS report 55,0609 84,1342 8,3757)
  expect_contains("${out}" "X=55.0609  Y=84.1342  Z=8.3757\n" "report")
  expect_contains("${out}" "  Kennzeichnung: W=0.081, S=0.086, V(561.1; 91.3)=0.833\n\n" "report")
  string(FIND "${out}" "\r" cr)
  if(NOT cr EQUAL -1)
    message(FATAL_ERROR "report output holds a carriage return")
  endif()
elseif(CASE STREQUAL "reference-tests")
  run_cli(STATUS 0 ARGS reference-tests)
  expect_contains("${out}" "  -561.1   0.081   0.086   0.833    |   0.081   0.086   0.833\n"
                  "reference-tests")
  expect_contains("${out}" "  größte Abweichung: 0.08\n" "reference-tests")
elseif(CASE STREQUAL "usage")
  run_cli(STATUS 2 ARGS report 1 2)
  expect_contains("${err}" "genau drei Werte" "stderr")
  run_cli(STATUS 2 ARGS)
  expect_contains("${err}" "Kein Befehl angegeben." "stderr")
  run_cli(STATUS 2 ARGS diagram 40 20 60abc -o never-written.svg)
  expect_contains("${err}" "Z ist keine Zahl: „60abc“." "stderr")
  if(EXISTS "${WORK_DIR}/never-written.svg")
    message(FATAL_ERROR "diagram wrote a file for a wrong value")
  endif()
elseif(CASE STREQUAL "batch")
  # A spreadsheet export: byte order mark, header, CRLF, decimal commas, one short line.
  run_cli(STATUS 1 ARGS batch "${DATA_DIR}/spreadsheet_export.csv")
  expect_contains("${out}" "X,Y,Z,ok,x,y,lambda,purple,edgeX,edgeY,yS,yV,W,S,V,pe,pc,alpha,fu,message\n55.0609,84.1342,8.3757,1,"
                  "batch output")
  expect_contains("${out}" ",0.9037252317762438,80.46328046971895,10,\n" "batch alpha and fu")
  expect_contains("${out}" ",,,0,,,,,,,,,,,,,,,,\"Zeile 4: 2 Felder, erwartet 3 (X, Y, Z).\"\n30,10,2,1,"
                  "batch output")
  expect_contains("${err}" "Zeile 4: 2 Felder" "stderr")
  # The same file on standard input.
  run_cli(STATUS 1 ARGS batch - INPUT "${DATA_DIR}/spreadsheet_export.csv")
  expect_contains("${out}" "\n40,20,60,1,0.3333333333333333,0.16666666666666666,-554.43" "batch -")
  run_cli(STATUS 1 ARGS batch nicht-vorhanden.csv)
  expect_contains("${err}" "kann nicht gelesen werden" "stderr")
elseif(CASE STREQUAL "batch-sensor")
  # An OLCI export as a spreadsheet writes it: byte order mark, band names with decimal
  # commas, CRLF; the published test case, then a line with too few bands.
  run_cli(STATUS 1 ARGS batch --sensor OLCI "${DATA_DIR}/olci_reflectances.csv")
  expect_contains("${out}" ",221.76551206934514,2,\n" "corrected hue angle and class")
  expect_contains("${err}" "Zeile 3: 2 Felder, erwartet 11 (die Reflexionsgrade der Bänder 400, 412.5,"
                  "stderr")
  # Bands in another order than the sensor's: nothing is read.
  run_cli(STATUS 1 ARGS batch --sensor MSI_10m "${DATA_DIR}/msi_10m_bands_swapped.csv")
  if(NOT out STREQUAL "")
    message(FATAL_ERROR "batch wrote rows for bands in the wrong order:\n${out}")
  endif()
  expect_contains("${err}" "Zeile 1: Spalte 2 „Rrs_665“ nennt 665 nm, an dieser Stelle erwartet Band 2 von MSI_10m (560 nm)"
                  "stderr")
  run_cli(STATUS 2 ARGS batch --sensor Sentinel2 "${DATA_DIR}/olci_reflectances.csv")
  expect_contains("${err}" "Unbekannter Sensor" "stderr")
elseif(CASE STREQUAL "spectrum")
  # The CIE test-colour samples: every build (natively, and the Windows one under Wine)
  # must print the same digits.
  run_cli(STATUS 0 ARGS spectrum "${DATA_DIR}/CIE-TCS.sp")
  expect_contains("${out}" "name,X,Y,Z,ok,x,y,lambda," "spectrum output")
  expect_contains("${out}" "\nTCS01,35.53532317878542,30.558126226427046,22.661566072077726,1,0.4003753814665028,0.34429745814472845,598.3418066074713,"
                  "spectrum output")
  expect_contains("${out}" "\nTCS09,23.540911769213267,12.44408763220583,4.034073722331669,1,"
                  "spectrum output")
  run_cli(STATUS 1 ARGS spectrum nicht-vorhanden.csv "${DATA_DIR}/CIE-TCS.sp")
  expect_contains("${err}" "kann nicht gelesen werden" "stderr")
  # Several files: each row names its file first.
  expect_contains("${out}" "file,name,X,Y,Z," "spectrum output")
  expect_contains("${out}" "CIE-TCS.sp,TCS15," "spectrum output")
elseif(CASE STREQUAL "diagram")
  # A file name with an umlaut: the argument must reach the program as UTF-8.
  set(svg "${WORK_DIR}/Farbtafel-Grün.svg")
  file(REMOVE "${svg}")
  run_cli(STATUS 0 ARGS diagram 55,0609 84,1342 8,3757 -o Farbtafel-Grün.svg)
  if(NOT EXISTS "${svg}")
    message(FATAL_ERROR "diagram -o wrote no ${svg}")
  endif()
  file(READ "${svg}" text)
  expect_contains("${text}" "<svg xmlns=\"http://www.w3.org/2000/svg\"" "the SVG")
  expect_contains("${text}" "λ = 561.1 nm" "the SVG")
  if(XMLLINT)
    execute_process(COMMAND "${XMLLINT}" --noout "${svg}" RESULT_VARIABLE lint ERROR_VARIABLE why)
    if(NOT lint EQUAL 0)
      message(FATAL_ERROR "xmllint rejects the SVG:\n${why}")
    endif()
  endif()
  file(REMOVE "${svg}")
  # "-o -" is standard output, as "-" is standard input for batch.
  run_cli(STATUS 0 ARGS diagram 40 20 60 -o -)
  expect_contains("${out}" "<svg xmlns=\"http://www.w3.org/2000/svg\"" "diagram -o -")
  if(EXISTS "${WORK_DIR}/-")
    message(FATAL_ERROR "diagram -o - wrote a file named -")
  endif()
elseif(CASE STREQUAL "atlas")
  # The hue page and the atlas through the real program, into names with an umlaut.
  set(page "${WORK_DIR}/Farbtonseite-Grün.svg")
  file(REMOVE "${page}")
  run_cli(STATUS 0 ARGS hue-page 530 --step 0,2 -o Farbtonseite-Grün.svg)
  file(READ "${page}" text)
  expect_contains("${text}" "data-designation=\"W=0.200, S=0.000, V(530.0; 75.9)=0.800\"" "the page")
  file(REMOVE "${page}")
  set(folder "${WORK_DIR}/Farbatlas-Grün")
  file(REMOVE_RECURSE "${folder}")
  run_cli(STATUS 0 ARGS atlas -o Farbatlas-Grün)
  foreach(name index.html index.svg farbton-380.svg farbton-700.svg purpur-560.svg)
    if(NOT EXISTS "${folder}/${name}")
      message(FATAL_ERROR "atlas -o wrote no ${folder}/${name}")
    endif()
  endforeach()
  if(XMLLINT)
    execute_process(COMMAND "${XMLLINT}" --noout "${folder}/purpur-560.svg" "${folder}/index.svg"
                    RESULT_VARIABLE lint ERROR_VARIABLE why)
    if(NOT lint EQUAL 0)
      message(FATAL_ERROR "xmllint rejects the atlas's SVG:\n${why}")
    endif()
  endif()
  file(REMOVE_RECURSE "${folder}")
  # A PDF where the build has cairo (through the helper program xyzwsv-atlas); else a refusal
  # that says so, and no file.
  set(pdf "${WORK_DIR}/atlas.pdf")
  file(REMOVE "${pdf}")
  execute_process(COMMAND ${emulator} "${CLI}" atlas -o atlas.pdf WORKING_DIRECTORY "${WORK_DIR}"
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(ATLAS_PDF)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "atlas -o atlas.pdf: exit status ${status}\n${err}")
    endif()
    file(READ "${pdf}" head LIMIT 5 HEX)
    if(NOT head STREQUAL "255044462d")  # "%PDF-"
      message(FATAL_ERROR "atlas -o atlas.pdf wrote no PDF")
    endif()
  else()
    expect_contains("${err}" "schreibt kein PDF" "atlas -o atlas.pdf without cairo")
    if(EXISTS "${pdf}")
      message(FATAL_ERROR "a refused atlas.pdf was written")
    endif()
  endif()
  file(REMOVE "${pdf}")
else()
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
