# Cross-building the Windows programs on Debian with mingw-w64 (the posix thread model, for
# std::thread and friends). Everything is linked statically: the programs need no DLLs beside
# them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SKERROW_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SKERROW_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SKERROW_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${SKERROW_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SKERROW_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
