#!/usr/bin/env bash
# Prints the figures of the player (key-to-sound latency for a 3-second and a
# 30-minute file, GUI thread hold, leaks, memory) and of the overlay's shaping, under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
BUILD_DIR="$root/build/win32"
long="$BUILD_DIR/songs/long30min.mp3"
if [ ! -f "$long" ]; then
    sox -n -r 44100 -c 2 -b 16 -t wav - synth 1800 sine 440 vol 0.5 | lame --quiet -b 128 - "$long"
fi
source "$root/tests/e2e/wine_env.sh"
wine_env_capture_sound
wine_env_start
trap wine_env_stop EXIT
cd "$BUILD_DIR"
wine player_bench.exe 'songs\long3s.mp3' 'songs\long30min.mp3'
wine overlay_bench.exe
