# Blend2D, the third reference renderer of the frames benchmark, built from
# the peers' source archive that sits beside the checkout (../shared/peers)
# when it is there. Nothing of the game links it. It is built as its own
# project, in Release at -O3 with its JIT pipelines, so that its flags are its
# authors' and not ours; the benchmark links the static library it leaves.
# Defines the target davizo_blend2d and DAVIZO_HAVE_BLEND2D, or neither.
set(DAVIZO_PEERS_DIR "${PROJECT_SOURCE_DIR}/../shared/peers" CACHE PATH
    "Where the benchmark peers' source archives are (Blend2D's among them)")
option(DAVIZO_BLEND2D "Build Blend2D from DAVIZO_PEERS_DIR as a benchmark peer, where its archive is" ON)
set(DAVIZO_HAVE_BLEND2D OFF)
set(archive "${DAVIZO_PEERS_DIR}/blend2d-asmjit-src.tar.xz")
if(NOT DAVIZO_BLEND2D OR NOT EXISTS "${archive}")
  return()
endif()

include(ExternalProject)
# The archive as it is now, so that the build notices a changed one.
file(SHA256 "${archive}" archive_hash)
set(prefix "${PROJECT_BINARY_DIR}/peers/blend2d")
set(library "${prefix}/build/${CMAKE_STATIC_LIBRARY_PREFIX}blend2d${CMAKE_STATIC_LIBRARY_SUFFIX}")
# The archive holds blend2d/ and asmjit/ side by side; Blend2D's own build
# finds AsmJit in ../asmjit.
ExternalProject_Add(blend2d_peer
  URL "${archive}"
  URL_HASH SHA256=${archive_hash}
  PREFIX "${prefix}"
  SOURCE_DIR "${prefix}/source"
  BINARY_DIR "${prefix}/build"
  SOURCE_SUBDIR blend2d
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O3 -DNDEBUG"
             -DCMAKE_CXX_COMPILER=${CMAKE_CXX_COMPILER} -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER}
             -DBLEND2D_STATIC=ON -DBLEND2D_TEST=OFF -DBLEND2D_NO_INSTALL=ON
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS "${library}"
  LOG_CONFIGURE ON LOG_BUILD ON LOG_OUTPUT_ON_FAILURE ON
  DOWNLOAD_EXTRACT_TIMESTAMP OFF)

find_package(Threads REQUIRED)
file(MAKE_DIRECTORY "${prefix}/source/blend2d")
add_library(davizo_blend2d STATIC IMPORTED GLOBAL)
set_target_properties(davizo_blend2d PROPERTIES
  IMPORTED_LOCATION "${library}"
  INTERFACE_INCLUDE_DIRECTORIES "${prefix}/source/blend2d"
  INTERFACE_COMPILE_DEFINITIONS BL_STATIC
  INTERFACE_LINK_LIBRARIES "Threads::Threads;${CMAKE_DL_LIBS};rt")
add_dependencies(davizo_blend2d blend2d_peer)
set(DAVIZO_HAVE_BLEND2D ON)
