# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (package g++-mingw-w64-x86-64-posix).
# The posix flavour of the compiler is the one whose standard library has std::thread.
# With -DKUGIDAMA_CORE_ONLY=ON: the core and its tests; without: the Windows program
# (build-windows/kugidama.scr, see scripts/build-windows.sh). There is no Qt for this target.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KUGIDAMA_MINGW_PREFIX x86_64-w64-mingw32)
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
