#!/bin/bash
# Windowed CPU use at rest, under Xvfb: the tutorial's opening dialogue waiting for a tap, and
# the pause menu of stage 1-1. Prints the share of one core the program used over 10 s of each.
#     tools/idle-cpu.sh [path/to/panda-hero]
set -e
bin="${1:-$(dirname "$0")/../build/default/panda-hero}"
tick=$(getconf CLK_TCK)
measure() { # name, script text, flags...
    local name="$1" script="$2"
    shift 2
    local data
    data="$(mktemp -d)"
    printf '%s' "$script" > "$data/s.txt"
    xvfb-run -a -s "-screen 0 1280x800x24" "$bin" --no-audio --data-dir "$data" "$@" \
        --script "$data/s.txt" 2>/dev/null &
    local runner=$!
    local pid=""
    for _ in $(seq 50); do
        for p in $(pgrep -x panda-hero || true); do
            { tr '\0' ' ' < "/proc/$p/cmdline"; } 2>/dev/null | grep -q -- "--data-dir $data" && pid=$p
        done
        [ -n "$pid" ] && break
        sleep 0.2
    done
    [ -n "$pid" ] || { echo "$name: the program did not start"; return; }
    sleep 8 # the launch, the loading scene and the way to the resting screen
    local a b
    a=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep 10
    b=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    kill "$pid" 2>/dev/null || true
    wait "$runner" 2>/dev/null || true
    rm -rf "$data"
    echo "$name: $(( (b - a) * 100 / (tick * 10) ))% of a core"
}
# The script's last line waits long past the measurement; the program is ended after it.
measure "dialogue waiting" $'wait 5000\n' --slot 1 --enter-stage 90000
measure "pause menu" $'wait 150\ntap 600 250\nwait 30\ntap 600 250\nwait 30\ntap 600 250\nwait 30\ntap 600 250\nwait 30\ntap 600 250\nwait 30\ntap 600 250\nwait 30\ntap 600 250\nwait 30\ntap 600 250\nwait 200\ntap-widget pauseBtn\nwait 5000\n' --slot 1 --enter-stage 10100
# Not at rest, for comparison: the field of stage 1-1 running (every frame drawn).
measure "battle running" $'wait 150\ntap 600 250\nwait 30\ntap 600 250\nwait 30\ntap 600 250\nwait 30\ntap 600 250\nwait 30\ntap 600 250\nwait 30\ntap 600 250\nwait 30\ntap 600 250\nwait 30\ntap 600 250\nwait 5000\n' --slot 1 --enter-stage 10100
