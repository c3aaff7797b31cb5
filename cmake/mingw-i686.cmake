# Cross-compiles for 32-bit Windows with Debian's mingw-w64 toolchain (posix
# threads flavour).  Only the build is checked: Debian's wine64 cannot run
# 32-bit programs without the i386 architecture, so no emulator is set.
set(PELORIN_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(PELORIN_MINGW_NO_EMULATOR ON)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
