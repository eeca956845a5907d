#!/usr/bin/env bash
# Builds player.exe and starts it: under Wine in a Chinese locale on Linux (on
# the current X display, or a fresh Xvfb one when there is none).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
BUILD_DIR="$root/build/win32"
source "$root/tests/e2e/wine_env.sh"
if [ -z "${DISPLAY:-}" ]; then
    wine_env_start
    echo "No X display: player.exe runs on the virtual display $DISPLAY (Ctrl+C ends it)."
    trap wine_env_stop EXIT
else
    wine_env_prepare
fi
mkdir -p "$root/build/app"
cp "$BUILD_DIR/player.exe" "$root/build/app/player.exe"
cd "$root/build/app"
wine player.exe
