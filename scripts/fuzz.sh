#!/usr/bin/env bash
# Builds the preset fuzzer with clang-14 (build/fuzz) and runs it for the given number of seconds.
#   scripts/fuzz.sh [seconds]   (default: 60)
# The corpus grows in build/fuzz/corpus; a crashing input is written to build/fuzz/ as crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
dir=build/fuzz

scripts/setup.sh fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_FUZZ=ON \
    -DBUILD_TESTING=OFF -DVELTRANE_BUILD_BENCHMARKS=OFF >&2
cmake --build "$dir" --parallel "$(nproc)" --target fuzz_presets preset_fuzz_seeds >&2

mkdir -p "$dir/corpus"
"$dir/fuzz/preset_fuzz_seeds" "$dir/seeds"
cd "$dir"
exec fuzz/fuzz_presets corpus seeds -max_total_time="$seconds" -max_len=16384 -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=64 -print_final_stats=1
