# Cross build for 64-bit Windows with Debian's mingw-w64 (POSIX threading model).
# Every executable is linked statically (libgcc, libstdc++, winpthread), so the .exe files
# run on a bare Windows or under Wine with no DLL of their own beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(XYZWSV_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${XYZWSV_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${XYZWSV_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${XYZWSV_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${XYZWSV_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Packages come from the find root or from CMAKE_PREFIX_PATH (the cross-built mimalloc).
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Test programs are Windows programs: CTest starts them through Wine, in one Wine prefix
# per build directory (created on first use).
set(CMAKE_CROSSCOMPILING_EMULATOR
    "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh;${CMAKE_BINARY_DIR}/wine-prefix")
