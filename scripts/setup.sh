#!/usr/bin/env bash
# Installs the Debian packages Veltrane needs.
#   scripts/setup.sh [build|test]   (default: test)
# build: what the plug-in needs; test: also what the tests and benchmarks need.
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
)

case "${1:-test}" in
    build) ;;
    test) packages+=(libgtest-dev libgmock-dev libbenchmark-dev) ;;
    *) echo "unknown set: $1 (build or test)" >&2; exit 2 ;;
esac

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
