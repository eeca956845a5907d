#!/usr/bin/env bash
# Runs the end-to-end tests: the real player.exe under Wine, driven from outside.
# Usage: tests/e2e/run.sh WIN32_BUILD_DIR [gtest arguments...]
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_env.sh"
wine_env_capture_sound
wine_env_start

# Answers the tests' screenshot requests (NAME.request holding WxH+X+Y) with
# NAME.bmp, 24 bits, taken from the X screen.
shots="$BUILD_DIR/e2e-work/screenshots"
rm -rf "$shots"
mkdir -p "$shots"
# And the sound system's changes (NAME.request holding "plug|unplug|default
# SINK"), or a count of the streams that run on it ("running", answered in NAME.reply).
sound_requests="$BUILD_DIR/e2e-work/sound-requests"
rm -rf "$sound_requests"
mkdir -p "$sound_requests"
# And the loudness of a recording (NAME.request holding the name of a raw
# file beside it, 16 bits, two channels, 44.1 kHz), by ffmpeg's EBU R128
# meter, an implementation independent of the program's: LUFS in NAME.reply.
loudness_requests="$BUILD_DIR/e2e-work/loudness"
rm -rf "$loudness_requests"
mkdir -p "$loudness_requests"
(
    while :; do
        for request in "$sound_requests"/*.request; do
            [ -e "$request" ] || continue
            read -r what sink hertz seconds < "$request" || true
            if [ "$what" = running ]; then
                { LC_ALL=C pactl list sink-inputs | grep -c 'Corked: no' || true; } > "${request%.request}.reply.tmp"
                mv "${request%.request}.reply.tmp" "${request%.request}.reply"
            else
                wine_env_sound "$what" "$sink" "$hertz" "$seconds" >/dev/null 2>&1 || true
            fi
            rm -f "$request"
        done
        for request in "$loudness_requests"/*.request; do
            [ -e "$request" ] || continue
            raw="$loudness_requests/$(tr -d '\r\n' < "$request")"
            ffmpeg -nostats -hide_banner -f s16le -ar 44100 -ac 2 -i "$raw" -af ebur128 -f null - 2>&1 |
                awk '/^ *I:/ {value = $2} END {print value}' > "${request%.request}.reply.tmp"
            mv "${request%.request}.reply.tmp" "${request%.request}.reply"
            rm -f "$request" "$raw"
        done
        for request in "$shots"/*.request; do
            [ -e "$request" ] || continue
            name="${request%.request}"
            geometry=$(cat "$request")
            import -display "$DISPLAY" -window root -crop "$geometry" +repage "$name.png" 2>/dev/null || true
            convert "$name.png" -type TrueColor BMP3:"$name.tmp.bmp" 2>/dev/null && mv "$name.tmp.bmp" "$name.bmp"
            rm -f "$request"
        done
        sleep 0.1
    done
) &
watcher=$!
trap 'kill $watcher 2>/dev/null; wine_env_stop' EXIT

# Drive E: is a folder of the tests, for a program in a drive's root.
mkdir -p "$BUILD_DIR/e2e-work/drive-e"
ln -sfn "$BUILD_DIR/e2e-work/drive-e" "$WINEPREFIX/dosdevices/e:"

cd "$BUILD_DIR"
wine e2e_tests.exe "$@"
