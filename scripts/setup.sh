#!/usr/bin/env bash
# Installs the Debian packages Veltrane needs.
#   scripts/setup.sh [build|test|fuzz]   (default: test)
# build: the toolchain, the libraries and the fonts the editor embeds, enough for the plug-in;
# test:  also GoogleTest, Google Benchmark, and an X server with a window manager and xdotool for
#        the tests that need a real window;
# fuzz:  also clang-14 and its libFuzzer runtime, for scripts/fuzz.sh.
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
    fonts-jetbrains-mono
    fonts-quicksand
    fonts-lato
)

test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb openbox xdotool)

case "${1:-test}" in
    build) ;;
    test) packages+=("${test_packages[@]}") ;;
    fuzz) packages+=("${test_packages[@]}" clang-14 libclang-rt-14-dev) ;;
    *) echo "unknown set: $1 (build, test or fuzz)" >&2; exit 2 ;;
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
