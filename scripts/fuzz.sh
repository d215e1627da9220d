#!/usr/bin/env bash
# fuzz.sh [SECONDS]: builds every fuzz target (tests/fuzz/targets/) with clang's libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer in build-fuzz/ (installing clang through
# scripts/deps.sh), makes the seed corpus from that build's real files (tests/fuzz/seeds.sh) and
# runs each target for SECONDS (default 60), FUZZ_JOBS targets at a time (default 1: one after
# the other). An input that crashes a target, breaks its invariant, leaks, runs out of memory or
# times out is kept as tests/fuzz/regressions/<target>/<kind>-<sha1>; the normal test suite
# replays those (fuzz_replay). Prints each target's executions per second as it ends; exits 1
# when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
EACH=${1:-60}
bash scripts/deps.sh fuzz
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
# Without the "function" check of UndefinedBehaviorSanitizer: clang 14 cannot assemble its
# prologue data for coroutines split across sections.
SAN="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize=function -fno-sanitize-recover=undefined"
SAN="$SAN -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKM_FUZZ=ON \
  -DCMAKE_C_FLAGS="$SAN" -DCMAKE_CXX_FLAGS="$SAN" >/dev/null
cmake --build "$BUILD" --parallel "$(nproc)" --target fuzz_targets
SEEDS=$BUILD/fuzz-seeds
rm -rf "$SEEDS"
bash tests/fuzz/seeds.sh "$BUILD" "$SEEDS"
mkdir -p "$BUILD/fuzz-logs"
# Targets that write files (the saves, the unzip) run in a memory-backed folder when there is one,
# so a sync does not wait for the disk.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
JOBS=${FUZZ_JOBS:-1}
case $JOBS in '' | *[!0-9]* | 0) echo "fuzz: FUZZ_JOBS must be a whole number from 1, not '$JOBS'" >&2; exit 2 ;; esac
# One target: its run, then its line. Exits non-zero when it found something.
fuzz_one() {
  local exe=$1 t=${1##*/fuzz_}
  local corpus=$BUILD/fuzz-corpus/$t kept=tests/fuzz/regressions/$t log=$BUILD/fuzz-logs/$t.log
  mkdir -p "$corpus" "$kept"
  local rc=0
  ASAN_OPTIONS=detect_leaks=1 "$exe" -max_total_time="$EACH" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$kept/" "$corpus" "$SEEDS/$t" >"$log" 2>&1 || rc=$?
  local execs speed
  execs=$(awk '/stat::number_of_executed_units/ {print $2}' "$log")
  speed=$(awk '/stat::average_exec_per_sec/ {print $2}' "$log")
  rmdir "$kept" 2>/dev/null || true
  if [ "$rc" -ne 0 ]; then
    printf '%-14s %8s exec/s  %10s runs  FOUND: see %s and %s\n' "$t" "${speed:-?}" "${execs:-?}" "$kept" "$log"
    return 1
  fi
  printf '%-14s %8s exec/s  %10s runs\n' "$t" "${speed:-?}" "${execs:-?}"
}
declare -A running=()  # pid -> target
found=()
# Waits for one running target and notes what it found.
reap() {
  local pid rc=0
  wait -n -p pid "${!running[@]}" || rc=$?
  [ "$rc" -eq 0 ] || found+=("${running[$pid]}")
  unset "running[$pid]"
}
for exe in "$BUILD"/fuzz/fuzz_*; do
  while [ ${#running[@]} -ge "$JOBS" ]; do reap; done
  fuzz_one "$exe" &
  running[$!]=${exe##*/fuzz_}
done
while [ ${#running[@]} -gt 0 ]; do reap; done
if [ ${#found[@]} -gt 0 ]; then
  echo "fuzz: ${found[*]} found inputs to fix (kept under tests/fuzz/regressions/)" >&2
  exit 1
fi
