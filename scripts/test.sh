#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test, three times: a plain build,
# then under AddressSanitizer + UndefinedBehaviorSanitizer with leak detection, then under
# ThreadSanitizer, each in a build folder of its own. Non-zero on any failure or sanitizer report.
# Sanitizer reports of every process (tests, the programs they start, the tools the build runs)
# go to files in <build folder>/sanitizer-reports, printed at the end of that build's run.
# BUILD_DIR names the plain build folder (default build); the sanitizer builds go beside it
# (<BUILD_DIR>-asan, <BUILD_DIR>-tsan). The compiler cache is used when it is installed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${BUILD_DIR:-build}
case "$BUILD" in /*) ;; *) BUILD="$PWD/$BUILD" ;; esac
JOBS=$(nproc)
CONFIG=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKM_WERROR=ON)
if command -v ccache >/dev/null 2>&1; then
  CONFIG+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# suite DIR SANITIZER: configures, builds and runs the tests in DIR; fails on a failed step or on
# any report left in DIR/sanitizer-reports.
suite() {
  local dir=$1 sanitizer=$2 status=0
  echo "== tests in $dir${sanitizer:+ (sanitizer: $sanitizer)}"
  rm -rf "$dir/sanitizer-reports"
  mkdir -p "$dir/sanitizer-reports"
  cmake -S . -B "$dir" "${CONFIG[@]}" -DKM_SANITIZE="$sanitizer" >/dev/null
  cmake --build "$dir" --parallel "$JOBS" || status=$?
  if [ "$status" -eq 0 ]; then
    (cd "$dir" && ctest --output-on-failure --parallel "$JOBS" --timeout 900) || status=$?
  fi
  if [ -n "$(ls -A "$dir/sanitizer-reports")" ]; then
    echo "== sanitizer reports in $dir:"
    cat "$dir"/sanitizer-reports/*
    status=1
  fi
  return "$status"
}

suite "$BUILD" ""
# KM_SANITIZERS=0 stops after the plain run.
[ "${KM_SANITIZERS:-1}" = 1 ] || exit 0
REPORTS="$BUILD-asan/sanitizer-reports/report"
ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:log_path=$REPORTS" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$REPORTS" \
  suite "$BUILD-asan" address
REPORTS="$BUILD-tsan/sanitizer-reports/report"
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_path=$REPORTS" \
  suite "$BUILD-tsan" thread
