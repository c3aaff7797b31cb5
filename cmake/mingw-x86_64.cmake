# Cross-compiles for 64-bit Windows with Debian's mingw-w64 toolchain (posix
# threads flavour, needed for std::thread) and runs the results under Wine.
set(PELORIN_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
