# Every table compiled into the engine, generated from colorimetry/data/ at build time. Both
# colorimetry/CMakeLists.txt and python/setup.py read this list, so the command line, the
# Windows program, the browser edition and the Python package compile the same sources.
#
# xyzwsv_embedded_table(<source written> <generator in cmake/> <the generator's arguments>)
# The arguments name the CSV files they read (relative to colorimetry/data/); the generator
# gets them as -DTABLE=<list>. Plain words and "double-quoted" texts only.

xyzwsv_embedded_table(spectral_locus_table.cpp EmbedCsvTable.cmake
  cie1931_2deg_xy_1nm.csv COLUMNS nm x y FIRST 380 LAST 780 STEP 1
  HEADER colorimetry/spectral_locus.h SIZE "2 * kLocusPointCount" ARRAY SpectralLocus)
xyzwsv_embedded_table(cie1964_locus_table.cpp EmbedCsvTable.cmake
  cie1964_10deg_xy_1nm.csv COLUMNS nm x y FIRST 380 LAST 780 STEP 1
  HEADER colorimetry/spectral_locus.h SIZE "2 * kLocusPointCount" ARRAY SpectralLocus10)

xyzwsv_embedded_table(colour_matching_table.cpp EmbedCsvTable.cmake
  cie1931_2deg_cmf_1nm.csv COLUMNS nm xbar ybar zbar FIRST 360 LAST 830 STEP 1
  HEADER colorimetry/colour_matching_functions.h SIZE "3 * kCmfPointCount"
  ARRAY ColourMatchingFunctions)
xyzwsv_embedded_table(cie1964_cmf_table.cpp EmbedCsvTable.cmake
  cie1964_10deg_cmf_1nm.csv COLUMNS nm xbar ybar zbar FIRST 360 LAST 830 STEP 1
  HEADER colorimetry/colour_matching_functions.h SIZE "3 * kCmfPointCount"
  ARRAY ColourMatchingFunctions10)

# The CIE illuminants (relative spectral power): A, D65 and D50 in 1 nm steps; C only as the
# CIE gives it, in 5 nm steps.
xyzwsv_embedded_table(illuminant_table.cpp EmbedCsvTable.cmake
  cie_illuminants_1nm.csv COLUMNS nm A D65 D50 FIRST 300 LAST 830 STEP 1
  HEADER colorimetry/illuminant_tables.h SIZE kIlluminantPointCount
  COLUMN_ARRAYS IlluminantA IlluminantD65 IlluminantD50)
xyzwsv_embedded_table(illuminant_c_table.cpp EmbedCsvTable.cmake
  cie_illuminant_c_5nm.csv COLUMNS nm C FIRST 300 LAST 780 STEP 5
  HEADER colorimetry/illuminant_tables.h SIZE kIlluminantC5nmPointCount
  COLUMN_ARRAYS IlluminantC5nm)

# The Forel-Ule scale and the sensors' band weights and corrections.
xyzwsv_embedded_table(forel_ule_tables.cpp EmbedForelUle.cmake
  LIMITS forel-ule/fu_limits.csv COLOURS forel-ule/fu_colours.csv
  BAND_WEIGHTS forel-ule/band_weights.csv CORRECTIONS forel-ule/sensor_corrections.csv)
