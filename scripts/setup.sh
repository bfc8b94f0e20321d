#!/usr/bin/env bash
# Installs every Debian package the project builds and tests with. Safe to run again:
# it installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache clang lld libclang-rt-dev python3
  libgtest-dev libgmock-dev libbenchmark-dev
  libmsgpack-cxx-dev libsimdjson-dev nlohmann-json3-dev
  libenet-dev libcurl4-openssl-dev libcpp-httplib-dev zlib1g-dev libssl-dev
  libbullet-dev librecast-dev
  libfreetype-dev libharfbuzz-dev libicu-dev pkg-config libcairo2-dev
  libsdl2-dev xvfb xauth
  fonts-dejavu-core fonts-droid-fallback fonts-tlwg-loma-ttf fonts-lohit-deva
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "setup: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
