#!/usr/bin/env bash
# scripts/sanitize.sh [CTEST ARGUMENTS...]
#
# The whole project built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan/, or $DAVIZO_ASAN_BUILD), then every test run under them. Any
# sanitizer report fails the run: UBSan stops at the first fault
# (-fno-sanitize-recover), both abort the process, and the reports are also
# written to build-asan/sanitizer-logs/ and checked after ctest, so a report
# from a child process whose exit status a test ignores still counts.
#
# Left out: the end-to-end tests of the real window (ctest names "e2e_*"):
# they run the installed program under a private X server with xdotool and
# time their steps, which ASan's slowdown and the X libraries' own leaks make
# meaningless. DAVIZO_ASAN_EXCLUDE overrides the ctest -E regex.
#
# The SDL window tests ("ui_sdl.*") run in a second pass without leak
# detection, still under both sanitizers: SDL's video driver loads the
# system's X and GL drivers and unloads them before exit, so what those keep
# shows up as leaks of an unknown module that no suppression can name.
#
# Compiler: clang++ when installed, else g++ (DAVIZO_ASAN_CXX overrides).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${DAVIZO_ASAN_BUILD:-$ROOT/build-asan}"
EXCLUDE="${DAVIZO_ASAN_EXCLUDE:-^e2e_}"
NO_LEAK_CHECK='^ui_sdl\.'

if [ -n "${DAVIZO_ASAN_CXX:-}" ]; then
  CXX="$DAVIZO_ASAN_CXX"
elif command -v clang++ >/dev/null; then
  CXX=clang++
else
  CXX=g++
fi
case "$CXX" in
  *clang++*) CC="${CXX/clang++/clang}" ;;
  *) CC="${CXX/g++/gcc}" ;;
esac

FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined"
cmake -S "$ROOT" -B "$BUILD" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX" \
  -DCMAKE_C_FLAGS="$FLAGS" -DCMAKE_CXX_FLAGS="$FLAGS" \
  -DCMAKE_EXE_LINKER_FLAGS="$FLAGS" -DCMAKE_SHARED_LINKER_FLAGS="$FLAGS" \
  -DDAVIZO_WERROR=ON -DDAVIZO_BENCH=OFF >/dev/null

LOGS="$BUILD/sanitizer-logs"
rm -rf "$LOGS"
mkdir -p "$LOGS"

# Leaks that belong to the system libraries (caches kept until exit by
# fontconfig, the X client library, SDL's video drivers), not to our code.
SUPPRESSIONS="$BUILD/lsan.supp"
cat >"$SUPPRESSIONS" <<'SUPP'
leak:libfontconfig
leak:libX11
leak:libxcb
leak:libSDL2
leak:libdbus
SUPP

export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:strict_string_checks=1:check_initialization_order=1:detect_stack_use_after_return=1:log_path=$LOGS/asan"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:abort_on_error=1:log_path=$LOGS/ubsan"
export LSAN_OPTIONS="suppressions=$SUPPRESSIONS:print_suppressions=0"

# The build runs our own tools too (the movie builder), already sanitized.
cmake --build "$BUILD"

status=0
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" -E "$EXCLUDE|$NO_LEAK_CHECK" "$@" || status=$?
ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" \
  ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)" -R "$NO_LEAK_CHECK" -E "$EXCLUDE" "$@" || status=$?

shopt -s nullglob
reports=("$LOGS"/*)
if [ "${#reports[@]}" -gt 0 ]; then
  echo "sanitize: ${#reports[@]} sanitizer report(s):" >&2
  for r in "${reports[@]}"; do
    echo "==== $r" >&2
    cat "$r" >&2
  done
  status=1
fi
if [ "$status" -eq 0 ]; then
  echo "sanitize: every test passed under AddressSanitizer and UndefinedBehaviorSanitizer"
fi
exit "$status"
