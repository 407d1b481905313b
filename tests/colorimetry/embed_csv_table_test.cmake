# cmake/EmbedCsvTable.cmake refuses a table it would embed wrongly (a missing or repeated
# wavelength, a short row, a value the compiler would not read as the published decimal)
# and copies each decimal text unchanged. -DSRC=project folder, -DBIN=scratch folder.
set(generator "${SRC}/cmake/EmbedCsvTable.cmake")
set(table "t.csv;COLUMNS;nm;a;b;FIRST;400;LAST;410;STEP;5;HEADER;h.h;SIZE;N;ARRAY;T")

# Writes BIN/t.csv from the rows given, runs the generator on it; result and messages (on
# one line) in the caller's `result` and `error`.
function(embed)
  list(JOIN ARGN "\n" text)
  file(WRITE "${BIN}/t.csv" "${text}\n")
  file(REMOVE "${BIN}/t.cpp")
  execute_process(COMMAND "${CMAKE_COMMAND}" "-DDATA=${BIN}" "-DOUT=${BIN}/t.cpp"
                          "-DTABLE=${table}" -P "${generator}"
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  set(result "${result}" PARENT_SCOPE)
  string(REGEX REPLACE "[ \n]+" " " error "${error}")  # CMake wraps its messages
  set(error "${error}" PARENT_SCOPE)
endfunction()

embed("nm,a,b" "400,0.000129900000,1" "405,-2.5,0.1" "410,0,3")
file(READ "${BIN}/t.cpp" source)
set(expected "// Generated from t.csv; do not edit.\n#include \"h.h\"\n\nnamespace xyzwsv {\n\n\
const double T[N] = {\n    0.000129900000, 1,  // 400 nm\n    -2.5, 0.1,  // 405 nm\n\
    0, 3,  // 410 nm\n};\n\n}  // namespace xyzwsv\n")
if(NOT result EQUAL 0 OR NOT source STREQUAL expected)
  message(FATAL_ERROR "a good table was not embedded as written (${result}):\n${error}${source}")
endif()

# Each broken table, the part of the message that names its fault.
set(cases
  "nm,b,a|400,1,2|405,1,2|410,1,2" "unexpected header"
  "nm,a|400,1|405,1|410,1" "unexpected header"
  "nm,a,b|400,1,2|410,1,2" "410 nm where 405 nm was expected"
  "nm,a,b|400,1,2|405,1,2|405,1,2|410,1,2" "405 nm where 410 nm was expected"
  "nm,a,b|400,1,2|405,1,2" "must run from 400 to 410 nm"
  "nm,a,b|400,1,2|405,1,2|410,1,2|415,1,2" "must run from 400 to 410 nm"
  "nm,a,b|400,1,2|405,1|410,1,2" "does not hold 3 fields"
  "nm,a,b|400,1,2|405,1,2,3|410,1,2" "does not hold 3 fields"
  "nm,a,b|400,1,2|405,1e-3,2|410,1,2" "\"1e-3\" is not a plain decimal number"
  "nm,a,b|400,1,2|405,.5,2|410,1,2" "\".5\" is not a plain decimal number"
  "nm,a,b|400,1,2|405,1,|410,1,2" "\"\" is not a plain decimal number")
list(LENGTH cases length)
math(EXPR last "${length} - 1")
foreach(index RANGE 0 ${last} 2)
  math(EXPR message_index "${index} + 1")
  list(GET cases ${index} rows)
  list(GET cases ${message_index} fault)
  string(REPLACE "|" ";" rows "${rows}")
  embed(${rows})
  string(FIND "${error}" "${fault}" found)
  if(result EQUAL 0 OR found EQUAL -1 OR EXISTS "${BIN}/t.cpp")
    message(FATAL_ERROR "the table ${rows} was not refused with \"${fault}\":\n${error}")
  endif()
endforeach()
