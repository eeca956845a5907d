#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12 (as root, or
# through sudo). Quiet and quick when everything is there already.
set -euo pipefail
sudo_cmd=""
[ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"

packages=(cmake make g++ clang libclang-rt-14-dev libgtest-dev python3 g++-mingw-w64-i686 wine wine32:i386 xvfb xauth
          imagemagick locales fonts-wqy-microhei fonts-wine lame sox zip procps
          pulseaudio pulseaudio-utils libpulse0:i386 libebur128-dev ffmpeg flac vorbis-tools
          gstreamer1.0-plugins-base:i386 gstreamer1.0-plugins-good:i386 gstreamer1.0-libav:i386)
# The last three: Wine's Media Foundation decodes M4A through GStreamer, which
# needs its MP4 demuxer (good), its AAC decoder (libav) and the rest (base).
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if ! dpkg --print-foreign-architectures | grep -qx i386; then $sudo_cmd dpkg --add-architecture i386; fi
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# Wine reports code page 936 only in a Chinese locale; the tests also run the
# program on a Traditional Chinese (950) and an English (1252) system.
missing_locales=()
for name in zh_CN zh_TW en_US; do
    locale -a 2>/dev/null | grep -qi "^$name\.utf-\?8\$" || missing_locales+=("$name")
done
if [ ${#missing_locales[@]} -gt 0 ]; then
    for name in "${missing_locales[@]}"; do
        $sudo_cmd sed -i "s/^# *$name.UTF-8 UTF-8/$name.UTF-8 UTF-8/" /etc/locale.gen
        grep -q "^$name.UTF-8 UTF-8" /etc/locale.gen || echo "$name.UTF-8 UTF-8" | $sudo_cmd tee -a /etc/locale.gen >/dev/null
    done
    $sudo_cmd locale-gen >/dev/null
fi
