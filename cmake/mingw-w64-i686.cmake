# Cross-compiling for 32-bit Windows with Debian's mingw-w64 i686 toolchain:
#   cmake -S . -B build-windows -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake -DDAVIZO_NATIVE_BUILD=build
# The "-posix" compilers: the tree uses std::mutex, which the "-win32"
# thread model of g++ 12 does not have. Everything is linked statically
# (the C++ runtime, libgcc, winpthread, zlib), so the executables need
# only the DLLs of the system itself.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(mingw_prefix i686-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SSE2 arithmetic, as the 64-bit builds compute: x87's extended
# intermediates round differently and move edges of the picture by a pixel.
# Every processor a current Windows runs on has SSE2. No contraction into
# fused multiply-adds either (neither target has them, said so all the same).
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -ffp-contract=off")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -ffp-contract=off")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# zlib's import library would need zlib1.dll next to the program.
set(ZLIB_USE_STATIC_LIBS ON)
