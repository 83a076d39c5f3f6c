#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest.
#   scripts/test.sh [release|asan|tsan]   (default: release)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh test
dir="$(scripts/build.sh "${1:-release}" | tail -n 1)"
ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)"
