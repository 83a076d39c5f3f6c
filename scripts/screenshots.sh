#!/usr/bin/env bash
# Builds the release tree and renders what exists of the editor to PNG files, without a display.
#   scripts/screenshots.sh [folder]   (default: build/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-build/screenshots}"
scripts/setup.sh test
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >&2
cmake --build build/release --parallel "$(nproc)" --target veltrane_screenshots >&2
env -u DISPLAY build/release/tests/ui/veltrane_screenshots "$out"
