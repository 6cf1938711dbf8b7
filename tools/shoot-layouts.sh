#!/usr/bin/env bash
# Renders every UI layout of the asset manifest on its own, headless, into one PNG each, and
# joins them into a contact sheet. Usage: tools/shoot-layouts.sh [BUILD_DIR] [OUT_DIR]
set -euo pipefail
build=${1:-build/default}
out=${2:-docs/screenshots/layouts}
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
python3 - "$build/assets/asset_manifest.json" > "$data/layouts.txt" <<'PY'
import json, sys
for name in sorted(json.load(open(sys.argv[1]))["layouts"]):
    print(name)
PY
while read -r layout; do
    file="$out/$(echo "$layout" | tr '/' '_').png"
    "$build/panda-hero" --headless --frames 130 --data-dir "$data" --view "$layout" --screenshot "$file" \
        >/dev/null 2>&1 || echo "failed: $layout"
done < "$data/layouts.txt"
if command -v montage >/dev/null; then
    montage -label '%t' -pointsize 11 -geometry 400x240+4+4 -tile 6x "$out"/*.png "$out/../layouts-contact-sheet.png"
fi
