#!/usr/bin/env bash
# Installs the Debian packages the build needs (only the missing ones),
# configures build/ and builds everything. Sourced by play.sh and test.sh.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${DAVIZO_BUILD:-$ROOT/build}"

PACKAGES=(
  g++ clang clang-format libclang-rt-14-dev cmake ninja-build pkg-config
  libsdl2-dev libx11-dev libfreetype-dev libfontconfig-dev libpng-dev
  googletest libgtest-dev libbenchmark-dev libcairo2-dev
  fonts-liberation fonts-liberation2 fonts-roboto-unhinted fonts-lato fonts-dejavu-core fonts-dejavu-extra
  xvfb xdotool x11-utils imagemagick
)

missing_packages() {
  local p
  for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      echo "$p"
    fi
  done
}

install_packages() {
  local missing
  mapfile -t missing < <(missing_packages)
  [ "${#missing[@]}" -eq 0 ] && return 0
  echo "davizo: installing ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "davizo: these packages are missing and sudo is not available: ${missing[*]}" >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() {
  local werror=OFF
  [ "${CI:-}" = "true" ] && werror=ON
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DDAVIZO_WERROR="$werror" >/dev/null
  cmake --build "$BUILD"
}

install_packages
configure_and_build
