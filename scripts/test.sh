#!/usr/bin/env bash
# Sets up, builds and runs every test through CTest. Tests labelled "display" need a real window:
# they run afterwards under a private Xvfb with a window manager (scripts/with-display.sh).
#   scripts/test.sh [release|asan|tsan]   (default: release)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh test
dir="$(scripts/build.sh "${1:-release}" | tail -n 1)"

status=0
# Without a display; the test programs then keep off every X server, even one at :0.
DISPLAY= ctest --test-dir "$dir" --output-on-failure --parallel "$(nproc)" --label-exclude display || status=$?

if ctest --test-dir "$dir" --show-only --label-regex display | grep 'Total Tests: [1-9]' >/dev/null; then
    scripts/with-display.sh ctest --test-dir "$dir" --output-on-failure --label-regex display || status=$?
fi

exit "$status"
