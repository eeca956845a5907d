# Sourced: a private Wine in a Chinese (code page 936) locale. Needs BUILD_DIR.
# wine_env_start adds its own Xvfb display with a 1024x768 virtual desktop;
# wine_env_capture_sound sends what Wine plays into a file.
export WINEPREFIX="$BUILD_DIR/wine/prefix"
export LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
export WINEARCH=win32
mkdir -p "$BUILD_DIR/wine"

# Whatever Wine plays lands, as raw samples, in JUKEBOX_SOUND_FILE: appended
# through a pipe, since every opening of the device would start a plain file
# afresh. Two more output devices, "Out: cable" and "Out: headset" (a virtual
# audio cable and a headset), land in JUKEBOX_CABLE_FILE and JUKEBOX_HEADSET_FILE.
wine_env_capture_sound() {
    export HOME="$BUILD_DIR/wine/home"
    mkdir -p "$HOME"
    export JUKEBOX_SOUND_FILE="$BUILD_DIR/wine/sound.raw"
    export JUKEBOX_CABLE_FILE="$BUILD_DIR/wine/cable.raw"
    export JUKEBOX_HEADSET_FILE="$BUILD_DIR/wine/headset.raw"
    : > "$JUKEBOX_SOUND_FILE"
    : > "$JUKEBOX_CABLE_FILE"
    : > "$JUKEBOX_HEADSET_FILE"
    cat > "$HOME/.asoundrc" <<ASOUND
pcm.!default { type file slave.pcm "null" file "| cat >> '$JUKEBOX_SOUND_FILE'" format "raw" }
pcm.cable { type file slave.pcm "null" file "| cat >> '$JUKEBOX_CABLE_FILE'" format "raw" }
pcm.headset { type file slave.pcm "null" file "| cat >> '$JUKEBOX_HEADSET_FILE'" format "raw" }
ASOUND
}

wine_env_start() {
    local displayfile
    displayfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    for _ in $(seq 100); do [ -s "$displayfile" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$displayfile")"
    rm -f "$displayfile"
    wine_env_prepare
}

# Makes the prefix once: a virtual desktop, the extra output devices, and the
# Marlett font, which Wine does not load from its own font folder here, so
# that title-bar buttons show their glyphs instead of "0 1 r".
wine_env_prepare() {
    if [ ! -f "$WINEPREFIX/.jukebox-ready" ]; then
        wineboot -i >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.jukebox-ready"
    fi
    if [ ! -f "$WINEPREFIX/.jukebox-devices" ]; then
        wine reg add 'HKCU\Software\Wine\Drivers\winealsa.drv' /v ALSAOutputDevices /t REG_MULTI_SZ \
            /d 'cable\0headset' /f >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.jukebox-devices"
    fi
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    if [ ! -f "$fonts/marlett.ttf" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
        cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
    fi
}

wine_env_stop() {
    wineserver -k >/dev/null 2>&1 || true
    kill "$XVFB_PID" >/dev/null 2>&1 || true
}
