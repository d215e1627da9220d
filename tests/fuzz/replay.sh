#!/usr/bin/env bash
# replay.sh BUILD REGRESSIONS: the seed corpus of BUILD and every kept crash input through the
# fuzz targets' plain driver (the CTest test fuzz_replay).
set -euo pipefail
SEEDS=$(mktemp -d)
trap 'rm -rf "$SEEDS"' EXIT
bash "$(dirname "$0")/seeds.sh" "$1" "$SEEDS"
"$1/tests/fuzz_replay" "$SEEDS" "$2"
