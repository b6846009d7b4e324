#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Dunebolt needs.
# Packages already present are skipped; runs apt-get as root, or through sudo otherwise.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig-dev libpng-dev libjpeg-dev fonts-urw-base35 fonts-dejavu-core
  libbox2d-dev libsqlite3-dev
  libcairo2-dev libmp3lame-dev
  libebur128-dev libmpg123-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format
  desktop-file-utils appstream dpkg-dev file lintian
  clang libclang-rt-14-dev
  xvfb libx11-dev libgl1-mesa-dri libglx-mesa0
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "All build dependencies are installed."
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
