#!/usr/bin/env bash
# The one test command: installs what is missing, builds from a clean build
# folder with warnings as errors, starts a Firebird server on 127.0.0.1 for
# the server-mode tests and runs every CTest test. Exits non-zero on any
# failure.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$ROOT/build-test}"
# The test build treats compiler warnings as errors.
export KORV_WERROR=ON

rm -rf "$BUILD_DIR"
bash "$ROOT/scripts/bootstrap.sh"

STATE="$(mktemp -d /tmp/korv-fbserver.XXXXXX)"
cleanup() {
  bash "$ROOT/scripts/firebird-server.sh" stop "$STATE" || true
  rm -rf "$STATE"
}
trap cleanup EXIT INT TERM
KORV_TEST_SERVER="$(bash "$ROOT/scripts/firebird-server.sh" start "$STATE")"
export KORV_TEST_SERVER
echo "test.sh: Firebird server for the server-mode tests at $KORV_TEST_SERVER"
# The embedded engine of the tests keeps its lock files here, so a program
# elsewhere on the machine that holds the shared lock cannot stall them.
export FIREBIRD_LOCK="$STATE/embedded-lock"
mkdir -p "$FIREBIRD_LOCK"

cd "$BUILD_DIR"
ctest --output-on-failure --stop-on-failure -j "$(nproc)" --timeout 600
