#!/usr/bin/env python3
"""Writes every UI layout, skeleton and texture atlas the game reads into assets/.

    python3 tools/layoutgen/layoutgen.py [--out DIR] [--refresh-parts ASSETGEN_OUTPUT] [--list]

--out DIR         write there instead of the repository's assets/ folder (the tests compare a
                  fresh run with the checked-in files)
--refresh-parts   reread the fighter part manifests of a tools/assetgen output folder
                  (build/<preset>/assets) into parts.json before generating
--list            print the files that would be written

The output depends on nothing but these scripts and parts.json, so two runs give identical files.
Before writing, every layout and armature is checked against manifest.py (the names the game
looks up); a missing name stops the run with a message.
"""

import argparse
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import armatures  # noqa: E402
import battle  # noqa: E402
import effects  # noqa: E402
import hub  # noqa: E402
import manifest  # noqa: E402
import overlays  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))


def all_layouts():
    out = {}
    for mod in (battle, effects, overlays, hub):
        for name, data in mod.layouts().items():
            if name in out:
                raise SystemExit("layout %s made twice" % name)
            out[name] = data
    return out


_FLAT = re.compile(r"\[\s*(-?[0-9.]+(?:,\s*-?[0-9.]+)*)\s*\]")


def layout_text(data):
    """Indented JSON with the short number lists (points, sizes, colours) kept on one line."""
    text = json.dumps(data, ensure_ascii=False, indent=1)
    return _FLAT.sub(lambda m: "[" + ", ".join(p.strip() for p in m.group(1).split(",")) + "]", text) + "\n"


def referenced_pictures(layouts, arm_files):
    """Every picture and font file the layouts and atlases name, for an asset check to look for."""
    found = set()

    def walk(n):
        for k in ("picture", "backgroundPicture", "bar", "progress", "fontFile"):
            if isinstance(n.get(k), str) and n[k]:
                found.add(n[k])
        for k in ("pictures", "ball"):
            if isinstance(n.get(k), dict):
                found.update(v for v in n[k].values() if v)
        for c in n.get("children", []):
            walk(c)

    for data in layouts.values():
        walk(data["root"])
        for t in data.get("timeline", {}).get("tracks", []):
            if t["property"] == "picture":
                found.update(k["value"] for k in t["keyframes"])
    for path, text in arm_files.items():
        m = re.search(r'<atlas picture="([^"]+)"', text)
        if m:
            found.add(os.path.dirname(path) + "/" + m.group(1))
    return sorted(found)


def build_files():
    files = {}
    layouts = all_layouts()
    problems = manifest.check_layouts(layouts)
    arm_files = armatures.build()
    problems += manifest.check_armatures(arm_files)
    if problems:
        raise SystemExit("layoutgen: the generated files miss what the game looks up:\n  " + "\n  ".join(problems))
    for name, data in sorted(layouts.items()):
        files[name + ".json"] = layout_text(data)
    files.update(arm_files)
    files.update(effects.particles())
    checklist = manifest.checklist()
    checklist["pictures"] = referenced_pictures(layouts, arm_files)
    # Pictures these files name that the picture generator is asked for (docs/asset-manifest.md).
    checklist["requested"] = sorted(manifest.REQUESTED_PICTURES)
    files["asset_manifest.json"] = json.dumps(checklist, ensure_ascii=False, indent=1) + "\n"
    return files


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--out", default=os.path.join(REPO, "assets"))
    ap.add_argument("--refresh-parts")
    ap.add_argument("--list", action="store_true")
    args = ap.parse_args(argv)
    if args.refresh_parts:
        armatures.refresh_parts(args.refresh_parts)
    files = build_files()
    if args.list:
        for path in sorted(files):
            print(path)
        return 0
    for path, text in sorted(files.items()):
        full = os.path.join(args.out, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
    print("layoutgen: %d files written to %s" % (len(files), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
