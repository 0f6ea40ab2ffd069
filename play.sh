#!/usr/bin/env bash
# Builds davizo (installing what it needs) and starts the game.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$ROOT/scripts/setup.sh"
if [ -x "$BUILD/bin/davizo" ]; then
  exec "$BUILD/bin/davizo"
fi
# Until the window exists: play the title headless and show where it ends.
echo "davizo: the window is not built yet; playing the title headless" >&2
printf 'tick 75\nstate\n' | "$BUILD/bin/davizo-headless"
