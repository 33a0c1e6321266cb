# What both mingw-w64 toolchain files share, for the processor they set first
# (CMAKE_SYSTEM_PROCESSOR: x86_64 or i686). The posix flavour of the compiler is the one whose
# standard library has std::thread. There is no Qt for these targets.
set(CMAKE_SYSTEM_NAME Windows)

set(KUGIDAMA_MINGW_PREFIX ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32)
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
