#!/usr/bin/env bash
# Installs what the game needs to build and run (only what is missing),
# builds the game alone into build/ and starts it. Arguments go to the game
# (./play.sh --scale 2).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$ROOT/scripts/setup.sh" game
exec "$BUILD/bin/davizo" "$@"
