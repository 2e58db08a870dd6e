# Cross-builds petpack.exe for 64-bit Windows with Debian's mingw-w64 and
# runs it, and the tests, under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PETPACK_MINGW x86_64-w64-mingw32)
# The posix thread model: the win32 one has no std::mutex, which GoogleTest needs.
set(CMAKE_C_COMPILER ${PETPACK_MINGW}-gcc-posix)  # GoogleTest enables C too
set(CMAKE_CXX_COMPILER ${PETPACK_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${PETPACK_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${PETPACK_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

find_program(PETPACK_WINE NAMES wine wine64 PATHS /usr/lib/wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PETPACK_WINE})
