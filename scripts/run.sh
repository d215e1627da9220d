#!/usr/bin/env bash
# Installs what is missing, builds, and runs the game headless with the arguments given
# (default: a run into the default persistent folder).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
BUILD=${BUILD_DIR:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" --parallel "$(nproc)" --target kestrelmark installdata
exec "$BUILD/app/kestrelmark" "$@"
