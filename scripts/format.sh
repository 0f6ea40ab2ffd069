#!/usr/bin/env bash
# Checks that every C++ source follows .clang-format; with --fix, rewrites
# the files that do not. Exits 1 and lists the files when any differ.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT"
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
log="$(mktemp)"
# One clang-format per batch of files; it names each file that differs.
if ! printf '%s\0' "${files[@]}" |
  xargs -0 -n 50 -P "$(nproc)" clang-format --dry-run -Werror 2>"$log"; then
  echo "davizo: these files differ from .clang-format (scripts/format.sh --fix mends them):" >&2
  grep -o '^[^:]*\.\(cpp\|h\)' "$log" | sort -u | sed 's/^/  /' >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
echo "davizo: all ${#files[@]} C++ files follow .clang-format"
