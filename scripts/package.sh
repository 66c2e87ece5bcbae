#!/usr/bin/env bash
# Builds the program's Debian package, <name>_<version>_<arch>.deb, in
# $BUILD_DIR/package (default build/package): configures $BUILD_DIR when it
# has not been, builds the program and its driver module there and runs
# CPack. Prints the package's path.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

BOOTSTRAP_NO_BUILD=1 bash "$ROOT/scripts/bootstrap.sh" >&2
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
fi
cmake --build "$BUILD_DIR" -j "$(nproc)" --target Tremalvorine dbxfb >&2
rm -rf "$BUILD_DIR/package"
(cd "$BUILD_DIR" && cpack -G DEB >&2)
ls "$BUILD_DIR"/package/*.deb
