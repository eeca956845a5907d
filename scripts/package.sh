#!/usr/bin/env bash
# Builds the release package: dist/hotkey-jukebox.zip with player.exe, a short
# Chinese usage text and an example pz.ini holding one pack.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
stage="$root/dist/hotkey-jukebox"
rm -rf "$root/dist"
mkdir -p "$stage"
cp "$root/build/win32/player.exe" "$stage/"
# Texts in code page 936 with Windows line ends, as the program and Notepad read them.
iconv -f UTF-8 -t CP936 "$root/packaging/README-zh.txt" | sed 's/$/\r/' > "$stage/README-zh.txt"
iconv -f UTF-8 -t CP936 "$root/packaging/pz.ini" | sed 's/$/\r/' > "$stage/pz.ini"
(cd "$root/dist" && zip -q -r hotkey-jukebox.zip hotkey-jukebox)
echo "$root/dist/hotkey-jukebox.zip: $(stat -c %s "$root/dist/hotkey-jukebox.zip") bytes, player.exe $(stat -c %s "$stage/player.exe") bytes"
