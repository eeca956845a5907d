#!/usr/bin/env bash
# Runs every test: the native unit tests, then the real player.exe under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
echo "== unit tests (native, headless platform)"
(cd "$root/build/native" && ctest --output-on-failure -j "$(nproc)")
echo "== end-to-end tests (player.exe under Wine)"
"$root/tests/e2e/run.sh" "$root/build/win32"
