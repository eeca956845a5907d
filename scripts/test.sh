#!/usr/bin/env bash
# Runs every test: the check of the folders' layers, the native unit tests (plain, then under AddressSanitizer
# and UndefinedBehaviorSanitizer), a bounded fuzzing run of every reader of
# outside bytes, then the real player.exe under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"

echo "== layers: no folder includes one above it, none include each other"
python3 "$root/tools/check_layers.py" "$root"

"$root/scripts/build.sh" player e2e_tests  # the benchmarks are not tests
jobs=$(nproc)

echo "== the exe's manifest"
python3 "$root/tools/check_manifest.py" "$root/build/win32/player.exe"

echo "== unit tests (native, headless platform)"
(cd "$root/build/native" && ctest --output-on-failure -j "$jobs")

echo "== unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$root/build/asan" -DJUKEBOX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$root/build/asan" -j "$jobs" >/dev/null
(cd "$root/build/asan" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j "$jobs")

echo "== fuzzing"
"$root/scripts/fuzz.sh" "${FUZZ_SECONDS:-20}"

echo "== end-to-end tests (player.exe under Wine)"
"$root/tests/e2e/run.sh" "$root/build/win32"

echo "== the program on a Traditional Chinese (950) and an English (1252) Windows"
for lang in zh_TW.UTF-8 en_US.UTF-8; do
    JUKEBOX_WINE_LANG=$lang "$root/tests/e2e/run.sh" "$root/build/win32" \
        --gtest_filter='AnyLanguage.*:GameOverlay.ShowsTheNamesPixelForPixelAsTheFirstVersionDid'
done
