# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (package g++-mingw-w64-x86-64-posix).
# With -DKUGIDAMA_CORE_ONLY=ON: the core and its tests; without: the Windows program
# (build-windows/kugidama.scr, see scripts/build-windows.sh).
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-toolchain-common.cmake)
