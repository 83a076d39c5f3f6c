#!/usr/bin/env bash
# Installs every Debian package needed to build, test and benchmark Veltrane.
#   scripts/setup.sh [fuzz]   (fuzz: also clang-14 and its libFuzzer runtime, for scripts/fuzz.sh)
# Non-interactive and idempotent: when everything is present it only checks.
set -euo pipefail

packages=(
    build-essential
    cmake
    ccache
    pkg-config
    juce-modules-source
    libmrpt-expr-dev
    libxxhash-dev
    zlib1g-dev
    libpng-dev
    libjpeg-dev
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
)

if [ "${1:-}" = "fuzz" ]; then
    packages+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null
