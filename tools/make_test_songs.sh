#!/usr/bin/env bash
# Makes the test songs from tones (sox) encoded with lame: no downloaded media.
# Usage: make_test_songs.sh OUTDIR
set -euo pipefail
out=$1
mkdir -p "$out"
work=$(mktemp -d)
# No dither: the same songs, byte for byte, at every build.
export SOX_OPTS="--no-dither"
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
printf 'A text, not a song.\r\n%.0s' $(seq 400) > "$out/text.mp3"
{ head -c 3000 /dev/urandom | tr '\377' '\000'; cat "$out/cbr.mp3"; } > "$out/junk.mp3"
# Loudness: tones and noise at about -30, -16 and -6 LUFS (a 997 Hz sine of
# amplitude A on both sides is 20 log A LUFS), mono and stereo, 22.05 and
# 44.1 kHz, loud bursts in silence, a clip under 400 ms and silence, as WAV
# for the meter's table; two songs 20 dB apart as MP3 for the players.
loudness() {  # name seconds rate channels synth...
    local name=$1 seconds=$2 rate=$3 channels=$4
    shift 4
    sox -n -r "$rate" -c "$channels" -b 16 "$out/loudness-$name.wav" synth "$seconds" "$@"
}
loudness sine-30-stereo-44k 5 44100 2 sine 997 vol 0.0316
loudness sine-16-mono-22k 5 22050 1 sine 997 vol 0.158
loudness sine-6-stereo-22k 5 22050 2 sine 440 vol 0.5
loudness noise-16-stereo-44k 5 44100 2 pinknoise vol 0.54
loudness noise-30-mono-44k 5 44100 1 whitenoise vol 0.028
loudness noise-6-stereo-22k 5 22050 2 whitenoise vol 0.65
loudness short 0.3 44100 2 sine 997 vol 0.5
loudness silence 3 44100 2 sine 997 vol 0
loudness burst 0.5 44100 2 sine 1500 vol 0.7
loudness gap 4 44100 2 sine 997 vol 0
sox "$out/loudness-gap.wav" "$out/loudness-burst.wav" "$out/loudness-gap.wav" "$out/loudness-burst.wav" \
    "$out/loudness-gap.wav" "$out/loudness-bursts-in-silence.wav"
rm "$out/loudness-burst.wav" "$out/loudness-gap.wav"
sox -n -r 44100 -c 2 -b 16 "$work/quiet.wav" synth 6 sine 1000 vol 0.05
lame --quiet -b 128 "$work/quiet.wav" "$out/quiet-26lufs.mp3"
sox -n -r 44100 -c 2 -b 16 "$work/loud.wav" synth 6 sine 1000 vol 0.5
lame --quiet -b 128 "$work/loud.wav" "$out/loud-6lufs.mp3"
# A four-minute song, as long as most: what measuring one takes.
sox -n -r 44100 -c 2 -b 16 "$work/song4min.wav" synth 240 sine 700 vol 0.3
lame --quiet -b 128 "$work/song4min.wav" "$out/song4min.mp3"
cp "$work/song4min.wav" "$out/song4min.wav"
flac --silent --force -o "$out/song4min.flac" "$work/song4min.wav" 2>/dev/null
# Every format at 44.1 and 48 kHz, mono and stereo, 16 and 24 bits: 1.5 s
# of 1000 Hz (800 Hz when mono) as WAV (sox) and FLAC (flac), and as Ogg
# Vorbis (oggenc), which stays silent; and broken ones: cut short, a FLAC
# frame that fails its check, a WAV header chunk that claims 4 GB, no bytes.
mkdir -p "$out/formats"
for rate in 44100 48000; do
    for channels in 1 2; do
        for bits in 16 24; do
            name="tone-$rate-${channels}ch-$bits"
            pitch=$((channels == 1 ? 800 : 1000))
            sox -n -r "$rate" -c "$channels" -b "$bits" "$out/formats/$name.wav" synth 1.5 sine "$pitch" vol 0.5
            flac --silent --force -o "$out/formats/$name.flac" "$out/formats/$name.wav" 2>/dev/null
            oggenc --quiet --serial 1 -q 4 -o "$out/formats/$name.ogg" "$out/formats/$name.wav" 2>/dev/null
        done
        # AAC in M4A (ffmpeg's own encoder), from the 16-bit tone: its edit
        # list says where the tone lies after the encoder's delay.
        name="tone-$rate-${channels}ch"
        ffmpeg -nostdin -loglevel error -y -i "$out/formats/$name-16.wav" -c:a aac -b:a 128k "$out/formats/$name.m4a"
    done
done
sox -n -r 44100 -c 2 -e floating-point -b 32 "$out/formats/tone-float32.wav" synth 1.5 sine 1000 vol 0.5
sox -n -r 22050 -c 1 -e unsigned-integer -b 8 "$out/formats/tone-u8.wav" synth 1.5 sine 800 vol 0.5
sox -n -r 44100 -c 6 -b 16 "$out/formats/tone-6ch.wav" synth 1.5 sine 1000 vol 0.5
flac --silent --force -o "$out/formats/tone-6ch.flac" "$out/formats/tone-6ch.wav" 2>/dev/null
cp "$out/formats/tone-44100-2ch-16.flac" "$out/formats/renamed-flac.mp3"
sox -n -r 44100 -c 2 -b 16 "$work/long10s.wav" synth 10 sine 1000 vol 0.5
flac --silent --force -o "$work/long10s.flac" "$work/long10s.wav" 2>/dev/null
for ext in wav flac; do
    size=$(stat -c %s "$work/long10s.$ext")
    head -c $((size / 2)) "$work/long10s.$ext" > "$out/formats/truncated.$ext"
    : > "$out/formats/empty.$ext"
done
size=$(stat -c %s "$work/long10s.flac")
cp "$work/long10s.flac" "$out/formats/bad-crc.flac"
printf '\x5a' | dd of="$out/formats/bad-crc.flac" bs=1 seek=$((size / 3)) conv=notrunc status=none
{ printf 'RIFF\377\377\377\377WAVEJUNK\377\377\377\377'; tail -c +13 "$work/long10s.wav"; } > "$out/formats/huge-chunk.wav"
# M4A: a four-minute song; one with a video track only, one with no track at
# all (its type box alone), one cut short before its index (which ffmpeg
# writes last), one cut short inside its sound (index first).
ffmpeg -nostdin -loglevel error -y -i "$work/song4min.wav" -c:a aac -b:a 128k "$out/song4min.m4a"
ffmpeg -nostdin -loglevel error -y -f lavfi -i color=c=black:s=64x64:d=2 -c:v mpeg4 "$out/formats/video-only.m4a"
head -c "$(od -An -tu4 --endian=big -N4 "$out/formats/tone-44100-2ch.m4a" | tr -d " ")" "$out/formats/tone-44100-2ch.m4a" \
    > "$out/formats/no-tracks.m4a"
ffmpeg -nostdin -loglevel error -y -i "$work/long10s.wav" -c:a aac -b:a 128k "$work/long10s.m4a"
ffmpeg -nostdin -loglevel error -y -i "$work/long10s.wav" -c:a aac -b:a 128k -movflags +faststart "$work/long10s-indexed.m4a"
size=$(stat -c %s "$work/long10s.m4a")
head -c $((size / 2)) "$work/long10s.m4a" > "$out/formats/truncated.m4a"
size=$(stat -c %s "$work/long10s-indexed.m4a")
head -c $((size / 2)) "$work/long10s-indexed.m4a" > "$out/formats/truncated-indexed.m4a"
: > "$out/formats/empty.m4a"
touch "$out/.made"
