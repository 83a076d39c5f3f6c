#!/usr/bin/env bash
# Installs every Debian package needed to build, test and benchmark Veltrane: the toolchain and
# libraries, the fonts the editor embeds, and an X server with a window manager for the tests
# that need a real window.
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
    fonts-jetbrains-mono
    fonts-quicksand
    fonts-lato
    xvfb
    openbox
    xdotool
)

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
