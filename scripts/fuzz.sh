#!/usr/bin/env bash
# Builds a fuzzer with clang-14 (build/fuzz) and runs it for the given number of seconds.
#   scripts/fuzz.sh [presets|host-state] [seconds]   (default: presets 60)
# presets: the preset decoder and the value-tree scanner; host-state: the processor's state restore.
# The corpus grows in build/fuzz/corpus-<target>; a crashing input is written to build/fuzz/ as crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-presets}" in
    presets)    fuzzer=fuzz_presets;    seeder=preset_fuzz_seeds;     limits=(-max_len=262144) ;;
    host-state) fuzzer=fuzz_host_state; seeder=host_state_fuzz_seeds; limits=(-max_len=400000) ;;
    *) echo "unknown fuzzer: $1 (presets or host-state)" >&2; exit 2 ;;
esac
seconds="${2:-60}"
dir=build/fuzz

scripts/setup.sh fuzz
CC=clang-14 CXX=clang++-14 cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_FUZZ=ON \
    -DBUILD_TESTING=OFF -DVELTRANE_BUILD_BENCHMARKS=OFF >&2
cmake --build "$dir" --parallel "$(nproc)" --target "$fuzzer" "$seeder" >&2

mkdir -p "$dir/corpus-${1:-presets}"
"$dir/fuzz/$seeder" "$dir/seeds-${1:-presets}"
cd "$dir"
exec "fuzz/$fuzzer" "corpus-${1:-presets}" "seeds-${1:-presets}" -max_total_time="$seconds" "${limits[@]}" \
    -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=64 -print_final_stats=1
