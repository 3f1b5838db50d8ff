#!/usr/bin/env bash
# Installs the Debian 12 packages the game needs to build, run and test.
# Idempotent: when everything is already present it returns in about a second.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libgl-dev libegl-dev libgles-dev libepoxy-dev
  xvfb xauth libgl1-mesa-dri libstb-dev fonts-dejavu-core
  libopenal-dev libbullet-dev
  libsqlite3-dev libsqlitecpp-dev nlohmann-json3-dev libssl-dev
  libcurl4-openssl-dev libcpp-httplib-dev libspdlog-dev libglm-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install_deps: all packages present"
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "install_deps: need root or sudo to install: ${missing[*]}" >&2
  echo "install_deps: run as root: apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "install_deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq "${missing[@]}"
