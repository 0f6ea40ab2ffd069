#!/usr/bin/env bash
# Builds davizo (installing what it needs) and runs every test: the format
# check of the C++ sources, the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, each fuzz target for a short time on its
# corpus, the Windows build's suites and end-to-end test under Wine, the
# suite of the normal build, then the web page (build-web/) played in
# headless Chromium, and last the README's commands in a fresh clone.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$ROOT/scripts/setup.sh" all
install_windows_packages
install_web_packages
"$ROOT/scripts/format.sh"
"$ROOT/scripts/sanitize.sh"
"$ROOT/scripts/fuzz.sh" 15
"$ROOT/scripts/windows.sh" "$BUILD"
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"
"$ROOT/scripts/web.sh" test
"$ROOT/scripts/readme.sh"
