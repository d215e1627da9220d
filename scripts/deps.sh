#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only when some are missing.
# Needs root (or sudo). Runs `apt-get update` only when an install is needed.
#   scripts/deps.sh        the build and the tests
#   scripts/deps.sh fuzz   also clang with its sanitizer and libFuzzer runtimes (scripts/fuzz.sh)
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libprotobuf-dev protobuf-compiler
  zlib1g-dev libminizip-dev libbz2-dev
  libssl-dev nlohmann-json3-dev libbullet-dev libglm-dev
  libfmt-dev libspdlog-dev libcli11-dev
  libfribidi-dev
  libcurl4-openssl-dev libcpp-httplib-dev
  unzip zip
  iso-codes
)
if [ "${1:-}" = "fuzz" ]; then
  PACKAGES+=(clang libclang-rt-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "deps: missing packages (${missing[*]}) and no root to install them" >&2
    exit 1
  fi
fi
echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
