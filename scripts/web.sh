#!/usr/bin/env bash
# The game as a web page in build-web/, and its test in a real browser.
#
#   scripts/web.sh build          build build-web/ (davizo.html, .js, .wasm, fonts/)
#   scripts/web.sh serve [PORT]   build, then serve it at http://127.0.0.1:PORT/davizo.html
#                                 (PORT 8000 by default; Ctrl+C stops the server)
#   scripts/web.sh test           build, then play the page in headless Chromium (tests/web)
#   scripts/web.sh measure [S]    the page's files and sizes, its first picture and the
#                                 CPU of its renderer process over S seconds of play
#
# The page is built with Debian's emscripten from the same tree; the movie
# and the favicon come from the native build in build/ (DAVIZO_BUILD), which
# is built first where it lacks them. The test installs its driver,
# puppeteer-core, into tests/web/node_modules with `npm ci` (no browser is
# downloaded: it drives Debian's chromium).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${DAVIZO_BUILD:-$ROOT/build}"
WEB="${DAVIZO_WEB_BUILD:-$ROOT/build-web}"

need() {
  if ! command -v "$1" >/dev/null; then
    echo "davizo: $1 is missing; ./test.sh installs it (Debian packages: ${WEB_PACKAGES})" >&2
    exit 1
  fi
}

WEB_PACKAGES="emscripten chromium nodejs npm"

build_page() {
  need emcmake
  # The native build makes the movie; configured here if it never was.
  [ -f "$BUILD/build.ninja" ] || cmake -S "$ROOT" -B "$BUILD" -G Ninja >/dev/null
  # Debian's emscripten keeps its libraries prebuilt in a read-only cache;
  # another cache would have it rebuild them.
  unset EM_CACHE
  export NODE_PATH=/usr/share/nodejs
  cmake --build "$BUILD" --target davizo-movie davizo-icon davizo-headless >/dev/null
  local werror=OFF
  [ "${CI:-}" = "true" ] && werror=ON
  if [ ! -f "$WEB/build.ninja" ]; then
    emcmake cmake -S "$ROOT" -B "$WEB" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DDAVIZO_NATIVE_BUILD="$BUILD" -DDAVIZO_WERROR="$werror" >/dev/null
  fi
  cmake --build "$WEB"
}

test_driver() {
  need node
  need npm
  local dir="$ROOT/tests/web"
  # npm ci again only when the lock file changed since the last install.
  if [ ! -f "$dir/node_modules/.package-lock.json" ] ||
    [ "$dir/package-lock.json" -nt "$dir/node_modules/.package-lock.json" ]; then
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
  fi
}

command="${1:-build}"
case "$command" in
  build)
    build_page
    ;;
  serve)
    build_page
    port="${2:-8000}"
    echo "davizo: serving $WEB at http://127.0.0.1:$port/davizo.html"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$WEB" "$port"
    ;;
  test)
    build_page
    test_driver
    DAVIZO_WEB_DIR="$WEB" DAVIZO_BUILD="$BUILD" node --test "$ROOT/tests/web/game.test.mjs" "$ROOT/tests/web/screens.test.mjs"
    ;;
  measure)
    build_page
    test_driver
    DAVIZO_WEB_DIR="$WEB" node "$ROOT/tests/web/measure.mjs" "${2:-10}"
    ;;
  *)
    echo "usage: $0 build | serve [PORT] | test | measure [SECONDS]" >&2
    exit 2
    ;;
esac
