# Regenerates the tables kept in the source tree (the 10-degree observer, the illuminants) from
# colorimetry/data/ with their generators and fails when one differs from the kept source.
set(D "${SRC}/colorimetry/data")
execute_process(COMMAND "${CMAKE_COMMAND}" -DCSV=${D}/cie1964_10deg_xy_1nm.csv -DNAME=SpectralLocus10
                        -DOUT=${BIN}/cie1964_locus_table.cpp -P ${SRC}/cmake/EmbedSpectralLocus.cmake)
execute_process(COMMAND "${CMAKE_COMMAND}" -DCSV=${D}/cie1964_10deg_cmf_1nm.csv
                        -DNAME=ColourMatchingFunctions10 -DOUT=${BIN}/cie1964_cmf_table.cpp
                        -P ${SRC}/cmake/EmbedColourMatchingFunctions.cmake)
execute_process(COMMAND "${CMAKE_COMMAND}" -DDIR=${D} -DOUT=${BIN}/illuminant_table.cpp
                        -P ${SRC}/cmake/EmbedIlluminants.cmake)
foreach(name cie1964_locus_table.cpp cie1964_cmf_table.cpp illuminant_table.cpp)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${BIN}/${name}"
                          "${SRC}/colorimetry/${name}" RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "colorimetry/${name} is not what its generator makes of data/: regenerate it")
  endif()
endforeach()
