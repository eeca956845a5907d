#!/usr/bin/env bash
# Makes the test songs from tones (sox) encoded with lame: no downloaded media.
# Usage: make_test_songs.sh OUTDIR
set -euo pipefail
out=$1
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tone() {  # name seconds frequency rate channels
    sox -n -r "$4" -c "$5" -b 16 "$work/$1.wav" synth "$2" sine "$3" vol 0.5
}

# Row songs: row k sings 200 + 100 k Hz for one second.
for k in $(seq 1 13); do
    tone "row$k" 1 $((200 + 100 * k)) 44100 2
    lame --quiet -b 128 "$work/row$k.wav" "$out/row$k.mp3"
done
tone long 3 1000 44100 2
lame --quiet -b 128 "$work/long.wav" "$out/long3s.mp3"

# For the latency and gap benchmarks: 440 Hz, mono for a second, stereo for eight and for 24.
tone tone1s-mono 1 440 44100 1
lame --quiet -b 128 "$work/tone1s-mono.wav" "$out/tone1s-mono.mp3"
tone tone8s 8 440 44100 2
lame --quiet -b 128 "$work/tone8s.wav" "$out/tone8s.mp3"
tone tone24s 24 440 44100 2
lame --quiet -b 128 "$work/tone24s.wav" "$out/tone24s.mp3"

tone cbr 2 440 44100 2
lame --quiet -b 128 "$work/cbr.wav" "$out/cbr.mp3"
lame --quiet -V 4 "$work/cbr.wav" "$out/vbr.mp3"
tone mpeg2 2 440 22050 1
lame --quiet -b 64 "$work/mpeg2.wav" "$out/mpeg2.mp3"
tone mpeg25 2 440 8000 1
lame --quiet -b 32 "$work/mpeg25.wav" "$out/mpeg25.mp3"
lame --quiet -b 128 --add-id3v2 --pad-id3v2-size 300000 --tt "title" "$work/cbr.wav" "$out/bigtag.mp3"
lame --quiet -b 128 --id3v1-only --tt "title" "$work/cbr.wav" "$out/id3v1.mp3"
lame --quiet -b 128 -t "$work/cbr.wav" "$out/notag.mp3"
head -c 20000 "$out/cbr.mp3" > "$out/truncated.mp3"
cp "$work/cbr.wav" "$out/notmp3.mp3"
: > "$out/empty.mp3"
{ head -c 3000 /dev/urandom | tr '\377' '\000'; cat "$out/cbr.mp3"; } > "$out/junk.mp3"
touch "$out/.made"
