#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each for SECONDS (default 60), starting
# from the seed corpus in tests/fuzz/corpus. New inputs go to the build
# folder's corpus, never into the repository; an input that fails is kept in
# the build folder's artifacts and the script exits non-zero.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     targets: filter ini archive
#
# FUZZ_SEED fixes libFuzzer's random seed (the test script's runs).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
FUZZ_BUILD_DIR="${FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
SECONDS_EACH="${1:-60}"
shift || true
TARGETS=("$@")
if ((${#TARGETS[@]} == 0)); then TARGETS=(filter ini archive); fi
JOBS="${JOBS:-$(nproc)}"

cmake -S "$ROOT" -B "$FUZZ_BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORV_FUZZ=ON \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang >/dev/null
if ! cmake --build "$FUZZ_BUILD_DIR" -j "$JOBS" --target "${TARGETS[@]/#/fuzz_}" >"$FUZZ_BUILD_DIR/build.log" 2>&1; then
  tail -40 "$FUZZ_BUILD_DIR/build.log" >&2
  exit 1
fi

# The targets write files at every run: a memory file system keeps them fast.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR="${FUZZ_TMPDIR:-/dev/shm}"; fi
# See test.sh for intercept_tls_get_addr=0.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for target in "${TARGETS[@]}"; do
  corpus="$FUZZ_BUILD_DIR/corpus/$target"
  artifacts="$FUZZ_BUILD_DIR/artifacts/$target/"
  mkdir -p "$corpus" "$artifacts"
  options=()
  if [ -n "${FUZZ_SEED:-}" ]; then options+=(-seed="$FUZZ_SEED"); fi
  dictionary=()
  if [ -f "$ROOT/tests/fuzz/$target.dict" ]; then dictionary=(-dict="$ROOT/tests/fuzz/$target.dict"); fi
  echo "fuzz.sh: $target for ${SECONDS_EACH} s"
  if ! "$FUZZ_BUILD_DIR/bin/fuzz_$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts" "${options[@]}" "${dictionary[@]}" \
    "$corpus" "$ROOT/tests/fuzz/corpus/$target" 2>"$FUZZ_BUILD_DIR/$target.log"; then
    status=1
    tail -60 "$FUZZ_BUILD_DIR/$target.log" >&2
    echo "fuzz.sh: $target failed; the input is in $artifacts" >&2
  fi
  grep -E "^Done [0-9]+ runs|stat::number_of_executed_units" "$FUZZ_BUILD_DIR/$target.log" | head -1 || true
done
exit "$status"
