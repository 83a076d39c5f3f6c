#!/usr/bin/env bash
# Configures and builds one flavour of the project under build/.
#   scripts/build.sh [release|asan|tsan]   (default: release)
# Prints the build folder on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."

flavour="${1:-release}"
case "$flavour" in
    release) dir=build/release; args=(-DCMAKE_BUILD_TYPE=Release) ;;
    asan)    dir=build/asan;    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_SANITIZER=address) ;;
    tsan)    dir=build/tsan;    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELTRANE_SANITIZER=thread) ;;
    *) echo "unknown flavour: $flavour (release, asan or tsan)" >&2; exit 2 ;;
esac

jobs="$(nproc)"
cmake -S . -B "$dir" "${args[@]}" >&2
cmake --build "$dir" --parallel "$jobs" >&2
echo "$dir"
