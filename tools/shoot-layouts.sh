#!/usr/bin/env bash
# Renders every UI layout of the asset manifest on its own, headless, into one PNG each, and
# joins them into a contact sheet (needs ImageMagick's montage).
# Usage: tools/shoot-layouts.sh [BUILD_DIR] [OUT_DIR] [SHEET]
set -euo pipefail
build=${1:-build/default}
out=${2:-build/layout-shots}
sheet=${3:-docs/screenshots/layouts-contact-sheet.png}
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
    font=$(fc-match -f '%{file}' 'sans:lang=zh-cn' 2>/dev/null || true)
    montage ${font:+-font "$font"} -label '%t' -pointsize 10 -geometry 240x144+3+3 -tile 9x "$out"/*.png "$sheet"
fi
