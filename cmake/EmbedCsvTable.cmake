# Writes the C++ source of one embedded table read from a CSV file whose first column is the
# wavelength in nm, one row per wavelength from FIRST to LAST in STEP nm steps.
#
#   cmake -DDATA=<folder of the CSV> -DOUT=<source to write> -DTABLE=<arguments>
#         -P EmbedCsvTable.cmake
#
# TABLE holds (as a CMake list; colorimetry/embedded_tables.cmake lists every table):
#   <file.csv> COLUMNS nm <value columns...> FIRST <nm> LAST <nm> STEP <nm> HEADER <header>
#   SIZE <array size> and either ARRAY <name> (every value column, row after row, in one
#   array) or COLUMN_ARRAYS <one name per value column>.
#
# The table is checked as it is read: the header names exactly COLUMNS, every row holds one
# field per column, the wavelengths run from FIRST to LAST without gap, and every value is a
# plain decimal number. Each decimal text goes into the source unchanged, so the compiler's
# correctly rounded conversion gives the nearest double of each published value.
cmake_minimum_required(VERSION 3.25)  # the policies of the project: empty list elements kept
cmake_parse_arguments(T "" "FIRST;LAST;STEP;HEADER;SIZE;ARRAY" "COLUMNS;COLUMN_ARRAYS" ${TABLE})
list(POP_FRONT T_UNPARSED_ARGUMENTS csv_name)
if(T_UNPARSED_ARGUMENTS OR NOT csv_name MATCHES "\\.csv$")
  message(FATAL_ERROR
    "EmbedCsvTable: one CSV file expected, got: ${csv_name};${T_UNPARSED_ARGUMENTS}")
endif()
foreach(argument FIRST LAST STEP HEADER SIZE COLUMNS)
  if(NOT DEFINED T_${argument})
    message(FATAL_ERROR "EmbedCsvTable: ${csv_name} needs ${argument}")
  endif()
endforeach()
set(value_columns ${T_COLUMNS})
list(POP_FRONT value_columns)
list(LENGTH T_COLUMNS field_count)
list(LENGTH value_columns value_count)
if(DEFINED T_ARRAY AND NOT DEFINED T_COLUMN_ARRAYS)
  set(arrays "${T_ARRAY}")
else()
  list(LENGTH T_COLUMN_ARRAYS array_count)
  if(DEFINED T_ARRAY OR NOT array_count EQUAL value_count)
    message(FATAL_ERROR
      "EmbedCsvTable: ${csv_name} needs ARRAY or one COLUMN_ARRAYS name per value column")
  endif()
  set(arrays ${T_COLUMN_ARRAYS})
endif()

set(csv "${DATA}/${csv_name}")
file(STRINGS "${csv}" lines)
list(POP_FRONT lines header)
string(REPLACE ";" "," expected_header "${T_COLUMNS}")
if(NOT header STREQUAL expected_header)
  message(FATAL_ERROR "unexpected header in ${csv}: ${header} (expected ${expected_header})")
endif()

foreach(array IN LISTS arrays)
  set(body_${array} "")
endforeach()
set(expected_nm ${T_FIRST})
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  string(REPLACE "," ";" fields "${line}")
  list(LENGTH fields fields_in_row)
  if(NOT fields_in_row EQUAL field_count)
    message(FATAL_ERROR
      "row for ${expected_nm} nm in ${csv} does not hold ${field_count} fields: ${line}")
  endif()
  list(POP_FRONT fields nm)
  if(NOT nm STREQUAL expected_nm)
    message(FATAL_ERROR "row for ${nm} nm where ${expected_nm} nm was expected in ${csv}")
  endif()
  foreach(value IN LISTS fields)
    if(NOT value MATCHES "^-?[0-9]+(\\.[0-9]+)?$")
      message(FATAL_ERROR "${csv}, ${nm} nm: \"${value}\" is not a plain decimal number")
    endif()
  endforeach()
  if(DEFINED T_ARRAY)
    string(REPLACE ";" ", " values "${fields}")
    string(APPEND body_${T_ARRAY} "    ${values},  // ${nm} nm\n")
  else()
    foreach(array value IN ZIP_LISTS arrays fields)
      string(APPEND body_${array} "    ${value},  // ${nm} nm\n")
    endforeach()
  endif()
  math(EXPR expected_nm "${expected_nm} + ${T_STEP}")
endforeach()
math(EXPR end_nm "${T_LAST} + ${T_STEP}")
if(NOT expected_nm EQUAL end_nm)
  message(FATAL_ERROR "${csv} must run from ${T_FIRST} to ${T_LAST} nm in ${T_STEP} nm steps")
endif()

set(source "// Generated from ${csv_name}; do not edit.\n")
string(APPEND source "#include \"${T_HEADER}\"\n\nnamespace xyzwsv {\n\n")
foreach(array IN LISTS arrays)
  string(APPEND source "const double ${array}[${T_SIZE}] = {\n${body_${array}}};\n\n")
endforeach()
string(APPEND source "}  // namespace xyzwsv\n")
file(WRITE "${OUT}.tmp" "${source}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
