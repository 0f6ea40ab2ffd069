#!/usr/bin/env bash
# The game as a web page in build-web/, and its test in a real browser.
#
#   scripts/web.sh build          build build-web/ and the page's download in it:
#                                 davizo-VERSION-web/ (only the page's files, with .gz
#                                 and .br copies of the large ones) and its zip;
#                                 prints the files and their sizes
#   scripts/web.sh serve [PORT]   build, then serve that folder alone at
#                                 http://127.0.0.1:PORT/davizo.html
#                                 (PORT 8000 by default; Ctrl+C stops the server)
#   scripts/web.sh test           build, then play the folder's page in headless Chromium
#                                 (tests/web)
#   scripts/web.sh measure [S]    the page's files and sizes, its first picture and the
#                                 CPU of its renderer process over S seconds of play
#
# The page is built with Debian's emscripten from the same tree; the movie
# and the favicon come from the native build in build/ (DAVIZO_BUILD), which
# is built first where it lacks them. The test installs its driver,
# puppeteer-core, into tests/web/node_modules with `npm ci` (no browser is
# downloaded: it drives Debian's chromium).
set -euo pipefail

# The package lists and the quiet build with its progress line.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh" functions
WEB="${DAVIZO_WEB_BUILD:-$ROOT/build-web}"

need() {
  if ! command -v "$1" >/dev/null; then
    echo "davizo: $1 is missing; ./test.sh installs it (Debian packages: ${WEB_PACKAGES[*]} npm)" >&2
    exit 1
  fi
}

build_page() {
  need emcmake
  need pyftsubset
  need brotli
  need zip
  # The native build makes the movie; configured here if it never was.
  [ -f "$BUILD/build.ninja" ] || cmake -S "$ROOT" -B "$BUILD" -G Ninja >/dev/null
  # Debian's emscripten keeps its libraries prebuilt in a read-only cache;
  # another cache would have it rebuild them.
  unset EM_CACHE
  export NODE_PATH=/usr/share/nodejs
  BUILD_WHAT="the movie" build_quietly --target davizo-movie davizo-icon davizo-headless
  local werror=OFF
  [ "${CI:-}" = "true" ] && werror=ON
  if [ ! -f "$WEB/build.ninja" ]; then
    echo "davizo: configuring $WEB" >&2
    mkdir -p "$WEB"
    emcmake cmake -S "$ROOT" -B "$WEB" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DDAVIZO_NATIVE_BUILD="$BUILD" -DDAVIZO_WERROR="$werror" >"$WEB/configure.log" 2>&1 ||
      { tail -n 30 "$WEB/configure.log" >&2; exit 1; }
  fi
  BUILD_TREE="$WEB" BUILD_WHAT="the web page" build_quietly
  package_page
}

kib() { awk -v bytes="$1" 'BEGIN { printf "%.1f KiB", bytes / 1024 }'; }

# The page's download: davizo-VERSION-web/ beside the build tree's own
# files, holding only what the page loads, and davizo-VERSION-web.zip of it.
# Sets SITE. Servers that send precompressed files (nginx's gzip_static
# and brotli_static, for one) find the .gz and .br copies beside the
# originals.
package_page() {
  local version name file size
  version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$WEB/CMakeCache.txt")"
  name="davizo-$version-web"
  SITE="$WEB/$name"
  rm -rf "$SITE" "$SITE.zip"
  mkdir -p "$SITE/fonts"
  cp "$WEB"/davizo.html "$WEB"/davizo.js "$WEB"/davizo.wasm "$WEB"/davizo.png "$SITE/"
  # The faces the page loads (its own list of them) and their licences, not
  # whatever an older build left in fonts/.
  local fonts=() font
  mapfile -t fonts < <(sed -n "s/.*var fonts = \[\(.*\)\];.*/\1/p" "$WEB/davizo.html" |
    tr ',' '\n' | tr -d " '")
  if [ "${#fonts[@]}" -eq 0 ]; then
    echo "davizo: $WEB/davizo.html names no fonts" >&2
    exit 1
  fi
  for font in "${fonts[@]}"; do cp "$WEB/fonts/$font" "$SITE/fonts/"; done
  cp "$WEB"/fonts/*.txt "$SITE/fonts/"
  cp "$ROOT/packaging/web/SERVING.txt" "$SITE/"
  cp "$ROOT/LICENSE" "$SITE/LICENSE.txt"
  # The files the page loads that compress, above a kilobyte.
  local large=()
  for file in "$SITE"/*.html "$SITE"/*.js "$SITE"/*.wasm "$SITE"/fonts/*.ttf; do
    if [ "$(stat -c %s "$file")" -ge 1024 ]; then large+=("$file"); fi
  done
  for file in "${large[@]}"; do
    gzip -9 -n -k "$file"
    brotli -q 11 -k "$file"
  done
  (cd "$WEB" && zip -q -r -X "$name.zip" "$name")

  echo "davizo: the page's download: $SITE/ and $SITE.zip"
  echo "| File | Size | gzip -9 | brotli -q 11 |"
  echo "|---|---|---|---|"
  local total=0 total_gz=0 total_br=0 gz br
  for file in "$SITE"/davizo.* "$SITE"/fonts/*.ttf; do
    case "$file" in *.gz | *.br) continue ;; esac
    size="$(stat -c %s "$file")"
    gz="$size" br="$size"
    local shown_gz=- shown_br=-
    if [ -f "$file.gz" ]; then
      gz="$(stat -c %s "$file.gz")" br="$(stat -c %s "$file.br")"
      shown_gz="$(kib "$gz")" shown_br="$(kib "$br")"
    fi
    total=$((total + size)) total_gz=$((total_gz + gz)) total_br=$((total_br + br))
    printf '| %s | %s | %s | %s |\n' "${file#"$SITE"/}" "$(kib "$size")" "$shown_gz" "$shown_br"
  done
  printf '| all the page loads | %s | %s | %s |\n' "$(kib "$total")" "$(kib "$total_gz")" \
    "$(kib "$total_br")"
  printf '| %s.zip | %s | | |\n' "$name" "$(kib "$(stat -c %s "$SITE.zip")")"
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
    echo "davizo: serving $SITE at http://127.0.0.1:$port/davizo.html"
    exec python3 -m http.server --bind 127.0.0.1 --directory "$SITE" "$port"
    ;;
  test)
    build_page
    test_driver
    DAVIZO_WEB_DIR="$SITE" DAVIZO_BUILD="$BUILD" node --test "$ROOT/tests/web/game.test.mjs" "$ROOT/tests/web/screens.test.mjs"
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
