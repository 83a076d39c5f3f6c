#!/usr/bin/env bash
# Sets up, builds and installs the product.
#   scripts/install.sh [prefix]   (default prefix: ~/.local)
set -euo pipefail
cd "$(dirname "$0")/.."

prefix="${1:-$HOME/.local}"
scripts/setup.sh
dir="$(scripts/build.sh release | tail -n 1)"
cmake --install "$dir" --prefix "$prefix"
