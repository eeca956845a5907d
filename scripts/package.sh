#!/usr/bin/env bash
# Builds the release package: dist/hotkey-jukebox-VERSION.zip with player.exe, a
# short Chinese usage text, the changelog and an example pz.ini holding one
# pack. The version is the one the top CMakeLists.txt gives the project, as
# the exe's version resource does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/win32/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in build/win32/CMakeCache.txt" >&2; exit 1; }
name="hotkey-jukebox-$version"
stage="$root/dist/$name"
rm -rf "$root/dist"
mkdir -p "$stage"
cp "$root/build/win32/player.exe" "$stage/"
# Texts in code page 936 with Windows line ends, as the program and Notepad read them.
iconv -f UTF-8 -t CP936 "$root/packaging/README-zh.txt" | sed 's/$/\r/' > "$stage/README-zh.txt"
iconv -f UTF-8 -t CP936 "$root/packaging/pz.ini" | sed 's/$/\r/' > "$stage/pz.ini"
iconv -f UTF-8 -t CP936 "$root/CHANGELOG.md" | sed 's/$/\r/' > "$stage/CHANGELOG.txt"
(cd "$root/dist" && zip -q -r "$name.zip" "$name")
echo "$root/dist/$name.zip: $(stat -c %s "$root/dist/$name.zip") bytes, player.exe $(stat -c %s "$stage/player.exe") bytes"
