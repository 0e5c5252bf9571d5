#!/usr/bin/env bash
# Installs the Debian packages the build, the data tools, the tests,
# clang-tidy and clang-format need.
# Idempotent: does nothing when every package is present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libtinyxml-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcairo2-dev libfreetype-dev fonts-dejavu-core
  libvorbis-dev libogg-dev zlib1g-dev libpng-dev
  xvfb xauth
  clang libclang-rt-dev llvm clang-tidy-14 clang-format-14
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
