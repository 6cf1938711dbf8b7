#!/bin/bash
# Re-takes the shots of the hub's daily screens from the program itself, headless, by playing
# the same days as the daily scenario test on one fresh data directory (the clock moved between
# runs with --clock): ./shoot.sh (run from anywhere; the build is build/default).
set -e
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
bin="${PANDA_BIN:-$root/build/default/panda-hero}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# play TIME SCRIPT-LINES...: the menu of slot 1 at that local time; "shot NAME" lines take
# $here/NAME.png of the frame then drawn.
play() {
    local clock="$1"
    shift
    local script="$data/script.txt"
    : > "$script"
    for line in "$@"; do
        case "$line" in
        shot\ *) printf 'screenshot %s/%s.png\nwait 1\n' "$here" "${line#shot }" >> "$script" ;;
        *) printf '%s\n' "$line" >> "$script" ;;
        esac
    done
    "$bin" --headless --data-dir "$data" --slot 1 --open menu --clock "$clock" --seed 7 --script "$script" \
        2> "$data/stderr.txt" || { cat "$data/stderr.txt"; echo "the run at $clock failed"; exit 1; }
}
# set NAME VALUE: an integer entry of slot 1, as a save from playing on would hold it.
set_entry() {
    python3 - "$data/panda-hero.db" "Save1_$1" "$2" <<'PY'
import sqlite3, sys
c = sqlite3.connect(sys.argv[1])
c.execute("insert or replace into entries values(?, 1, ?)", (sys.argv[2], int(sys.argv[3])))
c.commit()
PY
}

play "2027-01-02 13:00" "wait 40" "shot daily-award-day1" "tap-widget chkBtn" "wait 24" "shot daily-effect-day1" "wait 200"
set_entry NewHandGuideStep 4
play "2027-01-02 14:00" "wait 40" "tap-widget task_box" "wait 20" "shot task-panel-below-level" "tap-widget closeBtn" "wait 10"
set_entry playerLV 60
play "2027-01-03 13:00" "wait 40" "tap-widget chkBtn" "wait 200" "shot menu-gift-and-task-mark" \
    "tap-widget login_gift" "wait 20" "shot login-gift" "tap-widget chkBtn" "wait 10" \
    "tap-widget task_box" "wait 20" "shot task-panel" "tap-widget chkBtn" "wait 30" "shot task-claimed" "wait 170" \
    "tap-widget achievement" "wait 20" "shot achievements" "tap-widget get_btn14" "wait 30" "shot achievement-claimed" \
    "wait 200" "tap-widget close_btn" "wait 10"
play "2027-01-04 13:00" "wait 40" "shot daily-award-day3" "tap-widget chkBtn" "wait 200" \
    "tap-widget task_box" "wait 10" "tap-widget chkBtn" "wait 190" "tap-widget task_box" "wait 10" "tap-widget chkBtn" "wait 190" \
    "tap-widget task_box" "wait 10" "tap-widget chkBtn" "wait 190" "tap-widget task_box" "wait 10" "tap-widget chkBtn" "wait 190" \
    "tap-widget task_box" "wait 10" "tap-widget chkBtn" "wait 190" \
    "tap-widget shop" "wait 20" "shot store" "tap-widget btn_buy" "wait 10" "tap-widget btn_buy" "wait 20" "shot store-bought" \
    "tap-widget btn_strengthen" "wait 10" "shot store-second-tab" "tap-widget close_btn" "wait 10"
play "2027-01-03 13:00" "wait 40" "shot clock-set-back-no-award"
ls "$here"/*.png
