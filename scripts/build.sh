#!/usr/bin/env bash
# Builds both ways: build/native (headless platform, unit tests) and
# build/win32 (player.exe, the end-to-end tests and the benchmarks).
# Usage: scripts/build.sh [WIN32_TARGET...]   (only those of build/win32; all by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
cmake -S "$root" -B "$root/build/native" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/native" -j "$jobs"
cmake -S "$root" -B "$root/build/win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
      -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$root/build/win32" -j "$jobs" "${targets[@]}"
