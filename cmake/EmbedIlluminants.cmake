# Writes the C++ source of the embedded CIE illuminants: A, D65 and D50 from
# cie_illuminants_1nm.csv (nm,A,D65,D50; 300 to 830 nm in 1 nm steps, 531 rows) and C from
# cie_illuminant_c_5nm.csv (nm,C; 300 to 780 nm in 5 nm steps, 97 rows), the CIE's published
# values. Each decimal text goes into the source unchanged (its nearest double).
# -DDIR=folder of the two CSV files, -DOUT=the source to write.
function(read_table csv expected_header first step last columns out_var)
  file(STRINGS "${csv}" lines)
  list(POP_FRONT lines header)
  if(NOT header STREQUAL expected_header)
    message(FATAL_ERROR "unexpected header in ${csv}: ${header}")
  endif()
  set(expected_nm ${first})
  foreach(column RANGE 1 ${columns})
    set(body_${column} "")
  endforeach()
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    string(REPLACE "," ";" fields "${line}")
    list(LENGTH fields field_count)
    math(EXPR wanted "${columns} + 1")
    if(NOT field_count EQUAL wanted)
      message(FATAL_ERROR "row for ${expected_nm} nm in ${csv} does not hold ${wanted} fields")
    endif()
    list(GET fields 0 nm)
    if(NOT nm EQUAL expected_nm)
      message(FATAL_ERROR "row for ${nm} nm where ${expected_nm} nm was expected in ${csv}")
    endif()
    foreach(column RANGE 1 ${columns})
      list(GET fields ${column} value)
      string(APPEND body_${column} "    ${value},  // ${nm} nm\n")
    endforeach()
    math(EXPR expected_nm "${expected_nm} + ${step}")
  endforeach()
  math(EXPR end "${last} + ${step}")
  if(NOT expected_nm EQUAL end)
    message(FATAL_ERROR "${csv} must run from ${first} to ${last} nm")
  endif()
  foreach(column RANGE 1 ${columns})
    set(${out_var}_${column} "${body_${column}}" PARENT_SCOPE)
  endforeach()
endfunction()

read_table("${DIR}/cie_illuminants_1nm.csv" "nm,A,D65,D50" 300 1 830 3 daylight)
read_table("${DIR}/cie_illuminant_c_5nm.csv" "nm,C" 300 5 780 1 c)
file(WRITE "${OUT}.tmp" "// Generated from cie_illuminants_1nm.csv and cie_illuminant_c_5nm.csv; do not edit.\n\
// Source: the CIE (International Commission on Illumination, Vienna): standard illuminants A\n\
// and D65 (CIE S 014-2 / ISO 11664-2), illuminant D50 and illuminant C (CIE 15).\n\
#include \"colorimetry/illuminant_tables.h\"\n\nnamespace xyzwsv {\n\n\
const double IlluminantA[kIlluminantPointCount] = {\n${daylight_1}};\n\n\
const double IlluminantD65[kIlluminantPointCount] = {\n${daylight_2}};\n\n\
const double IlluminantD50[kIlluminantPointCount] = {\n${daylight_3}};\n\n\
const double IlluminantC5nm[kIlluminantC5nmPointCount] = {\n${c_1}};\n\n}  // namespace xyzwsv\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
