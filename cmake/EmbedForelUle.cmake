# Writes the C++ source of the embedded Forel-Ule tables to OUT, from four CSV files in DATA
# named by TABLE (colorimetry/embedded_tables.cmake): LIMITS (fu,lower_deg,upper_deg),
# COLOURS (fu,X,Y,Z), BAND_WEIGHTS (sensor,band_nm,wx,wy,wz) and CORRECTIONS
# (sensor,a5,...,a0). Each number's text goes into the source unchanged, so the compiler's
# correctly rounded conversion gives the nearest double of each published value. The tables
# are checked as they are read: the classes 1-21 in order, neighbouring limits equal (the
# scale has no gap and no overlap), every sensor with its correction and its bands in one
# block.
# These tables are not rows over wavelength, as cmake/EmbedCsvTable.cmake writes them: the
# scale joins two files class by class into structs, and each sensor gathers its block of
# bands, hence a generator of their own.
cmake_policy(SET CMP0057 NEW)  # if(... IN_LIST ...) in script mode
set(number_pattern "^-?[0-9]+(\\.[0-9]+)?$")
set(max_bands 16)

cmake_parse_arguments(T "" "LIMITS;COLOURS;BAND_WEIGHTS;CORRECTIONS" "" ${TABLE})
foreach(argument LIMITS COLOURS BAND_WEIGHTS CORRECTIONS)
  if(NOT DEFINED T_${argument})
    message(FATAL_ERROR "EmbedForelUle: ${argument} is missing")
  endif()
endforeach()

