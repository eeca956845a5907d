#!/usr/bin/env bash
# Prints the figures of the program under Wine: key to sound against the
# floor of the audio path (floor_player.exe, built and run here) and the
# silent gaps under load (latency_bench), the player's own figures
# (player_bench), what an idle armed player costs (idle_bench, with top), the
# overlay's shaping (overlay_bench) and the time to switch packs (pack_bench).
# All sound goes to the tests' sound system (tests/e2e/wine_env.sh), whose
# sinks play in real time.
# Usage: scripts/bench.sh [PRESSES] [IDLE_SECONDS] [MIC_SECONDS]   (9, 30 and 600 by default)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
presses=${1:-9}
idle=${2:-30}
mic_long=${3:-600}
mic_short=60
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
BUILD_DIR="$root/build/win32"
long="$BUILD_DIR/songs/long30min.mp3"
if [ ! -f "$long" ]; then
    sox -n -r 44100 -c 2 -b 16 -t wav - synth 1800 sine 440 vol 0.5 2>/dev/null | lame --quiet -b 128 - "$long"
fi
source "$root/tests/e2e/wine_env.sh"
wine_env_capture_sound
wine_env_start
trap wine_env_stop EXIT
cd "$BUILD_DIR"
quiet() { grep -v -e '^wine: Read access denied' -e '^$' || true; }

# Key to sound is read off recordings made with 1 ms of latency, so that the
# sinks play in blocks of about a millisecond; the gaps with 10 ms, as the
# tests record, since the one-buffer program drops out under a 1 ms recorder.
echo "== key to sound (median of $presses presses each)"
JUKEBOX_RECORDER_LATENCY=1 wine_env_capture_sound
wine latency_bench.exe "$presses" keys 2>&1 | tr -d '\r' | quiet
echo "== gaps under load"
wine_env_capture_sound
wine latency_bench.exe 1 gaps 2>&1 | tr -d '\r' | quiet
echo "== 音量均衡: measuring a four-minute song, and the keys and gaps while 13 songs are measured"
wine loudness_bench.exe 'songs\song4min.mp3' 5 2>&1 | tr -d '\r' | quiet
JUKEBOX_RECORDER_LATENCY=1 wine_env_capture_sound
wine latency_bench.exe "$presses" measuring-keys 2>&1 | tr -d '\r' | quiet
wine_env_capture_sound
wine latency_bench.exe 1 measuring-gaps 2>&1 | tr -d '\r' | quiet
echo "== the player on its own"
wine player_bench.exe 'songs\long3s.mp3' 'songs\long30min.mp3' 2>&1 | tr -d '\r' | quiet
# Runs a benchmark that prints "measuring SECONDS PHASE" before each phase it
# wants timed: the processor time of the player and of Wine's server then (top).
with_top() {
    local seconds
    wine "$@" 2>/dev/null | while IFS= read -r line; do
        line=${line%$'\r'}
        set -- $line
        if [ "${1:-}" = measuring ]; then
            seconds=$2
            shift 2
            echo "$*"
            pids=$(pgrep -d, -f 'player.exe|wineserver')
            top -b -n 2 -d $((seconds - 1)) -p "$pids" |
                awk '/^top -/{n++} n==2 && /player|wineserv/ {printf "    top: %-12s %s%% cpu\n", $12, $9}'
            echo "    streams running on the sound system: $(LC_ALL=C pactl list sink-inputs | grep -c 'Corked: no' || true)"
        else
            echo "$line"
        fi
    done
}

echo "== an armed player at rest, ${idle} s each (top: processor time of the player and of Wine's server)"
with_top idle_bench.exe "$idle"
echo "== the microphone into the voice output (a 100 ms burst a second into the microphone; ${mic_long} s at rest)"
wine_env_capture_sound
sox -n -t raw -r 44100 -c 2 -b 16 -e signed-integer - synth 0.1 sine 600 vol 0.9 pad 0 0.9 \
    repeat $((mic_long + 3 * mic_short + 30)) 2>/dev/null |
    pacat -d mic --raw --format=s16le --rate=44100 --channels=2 --latency-msec=10 &
feeder=$!
with_top mic_bench.exe "$mic_long" "$mic_short"
kill "$feeder" 2>/dev/null || true
echo "== the overlay"
wine overlay_bench.exe 2>&1 | tr -d '\r' | quiet
echo "== switching packs by hot key (median of $presses switches each way)"
wine pack_bench.exe "$presses" 2>&1 | tr -d '\r' | quiet
