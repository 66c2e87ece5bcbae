#!/usr/bin/env bash
# The one test command: installs what is missing, builds from a clean build
# folder with warnings as errors, starts a Firebird server on 127.0.0.1 for
# the server-mode tests and runs every CTest test; then builds the Debian
# package and checks it (scripts/check-package.sh); then builds again with
# AddressSanitizer and UndefinedBehaviorSanitizer in a folder of its own and
# runs every test there (leaks included); then runs each fuzz target for 30
# seconds from a fixed seed, so that a run repeats the one before on the same
# code. Exits non-zero on any failure.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$ROOT/build-test}"
SANITIZE_BUILD_DIR="${SANITIZE_BUILD_DIR:-$BUILD_DIR-sanitize}"
export FUZZ_BUILD_DIR="${FUZZ_BUILD_DIR:-$BUILD_DIR-fuzz}"
# The test build treats compiler warnings as errors.
export KORV_WERROR=ON

rm -rf "$BUILD_DIR" "$SANITIZE_BUILD_DIR" "$FUZZ_BUILD_DIR"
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

run_tests() {
  (cd "$1" && ctest --output-on-failure --stop-on-failure -j "$(nproc)" --timeout 600)
}
run_tests "$BUILD_DIR"

echo "test.sh: the Debian package, unpacked and started"
PACKAGE="$(BUILD_DIR="$BUILD_DIR" bash "$ROOT/scripts/package.sh")"
bash "$ROOT/scripts/check-package.sh" "$PACKAGE" "$BUILD_DIR"

echo "test.sh: every test again under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$ROOT" -B "$SANITIZE_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORV_SANITIZE=ON >/dev/null
cmake --build "$SANITIZE_BUILD_DIR" -j "$(nproc)"
# A fresh server from the same state folder for the second suite.
KORV_TEST_SERVER="$(bash "$ROOT/scripts/firebird-server.sh" start "$STATE")"
# intercept_tls_get_addr=0: the runtimes of GCC 12 and clang 14 may misread a
# thread's dynamic TLS block, and the leak check's tracer then crashes at
# exit, now and then, reporting no leak.
export ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0:strict_string_checks=1:check_initialization_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_tests "$SANITIZE_BUILD_DIR"

echo "test.sh: each fuzz target for 30 s"
FUZZ_SEED=1 bash "$ROOT/scripts/fuzz.sh" 30
