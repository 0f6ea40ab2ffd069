#!/usr/bin/env bash
# Builds davizo (installing what it needs) and runs every test.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$ROOT/scripts/setup.sh"
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"
