# The Windows release as a user gets it. Packs the zip with the build's CPack configuration,
# unpacks it into a fresh folder, checks what it holds, runs the unpacked xyzwsv-cli.exe
# (through the emulator, Wine) and reads the version resources of both programs with the
# resource compiler, which decompiles a PE file's resources into .rc text.
# Called by CTest with -DCPACK=<cpack> -DCONFIG=<CPackConfig.cmake> -DVERSION=<x.y.z>
# -DMIMALLOC=<ON|OFF> -DEMULATOR=<program|argument|...> -DWINDRES=<windres> -DWORK_DIR=<dir>.
include("${CMAKE_CURRENT_LIST_DIR}/release_checks.cmake")
string(REPLACE "|" ";" emulator "${EMULATOR}")

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/unpacked")
execute_process(COMMAND "${CPACK}" --config "${CONFIG}" -G ZIP -B "${WORK_DIR}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_equal("${status}" "0" "cpack failed:\n${out}\n${err}\nexit status")
set(folder "xyzwsv-${VERSION}-win64")
set(zip "${WORK_DIR}/${folder}.zip")
if(NOT EXISTS "${zip}")
  message(FATAL_ERROR "cpack left no ${zip}:\n${out}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E tar xf "${zip}"
                WORKING_DIRECTORY "${WORK_DIR}/unpacked" RESULT_VARIABLE status)
expect_equal("${status}" "0" "unpacking ${zip}: exit status")

# Exactly the programs, the readme and the licence texts, in one folder named like the zip.
set(expected "LIESMICH.txt;Lizenzen/GPL-3.txt;Lizenzen/gcc-laufzeitbibliotheken.txt")
if(MIMALLOC)
  list(APPEND expected Lizenzen/mimalloc.txt)
endif()
list(APPEND expected Lizenzen/mingw-w64.txt xyzwsv-cli.exe xyzwsv.exe)
list(TRANSFORM expected PREPEND "${folder}/")
file(GLOB_RECURSE held RELATIVE "${WORK_DIR}/unpacked" "${WORK_DIR}/unpacked/*")
list(SORT held)
list(SORT expected)
expect_equal("${held}" "${expected}" "files in ${zip}")
set(unpacked "${WORK_DIR}/unpacked/${folder}")
foreach(file IN LISTS expected)
  file(SIZE "${WORK_DIR}/unpacked/${file}" size)
  if(size EQUAL 0)
    message(FATAL_ERROR "${file} in ${zip} is empty")
  endif()
endforeach()

# The readme names this version and has a UTF-8 byte order mark and Windows line ends, for
# every editor there.
file(READ "${unpacked}/LIESMICH.txt" readme)
string(ASCII 239 187 191 byte_order_mark)
string(FIND "${readme}" "${byte_order_mark}xyzwsv ${VERSION} - Farbkennzeichnung" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "LIESMICH.txt does not begin with the version line:\n${readme}")
endif()
# file(READ) drops carriage returns, so the bytes are compared: every LF follows a CR.
file(READ "${unpacked}/LIESMICH.txt" bytes HEX)
string(REGEX REPLACE "(..)" "\\1 " bytes "${bytes}")
string(REGEX MATCHALL "0a " line_ends "${bytes}")
string(REGEX MATCHALL "0d 0a " crlf_line_ends "${bytes}")
list(LENGTH line_ends line_end_count)
list(LENGTH crlf_line_ends crlf_count)
if(line_end_count EQUAL 0 OR NOT crlf_count EQUAL line_end_count)
  message(FATAL_ERROR "LIESMICH.txt: ${crlf_count} of its ${line_end_count} line ends are CRLF")
endif()

check_installed_cli("${unpacked}/xyzwsv-cli.exe" "${unpacked}" ${emulator})

# Version resources: the German string block with this version in both programs.
string(REPLACE "." ", " numbers "${VERSION}")
foreach(program xyzwsv xyzwsv-cli)
  execute_process(COMMAND "${WINDRES}" --input-format=coff --output-format=rc
                          -i "${unpacked}/${program}.exe"
                  RESULT_VARIABLE status OUTPUT_VARIABLE rc ERROR_VARIABLE err)
  expect_equal("${status}" "0" "${WINDRES} on ${program}.exe: ${err}\nexit status")
  foreach(part
      "VERSIONINFO\n FILEVERSION ${numbers}, 0\n PRODUCTVERSION ${numbers}, 0\n"
      "BLOCK \"040704B0\"" "VALUE \"Translation\", 0x407, 1200")
    string(FIND "${rc}" "${part}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "The resources of ${program}.exe lack ${part}:\n${rc}")
    endif()
  endforeach()
  # windres writes a string as L"..." only when it holds more than ASCII.
  foreach(pair "FileVersion=${VERSION}" "ProductVersion=${VERSION}" "ProductName=xyzwsv"
               "InternalName=${program}" "OriginalFilename=${program}.exe")
    string(REGEX MATCH "^[^=]+" key "${pair}")
    string(REGEX REPLACE "^[^=]+=" "" value "${pair}")
    string(FIND "${rc}" "VALUE \"${key}\", \"${value}\"" plain)
    string(FIND "${rc}" "VALUE \"${key}\", L\"${value}\"" wide)
    if(plain EQUAL -1 AND wide EQUAL -1)
      message(FATAL_ERROR "The resources of ${program}.exe lack ${key} ${value}:\n${rc}")
    endif()
  endforeach()
  foreach(key FileDescription LegalCopyright)
    if(NOT rc MATCHES "VALUE \"${key}\", L?\"[^\"]+\"")
      message(FATAL_ERROR "The resources of ${program}.exe lack a ${key}:\n${rc}")
    endif()
  endforeach()
endforeach()
