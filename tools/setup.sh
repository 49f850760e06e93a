#!/usr/bin/env bash
# Installs what building, playing and testing Kelpwar need on Debian 12.
# Sourced by run.sh and test.sh; installs only what is missing.
set -euo pipefail

KELPWAR_PACKAGES=(
  build-essential cmake ninja-build pkg-config clang clang-format clang-tidy
  libsdl1.2-compat-dev libsdl-mixer1.2-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libfltk1.3-dev libfreetype-dev fonts-dejavu-core
  xvfb xdotool imagemagick x11-utils
  desktop-file-utils appstream lintian dpkg-dev file python3
)

kelpwar_missing_packages() {
  local missing=()
  for p in "${KELPWAR_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  echo "${missing[@]:-}"
}

kelpwar_setup() {
  local missing
  missing=$(kelpwar_missing_packages)
  [ -z "$missing" ] && return 0
  echo "Installing: $missing"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      sudo="sudo"
    else
      echo "Kelpwar needs these Debian packages: $missing" >&2
      echo "Run this script as root, or install sudo, or install them by hand with apt-get." >&2
      exit 1
    fi
  fi
  # shellcheck disable=SC2086
  if ! $sudo apt-get update -qq || ! DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq $missing; then
    echo "Could not install: $missing (apt-get failed; see the lines above)." >&2
    exit 1
  fi
}
