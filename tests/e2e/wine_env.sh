# Sourced: a private Wine in a Chinese (code page 936) locale, or the one
# JUKEBOX_WINE_LANG names (zh_TW.UTF-8: code page 950, en_US.UTF-8: 1252);
# Wine takes the system's code page from it as each process starts, so one
# prefix serves them all. Needs BUILD_DIR.
# wine_env_start adds its own Xvfb display with a 1024x768 virtual desktop;
# wine_env_capture_sound starts a sound system whose sinks are recorded to files.
export WINEPREFIX="$BUILD_DIR/wine/prefix"
export LANG=${JUKEBOX_WINE_LANG:-zh_CN.UTF-8} LC_ALL=${JUKEBOX_WINE_LANG:-zh_CN.UTF-8}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
export WINEARCH=win32
mkdir -p "$BUILD_DIR/wine"

# The tests' own sound system: a PulseAudio server with null sinks, each of
# which plays in real time like a sound card, whose buffer, once filled, is
# played as it is (no rewinds, as on Windows). Wine plays through it
# (winepulse) and lists each sink by its description. What each sink plays is
# recorded from its monitor, as raw samples (16 bits, two channels, 44.1 kHz)
# that grow with the clock, into JUKEBOX_SOUND_FILE (the default sink,
# "Speakers"), JUKEBOX_HEADSET_FILE ("Headset") and JUKEBOX_CABLE_FILE (a
# virtual cable whose name is longer than waveOut's 31 characters) and
# JUKEBOX_MIC_FILE ("Microphone": Wine hears its monitor, "Monitor of
# Microphone", as a microphone, which wine_env_sound feed fills with a tone).
# wine_env_sound plug|unplug SINK and wine_env_sound default SINK change it
# while programs run.
declare -A WINE_ENV_SINKS=([speakers]="Speakers" [headset]="Headset"
                           [cable]="CABLE Input (VB-Audio Virtual Cable)" [mic]="Microphone")
wine_env_capture_sound() {
    export HOME="$BUILD_DIR/wine/home"
    mkdir -p "$HOME"
    local pulse="$BUILD_DIR/wine/pulse"
    WINE_ENV_PULSE="$pulse" wine_env_stop_sound  # what an interrupted run left behind
    rm -rf "$pulse"
    mkdir -p "$pulse/runtime"
    chmod 700 "$pulse/runtime"
    export XDG_RUNTIME_DIR="$pulse/runtime" PULSE_SERVER="unix:$pulse/native" WINE_ENV_PULSE="$pulse"
    export JUKEBOX_SOUND_FILE="$BUILD_DIR/wine/speakers.raw"
    export JUKEBOX_HEADSET_FILE="$BUILD_DIR/wine/headset.raw"
    export JUKEBOX_CABLE_FILE="$BUILD_DIR/wine/cable.raw"
    export JUKEBOX_MIC_FILE="$BUILD_DIR/wine/mic.raw"
    rm -f "$HOME/.asoundrc"
    echo "load-module module-native-protocol-unix socket=$pulse/native auth-anonymous=1" > "$pulse/server.pa"
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --disable-shm=yes \
        -F "$pulse/server.pa" --log-target=file:"$pulse/log" >/dev/null 2>&1 &
    echo $! > "$pulse/server.pid"
    for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    local sink
    for sink in speakers headset cable mic; do
        rm -f "$BUILD_DIR/wine/$sink.raw"
        wine_env_sound plug "$sink"
    done
    wine_env_sound default speakers
}

# plug SINK: the sink comes (back) and its recording goes on; unplug SINK: it
# goes, with the streams on it; default SINK: the server's default; feed SINK
# HERTZ SECONDS: a tone played into it, as a voice into a microphone.
wine_env_sound() {
    local what=$1 sink=$2 pulse=$WINE_ENV_PULSE
    case "$what" in
    plug)
        [ -f "$pulse/$sink.module" ] && return 0
        pactl load-module module-null-sink sink_name="$sink" rate=44100 format=s16le channels=2 norewinds=1 \
            "sink_properties=\"device.description='${WINE_ENV_SINKS[$sink]}'\"" > "$pulse/$sink.module"
        parec -d "$sink.monitor" --raw --format=s16le --rate=44100 --channels=2 \
            --latency-msec="${JUKEBOX_RECORDER_LATENCY:-10}" \
            >> "$BUILD_DIR/wine/$sink.raw" 2>/dev/null &
        echo $! > "$pulse/$sink.recorder"
        ;;
    unplug)
        [ -f "$pulse/$sink.module" ] || return 0
        pactl unload-module "$(cat "$pulse/$sink.module")"
        kill "$(cat "$pulse/$sink.recorder")" 2>/dev/null || true
        rm -f "$pulse/$sink.module" "$pulse/$sink.recorder"
        ;;
    default) pactl set-default-sink "$sink" ;;
    feed)  # in place of a tone still being fed
        [ -f "$pulse/feed-$sink.recorder" ] && kill "$(cat "$pulse/feed-$sink.recorder")" 2>/dev/null
        sox -n -t raw -r 44100 -c 2 -b 16 -e signed-integer - synth "$4" sine "$3" vol 0.3 2>/dev/null |
            pacat -d "$sink" --raw --format=s16le --rate=44100 --channels=2 --latency-msec=10 2>/dev/null &
        echo $! > "$pulse/feed-$sink.recorder"
        ;;
    esac
}

# Ends the server and the recorders, and waits (at most 5 s) until they have
# gone, so that their folder can be removed.
wine_env_stop_sound() {
    local process pids=()
    for process in "$WINE_ENV_PULSE"/*.recorder "$WINE_ENV_PULSE/server.pid"; do
        if [ -e "$process" ]; then pids+=("$(cat "$process")"); fi
    done
    [ ${#pids[@]} -gt 0 ] || return 0
    kill "${pids[@]}" 2>/dev/null || true
    for _ in $(seq 50); do
        kill -0 "${pids[@]}" 2>/dev/null || return 0
        sleep 0.1
    done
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

# Makes the prefix once: a virtual desktop and the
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
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    if [ ! -f "$fonts/marlett.ttf" ] && [ -f /usr/share/wine/fonts/marlett.ttf ]; then
        cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
    fi
}

wine_env_stop() {
    wineserver -k >/dev/null 2>&1 || true
    if [ -n "${WINE_ENV_PULSE:-}" ]; then wine_env_stop_sound; fi
    kill "$XVFB_PID" >/dev/null 2>&1 || true
}
