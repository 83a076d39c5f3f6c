#!/usr/bin/env bash
# Configures and builds one flavour of the project under build/.
#   scripts/build.sh [release|asan|tsan|plugin]   (default: release)
# plugin builds only the bundle, in release, without tests and benchmarks.
# Prints the build folder on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."

flavour="${1:-release}"
target=()
case "$flavour" in
    release) dir=build/release; args=(-DCMAKE_BUILD_TYPE=Release) ;;
    asan)    dir=build/asan;    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_SANITIZER=address) ;;
    tsan)    dir=build/tsan;    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_SANITIZER=thread) ;;
    plugin)  dir=build/plugin;  args=(-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVELTRANE_BUILD_BENCHMARKS=OFF)
             target=(--target Veltrane_VST3) ;;
    *) echo "unknown flavour: $flavour (release, asan, tsan or plugin)" >&2; exit 2 ;;
esac

jobs="$(nproc)"
cmake -S . -B "$dir" "${args[@]}" >&2
cmake --build "$dir" --parallel "$jobs" "${target[@]}" >&2
echo "$dir"
