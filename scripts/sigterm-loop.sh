#!/usr/bin/env bash
# Starts the program again and again without a screen, on Firebird's
# embedded engine, and sends it SIGTERM at a random moment 0.2 to 4.7 s after
# its start; counts the runs that end other than with 143 (128 + SIGTERM):
# a crash, another code, or no end within 30 s. Three runs in four use a
# demo database; every fourth starts in a folder without KORV.INI, where the
# program shows its start-up error message.
#
#   scripts/sigterm-loop.sh [RUNS]          (default 300)
#
# BUILD_DIR (default build) holds the program and korv_demo. LOOP_ROWS
# (default 6000) sizes the demo journal, LOOP_SEED seeds the moments (a
# fresh seed each time by default), LOOP_LOAD starts that many busy loops
# beside the runs for as long as they last (default 0). Each run that ends
# otherwise is listed with its output; the script exits 1 when there is
# one, 0 when every run ended with 143.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
RUNS="${1:-300}"
SEED="${LOOP_SEED:-$$}"

WORK="$(mktemp -d /tmp/korv-sigterm.XXXXXX)"
LOAD_PIDS=()
cleanup() {
  for pid in "${LOAD_PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# The engine's lock files in a folder of the loop's own.
export FIREBIRD_LOCK="$WORK/lock"
mkdir -p "$FIREBIRD_LOCK"

# The program reads KORV.INI from its own folder: a copy in each folder.
DEMO="$WORK/demo"
BARE="$WORK/no-ini"
"$BUILD_DIR/bin/korv_demo" "$DEMO" --rows "${LOOP_ROWS:-6000}" >/dev/null
mkdir -p "$BARE"
for folder in "$DEMO" "$BARE"; do
  cp "$BUILD_DIR/bin/Tremalvorine" "$BUILD_DIR/bin/dbxfb.so" "$folder/"
done

for ((i = 0; i < ${LOOP_LOAD:-0}; i++)); do
  (while :; do :; done) &
  LOAD_PIDS+=($!)
done

# Whether the child `pid` has ended (a zombie until it is waited for).
ended() {
  local state
  state="$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null || echo gone)"
  [ "$state" = Z ] || [ "$state" = gone ]
}

RANDOM="$SEED"
failed=0
for ((run = 1; run <= RUNS; run++)); do
  folder="$DEMO"
  if ((run % 4 == 0)); then folder="$BARE"; fi
  delay_ms=$((200 + RANDOM % 4501))
  "$folder/Tremalvorine" jx "" loop >"$WORK/output" 2>&1 &
  pid=$!
  sleep "$((delay_ms / 1000)).$(printf '%03d' $((delay_ms % 1000)))"
  kill -TERM "$pid" 2>/dev/null || true
  tick=0
  while ! ended "$pid" && ((tick < 300)); do
    sleep 0.1
    tick=$((tick + 1))
  done
  hung=""
  if ! ended "$pid"; then
    hung=" (no end within 30 s)"
    kill -KILL "$pid" 2>/dev/null || true
  fi
  code=0
  wait "$pid" || code=$?
  if [ "$code" != 143 ] || [ -n "$hung" ]; then
    failed=$((failed + 1))
    echo "run $run ($(basename "$folder"), SIGTERM after ${delay_ms} ms): exit $code$hung"
    sed 's/^/    /' "$WORK/output" | tail -n 20
  fi
done
echo "sigterm-loop: $failed of $RUNS runs ended other than with 143 (seed $SEED, ${LOOP_LOAD:-0} busy loops beside)"
[ "$failed" = 0 ]
