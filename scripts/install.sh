#!/usr/bin/env bash
# Sets up, builds the VST3 bundle and installs it where hosts look for it.
#   scripts/install.sh [folder]   (default: ~/.vst3)
set -euo pipefail
cd "$(dirname "$0")/.."

destination="${1:-$HOME/.vst3}"
scripts/setup.sh build
dir="$(scripts/build.sh plugin | tail -n 1)"
cmake --install "$dir" --prefix "$destination"
echo "Installed Veltrane.vst3 into $destination"
