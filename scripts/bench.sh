#!/usr/bin/env bash
# Prints the figures of the program under Wine: key to sound against the
# floor of the audio path (floor_player.exe, built and run here) and the
# silent gaps under load (latency_bench), the player's own figures
# (player_bench), what an idle armed player costs (idle_bench), the
# microphone's way into the voice output and its cost (mic_bench, against
# mic_floor), the overlay's shaping (overlay_bench), the time from the click
# on 游戏 to the overlay on the screen (entry_bench) and the time to switch
# packs (pack_bench).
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
echo "== 音量均衡: measuring a four-minute song in each format, the keys and gaps while 13 songs are measured, the keys with a huge cache file"
for format in mp3 flac wav m4a; do
    wine loudness_bench.exe "songs\\song4min.$format" 5 2>&1 | tr -d '\r' | quiet
done
JUKEBOX_RECORDER_LATENCY=1 wine_env_capture_sound
wine latency_bench.exe "$presses" measuring-keys 2>&1 | tr -d '\r' | quiet
wine_env_capture_sound
wine latency_bench.exe 1 measuring-gaps 2>&1 | tr -d '\r' | quiet
JUKEBOX_RECORDER_LATENCY=1 wine_env_capture_sound
wine latency_bench.exe 5 huge-cache-keys 2>&1 | tr -d '\r' | quiet
echo "== the player on its own"
wine player_bench.exe 'songs\long3s.mp3' 'songs\long30min.mp3' 2>&1 | tr -d '\r' | quiet
echo "== the player on its own, in each format: a 1.5 s tone, then a four-minute song"
for format in flac wav m4a; do
    echo "-- $format"
    tone="tone-44100-2ch-16.$format"
    [ "$format" = m4a ] && tone="tone-44100-2ch.m4a"  # AAC has no sample width
    wine player_bench.exe "songs\\formats\\$tone" "songs\\song4min.$format" 2>&1 |
        tr -d '\r' | quiet | grep -i -e 'key to' -e 'first samples'
done
# Processor ticks of each thread of the processes named (comm) as given:
# "PID TID COMM TICKS" lines.
thread_ticks() {
    local pid task
    for pid in $(pgrep -d' ' -x "$(IFS='|'; echo "$*")"); do
        for task in /proc/"$pid"/task/*; do
            awk -v pid="$pid" -v tid="${task##*/}" -v comm="$(tr ' ' _ < "$task/comm" 2>/dev/null)" \
                '{ sub(/^.*\) /, ""); print pid, tid, comm, $12 + $13 }' "$task/stat" 2>/dev/null || true
        done
    done
}
# The processor time of the player (or the floor program) over SECONDS, as a
# share of one core: in all, and split into the program's own threads and
# the threads Wine's sound driver runs inside it (winepulse*, winealsa*, wine_*), which
# any program with a stream open has; and Wine's server.
cpu_split() {
    local seconds=$1 before after
    before=$(thread_ticks player.exe mic_floor.exe 'wineserver(32|64)?')
    sleep "$seconds"
    after=$(thread_ticks player.exe mic_floor.exe 'wineserver(32|64)?')
    join <(echo "$before" | awk '{print $1 "/" $2, $3, $4}' | sort) \
         <(echo "$after" | awk '{print $1 "/" $2, $4}' | sort) |
        awk -v hz="$(getconf CLK_TCK)" -v s="$seconds" '
            { split($1, id, "/"); used = ($4 - $3) * 100 / hz / s; all[id[1]] += used
              if ($2 ~ /^(winepulse|wine_|winealsa)/) sound[id[1]] += used; else own[id[1]] += used }
            END { for (p in all) printf "%s %.2f %.2f %.2f\n", p, all[p], own[p], sound[p] }' |
        while read -r pid total own sound; do
            comm=$(cat /proc/"$pid"/comm 2>/dev/null || echo gone)
            if [[ $comm == wineserver* ]]; then
                printf "    cpu: %-13s %5.2f %%\n" "$comm" "$total"
            else
                printf "    cpu: %-13s %5.2f %% (its own threads %.2f %%, Wine's sound driver in it %.2f %%)\n" \
                    "$comm" "$total" "$own" "$sound"
            fi
        done
}
# Runs a benchmark that prints "measuring SECONDS PHASE" before each phase it
# wants timed: the processor time of the player and of Wine's server then.
with_cpu() {
    local seconds
    wine "$@" 2>/dev/null | while IFS= read -r line; do
        line=${line%$'\r'}
        set -- $line
        if [ "${1:-}" = measuring ]; then
            seconds=$2
            shift 2
            echo "$*"
            cpu_split $((seconds - 1))
            echo "    streams running on the sound system: $(LC_ALL=C pactl list sink-inputs | grep -c 'Corked: no' || true)"
        else
            echo "$line"
        fi
    done
}

echo "== an armed player at rest, ${idle} s each (processor time of the player and of Wine's server)"
with_cpu idle_bench.exe "$idle"
echo "== the microphone into the voice output (a 100 ms burst a second into the microphone; ${mic_long} s at rest)"
wine_env_capture_sound
sox -n -t raw -r 44100 -c 2 -b 16 -e signed-integer - synth 0.1 sine 600 vol 0.9 pad 0 0.9 \
    repeat $((mic_long + 3 * mic_short + 30)) 2>/dev/null |
    pacat -d mic --raw --format=s16le --rate=44100 --channels=2 --latency-msec=10 &
feeder=$!
with_cpu mic_bench.exe "$mic_long" "$mic_short"
kill "$feeder" 2>/dev/null || true
echo "== the overlay"
wine overlay_bench.exe 2>&1 | tr -d '\r' | quiet
echo "== entering the overlay: the click on 游戏 to the names alone on the screen (median of $presses entries each)"
wine entry_bench.exe "$presses" 2>&1 | tr -d '\r' | quiet
echo "== switching packs by hot key (median of $presses switches each way)"
wine pack_bench.exe "$presses" 2>&1 | tr -d '\r' | quiet
