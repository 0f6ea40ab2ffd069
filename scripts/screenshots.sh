#!/usr/bin/env bash
# Pictures of the game's screens, drawn by the headless runner from one
# fixed run (a fixed seed and script), so the same build always gives the
# same pictures. They are the golden images that tests/gameplay/GoldenTest
# compares the player against, and the README's screenshots.
#
#   scripts/screenshots.sh [--build DIR] [--out DIR]
#
# --build: the build directory holding bin/davizo-headless (default: build/).
# --out:   where the PNG files go (default: tests/golden/; the pictures are
#          then also copied to docs/screens/ for the README).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build"
out=""
while [[ $# -gt 0 ]]; do
    case "$1" in
        --build) build="${2:?--build needs a directory}"; shift 2 ;;
        --out) out="${2:?--out needs a directory}"; shift 2 ;;
        *) echo "usage: $0 [--build DIR] [--out DIR]" >&2; exit 1 ;;
    esac
done
docs=""
if [[ -z "$out" ]]; then
    out="$root/tests/golden"
    docs="$root/docs/screens"
fi
runner="$build/bin/davizo-headless"
if [[ ! -x "$runner" ]]; then
    echo "error: no runner at $runner (build first, or give --build)" >&2
    exit 1
fi
mkdir -p "$out"

# One game from the title to the results: three plates, the first one hit.
"$runner" --seed 7 <<SCRIPT
# The title: the first frame, the lettering edge-on, "present" at rest.
shot $out/title-frame01.png
tick 22
shot $out/title-frame23.png
tick 27
shot $out/title-frame50.png
tick 26
shot $out/start-frame76.png
# The start button, then a count of 3 typed into the prompt.
click 372.45 319.5
click 250 140
text 3
shot $out/prompt.png
click 440.85 249.35
# A plate on its way up, the crosshair to its right.
pointer 330 200
tick 14
shot $out/play.png
click-on _root.cell2.cell
# The other two fly by; the crosshair waits out of the scores' way.
pointer 470 140
until _root._currentframe == 80
shot $out/results.png
SCRIPT

if [[ -n "$docs" ]]; then
    mkdir -p "$docs"
    cp "$out"/*.png "$docs/"
fi
echo "screenshots written to $out${docs:+ and $docs}"
