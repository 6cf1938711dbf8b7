#!/bin/bash
# Re-takes the hero house shots of this folder from the program itself, headless (run from
# anywhere; the build is build/default):
#   - a new slot plays the tutorial and follows the house's guide (the script the program test
#     runs, tests/fixtures/house/tutorial-then-house-guide.txt): the guide's first and fifth steps
#     and the hub with the fight pointer it leaves;
#   - the same slot is then given gear, gold, level 6 and two earned titles straight in the store
#     (sqlite3), and panels.txt opens the house on it and shows each panel.
set -e
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../../.." && pwd)"
bin="${PANDA_BIN:-$root/build/default/panda-hero}"
guide="$root/tests/fixtures/house/tutorial-then-house-guide.txt"
data="$(mktemp -d)"
work="$(mktemp -d)"
trap 'rm -rf "$data" "$work"' EXIT
play() { "$bin" --headless --seed 1 --data-dir "$1" --slot 1 --enter-stage 90000 --script "$2" --screenshot "$3" 2> "$work/stderr.txt" || { cat "$work/stderr.txt"; exit 1; }; }

# The guide's first step (the script up to its first tap in the house), and its fifth.
sed '/^tap-widget bagItem_0/,$d' "$guide" > "$work/step1.txt"
play "$(mktemp -d -p "$work")" "$work/step1.txt" "$here/house-guide-step1.png"
sed '/^tap-widget btn_strongMax/,$d' "$guide" > "$work/step5.txt"
play "$(mktemp -d -p "$work")" "$work/step5.txt" "$here/house-guide-step5.png"
# The whole guide: back on the hub with the fight pointer.
play "$data" "$guide" "$here/hub-fight-pointer.png"

db="$data/panda-hero.db"
sqlite3 "$db" "insert or replace into entries values('Save1_backPack', 3, '42401;32305;23302;21203;13401;14101;11105;12104');
insert or replace into entries values('Save1_money', 1, 200000);
insert or replace into entries values('Save1_playerLV', 1, 6);
insert or replace into entries values('Save1_skillLV', 3, '3;2;1;0;-1;-1');
insert or replace into entries values('Save1_Achievement', 3, '11|4;14|4');
insert or replace into entries values('Save1_PlayerTitleID', 3, '1404');"
cd "$here"
"$bin" --headless --data-dir "$data" --open house --slot 1 --script "$here/panels.txt" 2> "$work/stderr.txt" || { cat "$work/stderr.txt"; exit 1; }
ls "$here"/*.png
