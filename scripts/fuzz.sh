#!/usr/bin/env bash
# Fuzzes every reader of outside bytes with libFuzzer for a bounded time each.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 60)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build="$root/build/fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -DJUKEBOX_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
work="$build/run"
rm -rf "$work"
mkdir -p "$work"
# Seeds: the committed cases (found crashes stay among them) and the test songs.
cp -r "$root/tests/fuzz/corpus/profile_text" "$work/profile_text"
cp -r "$root/tests/fuzz/corpus/texts" "$work/texts"
cp -r "$root/tests/fuzz/corpus/loudness_cache" "$work/loudness_cache"
mkdir -p "$work/mp3_frames"
"$root/tools/make_test_songs.sh" "$build/songs" >/dev/null
cp "$build"/songs/{cbr,vbr,mpeg2,mpeg25,truncated,junk,id3v1}.mp3 "$work/mp3_frames/"
mkdir -p "$work/wav" "$work/flac" "$work/mp4_boxes"
cp "$build"/songs/formats/tone-{44100-1ch-16,48000-2ch-24,float32,u8}.wav "$work/wav/"
cp "$build"/songs/formats/tone-{44100-1ch-16,48000-2ch-24}.flac "$work/flac/"
cp "$root"/tests/fuzz/corpus/flac/* "$work/flac/"
cp "$build"/songs/formats/{tone-44100-2ch,tone-48000-1ch,video-only,truncated-indexed}.m4a "$work/mp4_boxes/"
targets="flac loudness_cache mp3_frames mp4_boxes profile_text texts wav"
# One target per processor at a time: each has the whole of its seconds on a core.
fuzz_one() {
    local target=$1
    (cd "$work" && "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$work/crash-$target-" "$work/$target" >"$work/$target.log" 2>&1) || true
}
export -f fuzz_one
export build work seconds
printf '%s\n' $targets | xargs -P "$(nproc)" -I{} bash -c 'fuzz_one {}'
status=0
for target in $targets; do
    echo "== fuzz_$target for ${seconds}s"
    grep -E "^(Done|stat::number_of_executed_units|==|SUMMARY)" "$work/$target.log" || true
    if ls "$work"/crash-"$target"-* >/dev/null 2>&1; then
        echo "fuzz_$target found a crash: $(ls "$work"/crash-"$target"-*)"
        status=1
    fi
done
exit $status
