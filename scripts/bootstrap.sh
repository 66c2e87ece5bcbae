#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then
# configures and builds the project into build/ (or $BUILD_DIR); KORV_WERROR=ON
# makes compiler warnings errors, BUILD_TARGETS (default: all) names the
# targets to build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  g++ cmake make pkg-config libgtest-dev libgmock-dev
  qt6-base-dev qt6-translations-l10n
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  libsimpleini-dev libxlsxwriter-dev
  fonts-dejavu-core fonts-liberation2
  xdg-utils xvfb xauth poppler-utils unzip
  clang libclang-rt-14-dev clang-format
  dpkg-dev file lintian
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "bootstrap: installing ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  # The server package's maintainer scripts may try to start a service; that
  # is harmless here, the test script starts its own server.
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "${BOOTSTRAP_NO_BUILD:-0}" = 1 ]; then exit 0; fi
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DKORV_WERROR="${KORV_WERROR:-OFF}"
targets=()
for target in ${BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$BUILD_DIR" -j "$(nproc)" "${targets[@]}"
