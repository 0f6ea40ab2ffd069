#!/usr/bin/env bash
# Installs the Debian packages davizo needs (only the missing ones),
# configures build/ and builds. Sourced by play.sh and test.sh:
#   source scripts/setup.sh game   what the game needs to build and run, and
#                                  the game alone, quietly with a progress line
#   source scripts/setup.sh all    also what the tests, benchmarks, sanitizer
#                                  and fuzz builds and the package checks need,
#                                  and everything (the default)
#   source scripts/setup.sh functions   only the lists and functions below
#                                  (scripts/web.sh builds with build_quietly)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${DAVIZO_BUILD:-$ROOT/build}"
SETUP_FOR="${1:-all}"

# To build the game and what it embeds (the movie's glyph outlines come from
# the font packages), and to run it (the text fields use the same fonts).
GAME_PACKAGES=(
  g++ cmake ninja-build
  libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev zlib1g-dev
  fonts-liberation2 fonts-roboto-unhinted
)
# Only for the tests and benchmarks: compilers and tools of the sanitizer
# and fuzz builds, the test and benchmark libraries, the reference renderers,
# more fonts, the X server and its tools for the end-to-end tests, and what
# makes and checks the Debian package.
TEST_PACKAGES=(
  clang clang-format libclang-rt-14-dev pkg-config
  googletest libgtest-dev libbenchmark-dev libcairo2-dev libagg-dev
  fonts-liberation fonts-lato fonts-dejavu-core fonts-dejavu-extra
  xvfb xdotool x11-utils imagemagick strace xclip
  dpkg-dev file desktop-file-utils appstream lintian
)

# The Windows build and its tests (scripts/windows.sh, run by test.sh): the
# mingw-w64 cross compiler for 32-bit Windows (g++ 12 with its posix thread
# model), zlib built for it, and Wine to run what it builds. 32-bit Wine
# comes from Debian's i386 architecture, which install_windows_packages adds
# first. googletest (above) supplies the sources the cross build compiles
# GoogleTest from.
WINDOWS_PACKAGES=(
  g++-mingw-w64-i686 binutils-mingw-w64-i686 libz-mingw-w64-dev
  wine wine32:i386 fonts-wine unzip
)

case "$SETUP_FOR" in
  game) PACKAGES=("${GAME_PACKAGES[@]}") ;;
  all) PACKAGES=("${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  functions) PACKAGES=() ;;
  *)
    echo "davizo: setup.sh: unknown choice '$SETUP_FOR' (game, all or functions)" >&2
    exit 2
    ;;
esac

missing_packages() {
  local p
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      echo "$p"
    fi
  done
}

# install_packages PACKAGE...: installs those of them that are missing.
install_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ "${#missing[@]}" -eq 0 ] && return 0
  echo "davizo: installing ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "davizo: these packages are missing and sudo is not available: ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  local log
  log="$(mktemp -t davizo-apt.XXXXXX)"
  if ! { "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq &&
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "davizo: installing the packages failed; the whole output is in $log" >&2
    exit 1
  fi
  rm -f "$log"
}

# --- The web page (scripts/web.sh) ---------------------------------------
# Installed by test.sh only, which builds the page and plays it in headless
# Chromium: Debian's emscripten builds it (its libraries come prebuilt),
# fonttools cuts its fonts to the characters the fields are given,
# chromium runs it, and node with npm installs and runs the test's driver
# (puppeteer-core, from tests/web/package-lock.json; it downloads no browser);
# brotli and zip make the page's download (its .br copies, its zip).
WEB_PACKAGES=(emscripten chromium nodejs fonttools brotli zip)

install_web_packages() {
  local PACKAGES=("${WEB_PACKAGES[@]}")
  # A node from elsewhere (NodeSource's package) brings its own npm.
  command -v npm >/dev/null || PACKAGES+=(npm)
  install_packages "${PACKAGES[@]}"
}
# --------------------------------------------------------------------------

werror() {
  if [ "${CI:-}" = "true" ]; then echo ON; else echo OFF; fi
}

# The build's output goes to a log; the terminal sees one line that counts
# up (or, when it is not a terminal, nothing until the end). A failure shows
# the end of the log. BUILD_TREE (default $BUILD) is the tree built,
# BUILD_WHAT (default "the game") what the line calls it.
build_quietly() {
  local tree="${BUILD_TREE:-$BUILD}" what="${BUILD_WHAT:-the game}"
  local log="$tree/build.log"
  local line percent shown=-1
  mkdir -p "$tree"
  : >"$log"
  [ -t 2 ] || echo "davizo: building $what (the output goes to $log)" >&2
  set +e
  cmake --build "$tree" "$@" 2>&1 | while IFS= read -r line; do
    printf '%s\n' "$line" >>"$log"
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] && [ -t 2 ]; then
      percent=$((BASH_REMATCH[1] * 100 / BASH_REMATCH[2]))
      if [ "$percent" -ne "$shown" ]; then
        printf '\rdavizo: building %s %3d%%' "$what" "$percent" >&2
        shown=$percent
      fi
    fi
  done
  local status=${PIPESTATUS[0]}
  set -e
  [ -t 2 ] && printf '\r\033[K' >&2
  if [ "$status" -ne 0 ]; then
    tail -n 40 "$log" >&2
    echo "davizo: the build failed; the whole output is in $log" >&2
    exit 1
  fi
}

# build/ keeps its options once configured: the game alone builds in a tree
# that ./test.sh made, and ./test.sh turns the tests and benchmarks on in a
# tree made for the game, building what is still missing.
configure_and_build() {
  if [ "$SETUP_FOR" = game ]; then
    if [ ! -f "$BUILD/CMakeCache.txt" ]; then
      echo "davizo: configuring $BUILD" >&2
      cmake -S "$ROOT" -B "$BUILD" -G Ninja -DDAVIZO_WERROR="$(werror)" \
        -DDAVIZO_TESTS=OFF -DDAVIZO_BENCH=OFF >/dev/null
    fi
    build_quietly --target davizo
  else
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DDAVIZO_WERROR="$(werror)" \
      -DDAVIZO_TESTS=ON -DDAVIZO_BENCH=ON >/dev/null
    cmake --build "$BUILD"
  fi
}

# The Windows packages, for test.sh: the i386 architecture once, then
# whatever of WINDOWS_PACKAGES is missing.
install_windows_packages() {
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "davizo: adding the i386 architecture for 32-bit Wine" >&2
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" dpkg --add-architecture i386
  fi
  install_packages "${WINDOWS_PACKAGES[@]}"
}

if [ "$SETUP_FOR" != functions ]; then
  install_packages "${PACKAGES[@]}"
  configure_and_build
fi
