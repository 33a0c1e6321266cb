# Cross-compiles for 32-bit Windows with Debian's mingw-w64 (package g++-mingw-w64-i686-posix):
# the Windows program for machines that still run a 32-bit Windows.
# The posix flavour of the compiler is the one whose standard library has std::thread.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(KUGIDAMA_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${KUGIDAMA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KUGIDAMA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KUGIDAMA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${KUGIDAMA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe: the C++ runtime and the thread library linked in, so it runs without
# mingw's DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