# The rows of DATA/name after checking its header; each row a ";"-list of its fields.
function(read_table name expected_header out_rows)
  file(STRINGS "${DATA}/${name}" lines)
  list(POP_FRONT lines header)
  if(NOT header STREQUAL expected_header)
    message(FATAL_ERROR "unexpected header in ${name}: ${header}")
  endif()
  set(rows "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    string(REPLACE "," "|" row "${line}")
    list(APPEND rows "${row}")
  endforeach()
  set(${out_rows} "${rows}" PARENT_SCOPE)
endfunction()

# Fails unless every value is a plain decimal number.
function(check_numbers table)
  foreach(value IN LISTS ARGN)
    if(NOT value MATCHES "${number_pattern}")
      message(FATAL_ERROR "${table}: \"${value}\" is not a plain decimal number")
    endif()
  endforeach()
endfunction()

read_table("${T_LIMITS}" "fu,lower_deg,upper_deg" limit_rows)
read_table("${T_COLOURS}" "fu,X,Y,Z" colour_rows)
read_table("${T_BAND_WEIGHTS}" "sensor,band_nm,wx,wy,wz" band_rows)
read_table("${T_CORRECTIONS}" "sensor,a5,a4,a3,a2,a1,a0" correction_rows)

# The scale: limits and colour of FU 1 .. 21.
list(LENGTH limit_rows limit_count)
list(LENGTH colour_rows colour_count)
if(NOT limit_count EQUAL 21 OR NOT colour_count EQUAL 21)
  message(FATAL_ERROR "the Forel-Ule scale has 21 classes: ${limit_count} limits, ${colour_count} colours")
endif()
set(scale_body "")
set(previous_lower "")
foreach(index RANGE 0 20)
  math(EXPR fu "${index} + 1")
  list(GET limit_rows ${index} limit_row)
  list(GET colour_rows ${index} colour_row)
  string(REPLACE "|" ";" limit "${limit_row}")
  string(REPLACE "|" ";" colour "${colour_row}")
  list(GET limit 0 limit_fu)
  list(GET limit 1 lower)
  list(GET limit 2 upper)
  list(GET colour 0 colour_fu)
  list(GET colour 1 X)
  list(GET colour 2 Y)
  list(GET colour 3 Z)
  if(NOT limit_fu STREQUAL "${fu}" OR NOT colour_fu STREQUAL "${fu}")
    message(FATAL_ERROR "row ${fu} of ${T_LIMITS} or ${T_COLOURS} is not FU${fu}")
  endif()
  check_numbers(${T_LIMITS} ${lower} ${upper})
  check_numbers(${T_COLOURS} ${X} ${Y} ${Z})
  if(NOT previous_lower STREQUAL "" AND NOT upper STREQUAL previous_lower)
    message(FATAL_ERROR "FU${fu}'s upper limit ${upper} is not FU${index}'s lower limit ${previous_lower}")
  endif()
  set(previous_lower "${lower}")
  string(APPEND scale_body "    {${lower}, ${upper}, {${X}, ${Y}, ${Z}}},  // FU${fu}\n")
endforeach()

# The sensors, in the order of sensor_corrections.csv, each with its block of bands.
set(sensor_body "")
set(sensor_count 0)
set(corrected_sensors "")
foreach(correction_row IN LISTS correction_rows)
  string(REPLACE "|" ";" correction "${correction_row}")
  list(POP_FRONT correction sensor)
  if(NOT sensor MATCHES "^[A-Za-z0-9_]+$")
    message(FATAL_ERROR "${T_CORRECTIONS}: unexpected sensor name \"${sensor}\"")
  endif()
  if(sensor IN_LIST corrected_sensors)
    message(FATAL_ERROR "${T_CORRECTIONS}: ${sensor} appears twice")
  endif()
  list(APPEND corrected_sensors "${sensor}")
  list(LENGTH correction coefficient_count)
  if(NOT coefficient_count EQUAL 6)
    message(FATAL_ERROR "${T_CORRECTIONS}: ${sensor} needs six coefficients a5 .. a0")
  endif()
  check_numbers(${T_CORRECTIONS} ${correction})
  string(REPLACE ";" ", " coefficients "${correction}")

  set(band_count 0)
  set(block "")  # "": before the block, "in": inside it, "after": past it
  set(wavelengths "")
  set(weights "")
  foreach(band_row IN LISTS band_rows)
    string(REPLACE "|" ";" band "${band_row}")
    list(GET band 0 band_sensor)
    if(band_sensor STREQUAL sensor)
      if(block STREQUAL "after")
        message(FATAL_ERROR "${T_BAND_WEIGHTS}: the bands of ${sensor} are not in one block")
      endif()
      set(block "in")
      list(GET band 1 nm)
      list(GET band 2 wx)
      list(GET band 3 wy)
      list(GET band 4 wz)
      check_numbers(${T_BAND_WEIGHTS} ${nm} ${wx} ${wy} ${wz})
      string(APPEND wavelengths "${nm}, ")
      string(APPEND weights "{${wx}, ${wy}, ${wz}}, ")
      math(EXPR band_count "${band_count} + 1")
    elseif(block STREQUAL "in")
      set(block "after")
    endif()
  endforeach()
  if(band_count EQUAL 0 OR band_count GREATER max_bands)
    message(FATAL_ERROR "${T_BAND_WEIGHTS}: ${sensor} has ${band_count} bands (1 to ${max_bands} allowed)")
  endif()
  string(APPEND sensor_body "    {\"${sensor}\",\n     ${band_count},\n     {${wavelengths}},\n"
                            "     {${weights}},\n     {${coefficients}}},\n")
  math(EXPR sensor_count "${sensor_count} + 1")
endforeach()
foreach(band_row IN LISTS band_rows)
  string(REPLACE "|" ";" band "${band_row}")
  list(GET band 0 band_sensor)
  if(NOT band_sensor IN_LIST corrected_sensors)
    message(FATAL_ERROR "${T_BAND_WEIGHTS}: ${band_sensor} has no row in ${T_CORRECTIONS}")
  endif()
endforeach()

file(WRITE "${OUT}.tmp" "// Generated from colorimetry/data/forel-ule/*.csv; do not edit.\n\
#include \"colorimetry/forel_ule_tables.h\"\n\nnamespace xyzwsv {\n\n\
const ForelUleScaleEntry kForelUleScale[kForelUleClassCount] = {\n${scale_body}};\n\n\
const SensorTable kSensorTables[] = {\n${sensor_body}};\n\n\
const int kSensorTableCount = ${sensor_count};\n\n}  // namespace xyzwsv\n")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
