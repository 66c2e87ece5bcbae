#!/usr/bin/env bash
# Builds the program, its driver module and the demo generator (no tests),
# writes the demo data folder and starts the program on it with Firebird's
# embedded engine (no server).
#
#   scripts/demo.sh [USER_NAME]
#
# The demo folder ($DEMO_DIR, default build/demo) is laid out as the
# family's program folder: the program, its driver module dbxfb.so and
# KORV.INI (local mode) side by side, the fiscal year's database in
# ARQ<year>/. DEMO_ROWS (default 50000) and DEMO_YEAR (default: last year)
# size the generated journal.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
DEMO_DIR="${DEMO_DIR:-$BUILD_DIR/demo}"

BUILD_TARGETS="Tremalvorine dbxfb korv_demo" bash "$ROOT/scripts/bootstrap.sh"

mkdir -p "$DEMO_DIR"
generator=("$BUILD_DIR/bin/korv_demo" "$DEMO_DIR" --rows "${DEMO_ROWS:-50000}")
if [ -n "${DEMO_YEAR:-}" ]; then generator+=(--year "$DEMO_YEAR"); fi
"${generator[@]}"

# The program reads KORV.INI from its own folder: run a copy installed there
# (the KORV.INI just written stays).
cmake --install "$BUILD_DIR" --prefix "$DEMO_DIR" --component program >/dev/null

# The embedded engine keeps its lock files in a folder of the demo's own, so
# a Firebird server installed on the machine does not get in the way.
export FIREBIRD_LOCK="$DEMO_DIR/.firebird-lock"
mkdir -p "$FIREBIRD_LOCK"

# The family's main module starts the program with the launch token, an
# empty second argument and the user's name.
exec "$DEMO_DIR/Tremalvorine" jx "" "${1:-${USER:-demo}}"
