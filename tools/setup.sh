#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need.
# Safe to run any number of times: it only installs what is missing.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # sanitizers and fuzzing
  clang libclang-rt-14-dev
  # the simulation: window, GL context, input, message boxes
  libsdl2-dev libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri
  # PNG pictures of the models (lanesim-snapshot)
  libpng-dev
  # the text font: FreeType rasterises DejaVu Sans into the atlas at build time
  libfreetype-dev
  # the replay tool's JSON output
  nlohmann-json3-dev
  # the configuration dialog, and a font for its text on the offscreen platform of the tests
  qt6-base-dev qt6-base-dev-tools fonts-dejavu-core
  # real X servers and input for the end-to-end tests
  xserver-xorg-core xserver-xorg-video-dummy xvfb xdotool x11-utils x11-xserver-utils
  # fonts for the X server: SDL's message boxes draw their text with them
  xfonts-base
  # checks of the installed launcher and metainfo, and the Debian package's dependencies
  desktop-file-utils appstream dpkg-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
