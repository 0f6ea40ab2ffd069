#!/usr/bin/env bash
# Builds davizo (installing what it needs) and runs every test.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$ROOT/scripts/setup.sh"
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"
# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer,
# then each fuzz target for a short time on its corpus.
"$ROOT/scripts/sanitize.sh"
"$ROOT/scripts/fuzz.sh" 15
