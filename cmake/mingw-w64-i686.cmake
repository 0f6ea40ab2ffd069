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

# The arithmetic (SSE2, as the 64-bit builds compute) is set by the tree's
# CMakeLists.txt for every 32-bit Windows build, so that a tree configured
# before takes it too.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# zlib's import library would need zlib1.dll next to the program.
set(ZLIB_USE_STATIC_LIBS ON)
