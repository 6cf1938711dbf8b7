#!/bin/sh
# Screenshots of the front end, made by the program itself (headless): the start screen with
# no save and with a save, the help and about panels, the hub, the stage selection with stars,
# the raid selection and a raid's panel, the combat panel and the focus frame.
# Run from the repository root after `make build`: sh docs/screenshots/frontend/shoot.sh
set -e
bin=./build/default/panda-hero
out=docs/screenshots/frontend
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A fresh start: the start screen, then its single new-game button; help and about.
cat > "$tmp/start.txt" <<END
wait 5
screenshot $out/start.png
wait 1
tap-widget help_btn
wait 3
screenshot $out/help.png
wait 1
tap-widget Close_btn
wait 2
tap-widget about_btn
wait 3
screenshot $out/about.png
wait 1
tap-widget Close_btn
wait 2
tap-widget startBtn
wait 3
screenshot $out/start-no-saves.png
wait 1
END
$bin --headless --data-dir "$tmp/fresh" --script "$tmp/start.txt"

# A save with progress: slot 1 won the first two chapters with stars and opened the first two
# raids; slot 2 stays empty.
mkdir -p "$tmp/played"
$bin --headless --data-dir "$tmp/played" --open menu --slot 1 --frames 2
sqlite3 "$tmp/played/panda-hero.db" <<END
UPDATE entries SET value = '90000|5;10100|3;10200|5;10300|2;10400|4;10500|1;10600|3;20100|2;20200|3;20300|5;20400|1;20500|2;20600|4' WHERE key = 'Save1_stageInfo';
UPDATE entries SET value = 2 WHERE key = 'Save1_raidFuben';
UPDATE entries SET value = '60100|3;60200|2' WHERE key = 'Save1_raidStageInfo_1';
UPDATE entries SET value = '3;1;3' WHERE key = 'Save1_raidFubenTodayCount';
INSERT OR REPLACE INTO entries (key, type, value) VALUES ('Save1_NewHandGuideStep', 1, 4);
INSERT OR REPLACE INTO entries (key, type, value) VALUES ('Save1_FB_Stage', 3, '1');
END
cat > "$tmp/slots.txt" <<END
wait 5
tap-widget startBtn
wait 3
screenshot $out/start-slots.png
wait 1
END
$bin --headless --data-dir "$tmp/played" --script "$tmp/slots.txt"
$bin --headless --data-dir "$tmp/played" --open menu --slot 1 --frames 40 --screenshot $out/hub.png
cat > "$tmp/stages.txt" <<END
wait 5
screenshot $out/stages.png
wait 1
tap-widget left_btn
wait 30
screenshot $out/stages-stars.png
wait 1
tap-widget battle_btn
wait 20
screenshot $out/combat-panel.png
wait 1
tap-widget replayeBtn
wait 2
key Down
wait 2
key Left
wait 2
screenshot $out/focus-frame.png
wait 1
END
$bin --headless --data-dir "$tmp/played" --open stages --slot 1 --script "$tmp/stages.txt"
cat > "$tmp/raids.txt" <<END
wait 5
screenshot $out/raids.png
wait 1
tap-widget col_spec_in0
wait 5
screenshot $out/raid-panel.png
wait 1
END
$bin --headless --data-dir "$tmp/played" --open raids --slot 1 --script "$tmp/raids.txt"
