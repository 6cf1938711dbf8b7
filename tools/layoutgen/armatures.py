"""Skeletons and texture atlases of every fighter and effect (docs/formats.md, "Skeletons and atlases").

The fighters are rigged from the part pictures of tools/assetgen (their sizes and joints are in
parts.json, refreshed with --refresh-parts): a root bone between the feet, the body on it, head,
arms, tail and shield on the body, the legs on the root. Animations are sequences of poses (bone
offsets from the standing pose), so every armature that shares a bone moves it the same way: the
hero's weapon layers carry copies of its body and front-arm bones and swing exactly with the paw.
Angles are degrees clockwise; a figure faces right, so a negative turn swings a hanging arm
forward.
"""

import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
FPS = 24

MONSTERS = ["01sloth", "01rabbit", "02jellyfish", "02crab", "03bat", "03scorpion", "04mushroom", "04tree",
            "05cat", "05zombie"]
BOSSES = ["01bosslion", "01bosssheep", "02bossturtle", "02bosssnake", "03bosspangolin", "03bosssixfish",
          "04bossbear", "04bosseagle", "05bossbigface", "05bossgirl"]
TRAPS = ["trap01", "trap02", "trap03", "trap04", "trap05"]

# Hits of each boss move (events of act02 and act03) and the effect shown in front of it.
BOSS_MOVES = {
    "01bosslion": ((3, "other_effect/soundwave"), (5, "other_effect/claw")),
    "01bosssheep": ((1, "other_effect/thorns"), (1, "other_effect/heal")),
    "02bosssnake": ((1, "other_effect/lightning_ball"), (4, "other_effect/thunder")),
    "02bossturtle": ((1, "other_effect/rock"), (2, "other_effect/rock")),
    "03bosspangolin": ((1, None), (1, "other_effect/shield")),
    "03bosssixfish": ((3, "other_effect/fireball"), (1, "other_effect/shield")),
    "04bosseagle": ((3, "other_effect/tornado"), (4, "other_effect/tornado")),
    "04bossbear": ((2, "other_effect/claw"), (1, "other_effect/shield")),
    "05bossbigface": ((1, "other_effect/rock"), (1, "other_effect/shield")),
    "05bossgirl": ((4, "other_effect/rock"), (3, "other_effect/beam")),
}

HERO_EVENTS = {
    "act01": [(5, "attack1_1")],
    "act02": [(5, "attack2_1")],
    "act03": [(5, "attack3_1"), (11, "attack3_2")],
    "act04": [(f, "attack4_%d" % (i + 1)) for i, f in enumerate([6, 11, 16, 21, 26, 32])],
    "act05": [(6, "attack5_1"), (14, "attack5_2"), (22, "attack5_3")],
    "act06": [(10, "attack6_1"), (18, "attack6_2"), (28, "attack6_3")],
    "act07": [(f, "attack7_%d" % (i + 1)) for i, f in enumerate([6, 12, 18, 24, 32])],
}
HERO_ANIMS = ["stand", "walk", "hit", "death", "act01", "act02", "act03", "act04", "act05", "act06", "act07"]


def load_parts():
    with open(os.path.join(HERE, "parts.json"), encoding="utf-8") as f:
        return json.load(f)


def refresh_parts(assets_dir):
    """Rereads the part manifests of a tools/assetgen output folder into parts.json."""
    base = os.path.join(assets_dir, "armatures")
    out = {}
    for root, _dirs, files in os.walk(base):
        if "manifest.json" in files:
            with open(os.path.join(root, "manifest.json"), encoding="utf-8") as f:
                d = json.load(f)
            key = os.path.relpath(root, base).replace(os.sep, "/")
            out[key] = [{k: p[k] for k in ("name", "width", "height", "anchorX", "anchorY", "x", "y", "z")}
                        for p in d["parts"]]
    with open(os.path.join(HERE, "parts.json"), "w", encoding="utf-8") as f:
        json.dump(out, f, indent=1, sort_keys=True)
        f.write("\n")


# ---------------------------------------------------------------- poses --------------------------

def P(**bones):
    """A pose: bone -> dict of offsets (x, y, r = rotation, sx, sy)."""
    return bones


NEUTRAL = P()
BREATHE = P(body=dict(y=1.5, sy=1.02), head=dict(r=2), arm_front=dict(r=-4), arm_back=dict(r=4), tail=dict(r=6))
WALK_A = P(root=dict(y=2), leg_front=dict(r=-26), leg_back=dict(r=24), arm_front=dict(r=22),
           arm_back=dict(r=-22), head=dict(r=2), tail=dict(r=-8))
WALK_B = P(root=dict(y=0), leg_front=dict(r=24), leg_back=dict(r=-26), arm_front=dict(r=-22),
           arm_back=dict(r=22), head=dict(r=-2), tail=dict(r=8))
HIT = P(root=dict(x=-8), body=dict(r=-12), head=dict(r=-14), arm_front=dict(r=35), arm_back=dict(r=35))
DEATH_1 = P(root=dict(x=-10, y=6), body=dict(r=-30), head=dict(r=-20), arm_front=dict(r=60), arm_back=dict(r=60))
DEATH_2 = P(root=dict(x=-26, y=-8), body=dict(r=-82), head=dict(r=-25), arm_front=dict(r=100), arm_back=dict(r=90),
            leg_front=dict(r=-40), leg_back=dict(r=-20))
WINDUP = P(root=dict(x=-3), body=dict(r=-8), head=dict(r=-4), arm_front=dict(r=135), arm_back=dict(r=-20),
           tail=dict(r=10))
STRIKE = P(root=dict(x=8), body=dict(r=12), head=dict(r=6), arm_front=dict(r=-95), arm_back=dict(r=30),
           leg_front=dict(r=-12), leg_back=dict(r=10), tail=dict(r=-10))
FOLLOW = P(root=dict(x=6), body=dict(r=8), arm_front=dict(r=-70), arm_back=dict(r=20))
LOW = P(root=dict(y=-3), body=dict(r=6), arm_front=dict(r=40), leg_front=dict(r=-10), leg_back=dict(r=10))
UPPER = P(root=dict(x=5, y=8), body=dict(r=-6), head=dict(r=-8), arm_front=dict(r=-165), arm_back=dict(r=20))
JUMP = P(root=dict(y=34), body=dict(r=-10), arm_front=dict(r=170), arm_back=dict(r=-30), leg_front=dict(r=-30),
         leg_back=dict(r=20))
SLAM = P(root=dict(x=6, y=-2), body=dict(r=22), head=dict(r=10), arm_front=dict(r=-60), arm_back=dict(r=40),
         leg_front=dict(r=-20), leg_back=dict(r=25))
CROUCH = P(root=dict(y=-6), body=dict(r=18, sy=0.94), arm_front=dict(r=60), leg_front=dict(r=-20), leg_back=dict(r=20))
DASH = P(root=dict(x=12), body=dict(r=30), head=dict(r=10), arm_front=dict(r=-110), arm_back=dict(r=50),
         leg_front=dict(r=-40), leg_back=dict(r=40))
SPIN = P(body=dict(r=-14), arm_front=dict(r=-200), arm_back=dict(r=-160))
TRAP_UP = P(body=dict(sy=1.3, sx=0.9), head=dict(y=10, sy=1.4))
TRAP_DOWN = P(body=dict(sy=0.85, sx=1.08), head=dict(sy=0.8))


def seq(*frames):
    return list(frames)


def strikes(duration, event_frames, windup=WINDUP, hit=STRIKE):
    """Keys for a move that lands a blow on every event frame."""
    keys = [(0, NEUTRAL)]
    prev = 0
    for f in event_frames:
        w = max(prev + 1, f - 3)
        keys.append((w, windup))
        keys.append((f, hit))
        prev = f
    end = max(prev + 2, duration - 3)
    keys.append((min(end, duration - 1), FOLLOW))
    keys.append((duration, NEUTRAL))
    return dedupe(keys)


def dedupe(keys):
    out = {}
    for f, p in keys:
        out[f] = p
    return sorted(out.items())


# An animation: (duration, loop, [(frame, pose)], [(frame, event)], {slot: [(frame, opacity)]}).
def common_anims():
    return {
        "stand": (24, 0, [(0, NEUTRAL), (12, BREATHE), (24, NEUTRAL)], [], {}),
        "walk": (16, 0, [(0, WALK_A), (8, WALK_B), (16, WALK_A)], [], {}),
        "hit": (8, 1, [(0, NEUTRAL), (2, HIT), (8, NEUTRAL)], [], {}),
        "death": (20, 1, [(0, NEUTRAL), (6, DEATH_1), (14, DEATH_2), (20, DEATH_2)], [], {}),
    }


def hero_anims():
    a = common_anims()
    ev = HERO_EVENTS
    a["act01"] = (12, 1, strikes(12, [5]), ev["act01"], {})
    a["act02"] = (12, 1, dedupe([(0, NEUTRAL), (3, LOW), (5, UPPER), (9, FOLLOW), (12, NEUTRAL)]), ev["act02"], {})
    a["act03"] = (18, 1, dedupe([(0, NEUTRAL), (3, WINDUP), (5, STRIKE), (8, JUMP), (11, SLAM), (15, FOLLOW),
                                 (18, NEUTRAL)]), ev["act03"], {})
    a["act04"] = (40, 1, strikes(40, [f for f, _ in ev["act04"]], windup=SPIN), ev["act04"], {})
    a["act05"] = (30, 1, dedupe([(0, NEUTRAL), (4, CROUCH), (6, DASH), (11, WINDUP), (14, STRIKE), (19, WINDUP),
                                 (22, UPPER), (26, FOLLOW), (30, NEUTRAL)]), ev["act05"], {})
    a["act06"] = (36, 1, dedupe([(0, NEUTRAL), (6, CROUCH), (10, JUMP), (14, WINDUP), (18, SLAM), (24, JUMP),
                                 (28, SLAM), (32, FOLLOW), (36, NEUTRAL)]), ev["act06"], {})
    a["act07"] = (40, 1, strikes(40, [f for f, _ in ev["act07"]], windup=JUMP, hit=SLAM), ev["act07"], {})
    return a


def spread(n, first=8, last=24):
    if n == 1:
        return [(first + last) // 2]
    return [round(first + i * (last - first) / (n - 1)) for i in range(n)]


# How each boss moves in its two skills: (act02 style, act03 style).
BOSS_STYLES = {
    "01bosslion": ("roar", "strike"), "01bosssheep": ("cast", "heal"), "02bosssnake": ("cast", "cast"),
    "02bossturtle": ("slam", "slam"), "03bosspangolin": ("spin", "guard"), "03bosssixfish": ("cast", "guard"),
    "04bosseagle": ("flap", "flap"), "04bossbear": ("strike", "roar"), "05bossbigface": ("bash", "guard"),
    "05bossgirl": ("cast", "roar"),
}
CAST_UP = P(body=dict(r=-8), head=dict(r=-6), arm_front=dict(r=-150), arm_back=dict(r=-140))
CAST_OUT = P(root=dict(x=4), body=dict(r=10), head=dict(r=4), arm_front=dict(r=-95), arm_back=dict(r=-85))
HEAL_UP = P(root=dict(y=4), body=dict(r=-6), head=dict(r=-12), arm_front=dict(r=-170), arm_back=dict(r=-165))
GUARD = P(root=dict(y=-3), body=dict(r=4, sy=0.96), arm_front=dict(r=-60), arm_back=dict(r=-60), head=dict(r=6))
ROAR_IN = P(root=dict(x=-3), body=dict(r=-8), head=dict(r=-14), arm_front=dict(r=30), arm_back=dict(r=30))
ROAR_OUT = P(root=dict(x=6), body=dict(r=10), head=dict(r=14, sx=1.12, sy=1.12), arm_front=dict(r=-40),
             arm_back=dict(r=-30), tail=dict(r=-20))
FLAP_UP = P(root=dict(y=16), arm_front=dict(r=-150), arm_back=dict(r=-140), leg_front=dict(r=-15),
            leg_back=dict(r=10))
FLAP_DOWN = P(root=dict(y=8, x=4), body=dict(r=8), arm_front=dict(r=-20), arm_back=dict(r=-10))
BASH = P(root=dict(x=14), body=dict(r=20), head=dict(r=8), arm_front=dict(r=-80), shield=dict(x=10, r=-10),
         leg_front=dict(r=-30), leg_back=dict(r=30))
STYLE_POSES = {"strike": (WINDUP, STRIKE), "slam": (JUMP, SLAM), "cast": (CAST_UP, CAST_OUT),
               "heal": (GUARD, HEAL_UP), "guard": (NEUTRAL, GUARD), "roar": (ROAR_IN, ROAR_OUT),
               "flap": (FLAP_UP, FLAP_DOWN), "bash": (CROUCH, BASH)}


def spin(duration, frames):
    """The pangolin rolls up and turns over and over while it sprints."""
    keys = [(0, NEUTRAL), (4, CROUCH)]
    turns = 0
    for f in range(6, duration - 4, 4):
        turns += 1
        keys.append((f, P(root=dict(y=-10), body=dict(r=180 * turns, sx=0.9, sy=0.9), head=dict(r=40),
                          arm_front=dict(r=-120), arm_back=dict(r=-120), tail=dict(r=60))))
    # End upright on a whole number of turns, so the next animation starts where this one ends.
    keys.append((duration, P(body=dict(r=360 * ((turns + 2) // 2)))))
    return dedupe(keys)


# Fighters that fly or float bob in the air instead of stepping.
HOVERING = ("02jellyfish", "03bat", "04bosseagle")


def hover(anims):
    """Stand and walk as a bob in the air; the legs dangle."""
    up = P(root=dict(y=14), leg_front=dict(r=10), leg_back=dict(r=-10), arm_front=dict(r=-20), arm_back=dict(r=-20))
    down = P(root=dict(y=4), leg_front=dict(r=-6), leg_back=dict(r=6), arm_front=dict(r=10), arm_back=dict(r=10))
    anims["stand"] = (24, 0, [(0, down), (12, up), (24, down)], [], {})
    anims["walk"] = (16, 0, [(0, down), (8, up), (16, down)], [], {})
    return anims


# How the ordinary monsters and the bosses deliver their plain blow (act01).
BLOW_STYLES = {"01sloth": "slam", "02jellyfish": "cast", "03bat": "flap", "03scorpion": "sting", "04mushroom": "slam",
               "05zombie": "cast", "02bosssnake": "cast", "04bosseagle": "flap", "05bossbigface": "bash",
               "03bosspangolin": "bash"}
STING = (P(tail=dict(r=40), body=dict(r=-6)), P(root=dict(x=6), tail=dict(r=-70), body=dict(r=10), head=dict(r=6)))


def monster_anims(boss=None, name=None):
    a = common_anims()
    if name in HOVERING:
        hover(a)
    style = BLOW_STYLES.get(name, "strike")
    windup, hit = STING if style == "sting" else STYLE_POSES[style]
    a["act01"] = (16, 1, strikes(16, [8], windup=windup, hit=hit), [(8, "attack1_1")], {})
    if boss:
        for act, (hits, fx), style in zip(("act02", "act03"), BOSS_MOVES[boss], BOSS_STYLES[boss]):
            frames = spread(hits)
            num = act[-1]
            events = [(f, "attack%s_%d" % (num, i + 1)) for i, f in enumerate(frames)]
            fx_keys = {}
            if fx:
                keys = [(0, 0)]
                for f in frames:
                    keys += [(max(1, f - 2), 0), (f, 255), (min(29, f + 4), 0)]
                keys.append((30, 0))
                fx_keys["fx_" + act] = dedupe_values(keys)
            if style == "spin":
                poses = spin(30, frames)
            else:
                windup, hit = STYLE_POSES[style]
                poses = strikes(30, frames, windup=windup, hit=hit)
            a[act] = (30, 1, poses, events, fx_keys)
    return a


def dedupe_values(keys):
    out = {}
    for f, v in keys:
        out[f] = v
    return sorted(out.items())


def trap_anims():
    a = {
        "stand": (24, 0, [(0, NEUTRAL), (12, P(body=dict(sy=1.03))), (24, NEUTRAL)], [], {}),
        "walk": (24, 0, [(0, NEUTRAL), (24, NEUTRAL)], [], {}),
        "hit": (8, 1, [(0, NEUTRAL), (2, TRAP_DOWN), (8, NEUTRAL)], [], {}),
        "death": (20, 1, [(0, NEUTRAL), (20, TRAP_DOWN)], [], {}),
        "act01": (16, 1, [(0, NEUTRAL), (5, TRAP_DOWN), (8, TRAP_UP), (12, TRAP_UP), (16, NEUTRAL)],
                  [(8, "attack1_1")], {}),
    }
    return a


# ---------------------------------------------------------------- rigs ---------------------------

class Rig:
    """Bones (name, parent, x, y, extra) and slots (name, bone, z, texture, visible/opacity)."""

    def __init__(self, name, atlas=None):
        self.name = name
        self.atlas = atlas
        self.bones = []
        self.slots = []

    def bone(self, name, parent, x, y, **extra):
        self.bones.append((name, parent, x, y, extra))

    def slot(self, name, bone, z, texture, opacity=None, x=0, y=0, rotation=0, sx=None, sy=None):
        self.slots.append(dict(name=name, bone=bone, z=z, texture=texture, opacity=opacity, x=x, y=y,
                               rotation=rotation, sx=sx, sy=sy))

    def has(self, bone):
        return any(b[0] == bone for b in self.bones)


BODY_CHILDREN = ("head", "arm_front", "arm_back", "tail", "shield")


def biped(name, parts, prefix=""):
    """The standard rig of a fighter from its parts list."""
    rig = Rig(name)
    by = {p["name"]: p for p in parts}
    rig.bone("root", None, 0, 0)
    body = by.get("body", {"x": 0, "y": 0})
    rig.bone("body", "root", body["x"], body["y"])
    for p in parts:
        n = p["name"]
        if n == "body":
            continue
        if n in BODY_CHILDREN:
            rig.bone(n, "body", p["x"] - body["x"], p["y"] - body["y"])
        else:
            rig.bone(n, "root", p["x"], p["y"])
    for p in parts:
        rig.slot(p["name"], p["name"], p["z"], prefix + p["name"])
    return rig


# ---------------------------------------------------------------- XML ----------------------------

def fmt(v):
    v = round(float(v), 2)
    if v == int(v):
        return str(int(v))
    return ("%.2f" % v).rstrip("0").rstrip(".")


def _attrs(**kv):
    out = []
    for k, v in kv.items():
        if v is None:
            continue
        out.append('%s="%s"' % (k, v if isinstance(v, str) else fmt(v)))
    return " ".join(out)


def _offset_attrs(off):
    return _attrs(x=off.get("x") or None, y=off.get("y") or None, rotation=off.get("r") or None,
                  scaleX=off.get("sx"), scaleY=off.get("sy"))


def skeleton_xml(skel_name, rigs_and_anims):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<skeleton name="%s">' % skel_name]
    for rig, anims in rigs_and_anims:
        head = _attrs(name=rig.name, atlas=rig.atlas)
        lines.append("  <armature %s>" % head)
        for name, parent, x, y, extra in rig.bones:
            lines.append("    <bone %s/>" % _attrs(name=name, parent=parent, x=x or None, y=y or None,
                                                    rotation=extra.get("r"), scaleX=extra.get("sx"),
                                                    scaleY=extra.get("sy")))
        for s in rig.slots:
            disp = _attrs(texture=s["texture"], x=s["x"] or None, y=s["y"] or None, rotation=s["rotation"] or None,
                          scaleX=s["sx"], scaleY=s["sy"])
            lines.append('    <slot %s><display %s/></slot>' % (
                _attrs(name=s["name"], bone=s["bone"], z=s["z"], opacity=s["opacity"]), disp))
        bone_names = [b[0] for b in rig.bones]
        slot_names = [s["name"] for s in rig.slots]
        for aname, (duration, loop, poses, events, slot_keys) in anims.items():
            lines.append('    <animation %s>' % _attrs(name=aname, duration=duration, fps=FPS, loop=loop))
            used = []
            for _f, pose in poses:
                for b in pose:
                    if b in bone_names and b not in used:
                        used.append(b)
            for b in bone_names:
                if b not in used:
                    continue
                lines.append('      <bone name="%s">' % b)
                for f, pose in poses:
                    a = _offset_attrs(pose.get(b, {}))
                    lines.append("        <key frame=\"%d\"%s/>" % (f, (" " + a) if a else ""))
                lines.append("      </bone>")
            for sname in slot_names:
                if sname not in slot_keys:
                    continue
                lines.append('      <slot name="%s">' % sname)
                for f, op in slot_keys[sname]:
                    lines.append('        <key frame="%d" opacity="%d"/>' % (f, op))
                lines.append("      </slot>")
            for f, ev in events:
                lines.append('      <event frame="%d" name="%s"/>' % (f, ev))
            lines.append("    </animation>")
        lines.append("  </armature>")
    lines.append("</skeleton>")
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------- atlases ------------------------

def pack(entries, max_width=1024, pad=2):
    """Shelf packing in list order. entries: (sub name, source picture, w, h, pivot x, pivot y).
    Returns (width, height, [(sub, source, x, y, w, h, px, py)])."""
    x = y = pad
    row_h = 0
    width = 0
    placed = []
    for sub, src, w, h, px, py in entries:
        if x + w + pad > max_width and x > pad:
            x = pad
            y += row_h + pad
            row_h = 0
        placed.append((sub, src, x, y, w, h, px, py))
        x += w + pad
        row_h = max(row_h, h)
        width = max(width, x)
    height = y + row_h + pad
    width = (width + 3) // 4 * 4
    height = (height + 3) // 4 * 4
    return width, height, placed


def atlas_xml(picture, width, height, placed):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             '<atlas %s>' % _attrs(picture=picture, width=width, height=height)]
    for sub, _src, x, y, w, h, px, py in placed:
        lines.append("  <sub %s/>" % _attrs(name=sub, x=x, y=y, width=w, height=h, pivotX=px, pivotY=py))
    lines.append("</atlas>")
    return "\n".join(lines) + "\n"


def part_entries(parts, key, prefix=""):
    folder = "armatures/" + key
    return [(prefix + p["name"], folder + "/" + p["name"] + ".png", p["width"], p["height"], p["anchorX"],
             p["anchorY"]) for p in parts[key]]


class Output:
    def __init__(self):
        self.files = {}   # path under assets/ -> text
        self.sheets = []  # sheets the picture generator composes

    def atlas(self, atlas_path, picture_name, entries):
        folder = os.path.dirname(atlas_path)
        if len(entries) == 1:
            # One part: the atlas shows that picture as it is, no sheet needed.
            sub, src, w, h, px, py = entries[0]
            rel = os.path.relpath(src, folder).replace(os.sep, "/")
            self.files[atlas_path] = atlas_xml(rel, w, h, [(sub, src, 0, 0, w, h, px, py)])
            return
        width, height, placed = pack(entries)
        self.files[atlas_path] = atlas_xml(picture_name, width, height, placed)
        picture = folder + "/" + picture_name
        if any(s["picture"] == picture for s in self.sheets):
            return
        self.sheets.append({
            "picture": picture, "width": width, "height": height,
            "parts": [{"picture": src, "x": x, "y": y} for _s, src, x, y, _w, _h, _px, _py in placed],
        })


# ---------------------------------------------------------------- the files ----------------------

def hero(out, parts):
    body_parts = parts["panda/parts/set1"]
    rig = biped("panda", body_parts)
    out.files["armatures/panda/skeleton.xml"] = skeleton_xml("panda", [(rig, hero_anims())])
    for set_id in range(0, 6):
        src_set = max(1, set_id)
        out.atlas("armatures/panda/texture%d.xml" % set_id, "texture%d.png" % src_set,
                  part_entries(parts, "panda/parts/set%d" % src_set))
    # Weapons: copies of the body and front-arm bones, the weapon turning about the front paw.
    arm = next(p for p in body_parts if p["name"] == "arm_front")
    grip_x = (0.5 - arm["anchorX"]) * arm["width"]
    grip_y = -(arm["anchorY"] - 0.12) * arm["height"]
    body = next(p for p in body_parts if p["name"] == "body")
    for half, z in (("top", 8), ("bottom", -1)):
        name = "panda_weapon_" + half
        w = Rig(name)
        w.bone("root", None, 0, 0)
        w.bone("body", "root", body["x"], body["y"])
        w.bone("arm_front", "body", arm["x"] - body["x"], arm["y"] - body["y"])
        w.bone("grip", "arm_front", grip_x, grip_y)
        w.slot("weapon_" + half, "grip", z, "weapon_" + half)
        out.files["armatures/panda_weapon/skeleton_weapon_%s.xml" % half] = skeleton_xml(name, [(w, hero_anims())])
        for set_id in range(0, 6):
            out.atlas("armatures/panda_weapon/texture_weapon_%s%d.xml" % (half, set_id),
                      "texture_weapon_%s%d.png" % (half, set_id),
                      [e for e in part_entries(parts, "panda_weapon/parts/set%d" % set_id)
                       if e[0] == "weapon_" + half])
    # Shadow: squashes under jumps and stretches under the dash.
    sh = Rig("panda_shadow")
    sh.bone("root", None, 0, 0)
    sh.bone("shadow", "root", 0, 0)
    sh.slot("shadow", "shadow", 0, "shadow", opacity=170)
    anims = {}
    for name, (d, loop, poses, _ev, _s) in hero_anims().items():
        keys = []
        for f, pose in poses:
            lift = pose.get("root", {}).get("y", 0)
            dx = pose.get("root", {}).get("x", 0)
            s = max(0.5, 1 - max(0, lift) / 60)
            keys.append((f, P(shadow=dict(x=dx, sx=s, sy=s))))
        anims[name] = (d, loop, keys, [], {})
    out.files["armatures/panda_shadow/skeleton.xml"] = skeleton_xml("panda_shadow", [(sh, anims)])
    out.atlas("armatures/panda_shadow/texture.xml", "texture.png", part_entries(parts, "panda_shadow/parts"))
    # Effect layer: a slash on every blow, dust under the dash, a glow under the skills, a quake
    # under the slams. Every slot is transparent except around the frames that light it.
    fx = Rig("panda_effect")
    fx.bone("root", None, 0, 0)
    fx.bone("front", "root", 52, 52)
    fx.bone("ground", "root", 0, 4)
    fx.bone("centre", "root", 0, 60)
    for i in (1, 2, 3):
        fx.slot("slash_%d" % i, "front", 10 + i, "slash_%d" % i, opacity=0)
    fx.slot("dust", "ground", 1, "dust", opacity=0, x=-30)
    fx.slot("glow", "centre", 0, "glow", opacity=0, sx=1.6, sy=1.6)
    fx.slot("quake", "ground", 2, "quake", opacity=0, x=40)
    fx_anims = {}
    flash_slot = {"act01": "slash_1", "act02": "slash_2", "act03": "slash_3", "act04": "slash_1", "act05": "slash_2",
                  "act06": "slash_3", "act07": "slash_3"}
    for name, (d, loop, _poses, _ev, _s) in hero_anims().items():
        slots = {}
        evs = HERO_EVENTS.get(name, [])
        if evs:
            keys = [(0, 0)]
            for f, _n in evs:
                keys += [(max(1, f - 1), 0), (f, 255), (min(d - 1, f + 3), 0)]
            keys.append((d, 0))
            slots[flash_slot[name]] = dedupe_values(keys)
        if name in ("act04", "act06", "act07"):
            slots["glow"] = [(0, 0), (4, 200), (d - 4, 200), (d, 0)]
        if name in ("act06", "act07"):
            keys = [(0, 0)]
            for f, _n in evs:
                keys += [(max(1, f - 1), 0), (f, 255), (min(d - 1, f + 5), 0)]
            keys.append((d, 0))
            slots["quake"] = dedupe_values(keys)
        if name in ("act05", "walk"):
            slots["dust"] = [(0, 0), (4, 200), (d - 2, 0), (d, 0)] if name == "act05" else [(0, 90), (8, 30), (16, 90)]
        fx_anims[name] = (d, loop, [(0, NEUTRAL), (d, NEUTRAL)], [], slots)
    out.files["armatures/panda_effect/skeleton.xml"] = skeleton_xml("panda_effect", [(fx, fx_anims)])
    out.atlas("armatures/panda_effect/texture.xml", "texture.png", part_entries(parts, "panda_effect/parts"))


def fighters(out, parts):
    for name in MONSTERS + BOSSES:
        rig = biped(name, parts[name + "/parts"])
        boss = name if name in BOSSES else None
        if boss:
            rig.bone("fx", "root", 96, 56)
            for act, (_hits, fx) in zip(("act02", "act03"), BOSS_MOVES[boss]):
                if fx:
                    rig.slot("fx_" + act, "fx", 20, fx, opacity=0)
        out.files["armatures/%s/skeleton.xml" % name] = skeleton_xml(name, [(rig, monster_anims(boss, name))])
        out.atlas("armatures/%s/texture.xml" % name, "texture.png", part_entries(parts, name + "/parts"))
    for name in TRAPS:
        rig = biped(name, parts[name + "/parts"])
        out.files["armatures/%s/skeleton.xml" % name] = skeleton_xml(name, [(rig, trap_anims())])
        out.atlas("armatures/%s/texture.xml" % name, "texture.png", part_entries(parts, name + "/parts"))


def small_pandas(out, parts):
    sp = parts["smallpanda/parts"]
    solo = biped("smallpanda", sp)
    runner = Rig("smallpandarun")
    # The battle places the two rows at 150 above and 50 below the screen's middle; each row runs
    # across the whole screen from off its left edge.
    runner.bone("root", None, 0, 0)
    by = {p["name"]: p for p in sp}
    body = by["body"]
    for i, (dx, dy) in enumerate([(0, 0), (-64, 14), (-128, -6)]):
        pre = "p%d_" % i
        runner.bone(pre + "root", "root", dx, dy)
        runner.bone(pre + "body", pre + "root", body["x"], body["y"])
        for p in sp:
            if p["name"] == "body":
                continue
            parent = pre + ("body" if p["name"] in BODY_CHILDREN else "root")
            off = (p["x"] - body["x"], p["y"] - body["y"]) if p["name"] in BODY_CHILDREN else (p["x"], p["y"])
            runner.bone(pre + p["name"], parent, *off)
        for p in sp:
            runner.slot(pre + p["name"], pre + p["name"], p["z"] + 10 * i, p["name"])
    keys = []
    for f in range(0, 37, 6):
        phase = WALK_A if (f // 6) % 2 == 0 else WALK_B
        pose = {"root": dict(x=-100 + 1000 * f / 36)}
        for i in range(3):
            for b, off in phase.items():
                if b == "root":
                    continue
                pose["p%d_%s" % (i, b)] = off
        keys.append((f, pose))
    run = {"pandarun": (36, 1, keys, [], {})}
    solo_anims = {k: v for k, v in common_anims().items() if k in ("stand", "walk")}
    out.files["armatures/smallpanda/skeleton.xml"] = skeleton_xml("smallpanda", [(solo, solo_anims), (runner, run)])
    out.atlas("armatures/smallpanda/texture.xml", "texture.png", part_entries(parts, "smallpanda/parts"))


def other_effects(out, parts):
    entries = (part_entries(parts, "other_effect/parts", "other_effect/") +
               part_entries(parts, "effect_hit/parts", "effect_hit/") +
               part_entries(parts, "effect_Giddy/parts", "effect_Giddy/") +
               part_entries(parts, "pandafire/parts", "pandafire/") +
               part_entries(parts, "cri/parts", "cri/"))
    out.atlas("armatures/other_effect/texture.xml", "texture.png", entries)
    arms = []

    hit = Rig("effect_hit")
    hit.bone("root", None, 0, 0)
    # Placed by the fighters 20 points above the feet at scale 2: the spark lands on the body.
    hit.bone("spark", "root", 0, 30)
    hit.bone("ring", "root", 0, 30)
    hit.slot("ring", "ring", 0, "effect_hit/ring")
    hit.slot("spark", "spark", 1, "effect_hit/spark")
    arms.append((hit, {"effect_hit": (10, 1, [(0, P(spark=dict(sx=0.3, sy=0.3, r=0), ring=dict(sx=0.2, sy=0.2))),
                                              (4, P(spark=dict(sx=1.2, sy=1.2, r=30), ring=dict(sx=1.0, sy=1.0))),
                                              (10, P(spark=dict(sx=1.4, sy=1.4, r=45), ring=dict(sx=1.6, sy=1.6)))],
                                   [], {"spark": [(0, 255), (5, 255), (10, 0)], "ring": [(0, 220), (10, 0)]})}))

    giddy = Rig("effect_Giddy")
    giddy.bone("root", None, 0, 0)
    # Placed at the feet level of the fighter; the stars circle over its head.
    giddy.bone("orbit", "root", 0, 115)
    for i in range(3):
        a = 2 * math.pi * i / 3
        giddy.bone("star%d" % i, "orbit", 24 * math.cos(a), 24 * math.sin(a))
        giddy.slot("star%d" % i, "star%d" % i, i, "effect_Giddy/star")
    arms.append((giddy, {"effect_Giddy": (24, 0, [(0, P(orbit=dict(r=0))), (24, P(orbit=dict(r=360)))], [], {})}))

    stab = Rig("01sheepeffect/Ext_Vain_Stab")
    stab.bone("root", None, 0, 0)
    # Placed 10 points below the feet: the thorns break out of the ground.
    stab.bone("thorns", "root", 0, 10)
    stab.slot("thorns", "thorns", 0, "other_effect/thorns")
    arms.append((stab, {"Ext_Vain_Stab": (20, 1, [(0, P(thorns=dict(sy=0.05))), (5, P(thorns=dict(sy=1.25))),
                                                  (9, P(thorns=dict(sy=1.0))), (20, P(thorns=dict(sy=0.6)))],
                                          [], {"thorns": [(0, 255), (13, 255), (20, 0)]})}))

    front = Rig("01sheepeffect/Ext_Heal_F")
    front.bone("root", None, 0, 0)
    for i, (dx, delay) in enumerate([(-26, 0), (0, 4), (24, 8)]):
        front.bone("h%d" % i, "root", dx, 0)
        front.slot("h%d" % i, "h%d" % i, i, "other_effect/heal", opacity=0)
    poses = []
    slots = {}
    for i, delay in enumerate([0, 4, 8]):
        slots["h%d" % i] = dedupe_values([(0, 0), (delay, 0), (delay + 3, 255), (delay + 14, 0), (24, 0)])
    for f in (0, 24):
        poses.append((f, P(**{"h%d" % i: dict(y=70 * f / 24, sx=0.6, sy=0.6) for i in range(3)})))
    arms.append((front, {"Ext_Heal_F": (24, 1, poses, [], slots)}))

    back = Rig("01sheepeffect/Ext_Heal_B")
    back.bone("root", None, 0, 0)
    back.bone("glow", "root", 0, 40)
    back.slot("glow", "glow", 0, "other_effect/shield", opacity=0)
    arms.append((back, {"Ext_Heal_B": (24, 1, [(0, P(glow=dict(sx=0.6, sy=0.6))), (12, P(glow=dict(sx=1.2, sy=1.2))),
                                               (24, P(glow=dict(sx=1.4, sy=1.4)))], [],
                                       {"glow": [(0, 0), (6, 200), (16, 160), (24, 0)]})}))

    ball = Rig("effect/current")
    ball.bone("root", None, 0, 0)
    ball.bone("ball", "root", 0, 30)
    ball.bone("bolt", "root", 10, 40)
    ball.slot("bolt", "bolt", 0, "other_effect/thunder", opacity=160, sx=0.6, sy=0.6)
    ball.slot("ball", "ball", 1, "other_effect/lightning_ball")
    arms.append((ball, {"effect_current": (12, 0, [(0, P(ball=dict(r=0, sx=1, sy=1), bolt=dict(r=0))),
                                                   (6, P(ball=dict(r=30, sx=1.12, sy=1.12), bolt=dict(r=-20))),
                                                   (12, P(ball=dict(r=60, sx=1, sy=1), bolt=dict(r=0)))],
                                        [], {"bolt": [(0, 160), (3, 60), (6, 200), (12, 160)]})}))

    # The battle puts the fire in the middle of the screen: flames burn along the bottom edge
    # (220 below the middle), the thunderbolts of "fire3" strike down across the field.
    fire = Rig("pandafire")
    fire.bone("root", None, 0, 0)
    xs = [-350 + 100 * i for i in range(8)]
    for i, x in enumerate(xs):
        fire.bone("f%d" % i, "root", x, -220)
        fire.slot("f%d" % i, "f%d" % i, i, "pandafire/flame", opacity=0)
    for i, x in enumerate(xs[::2]):
        fire.bone("t%d" % i, "root", x + 50, -40)
        fire.slot("t%d" % i, "t%d" % i, 20 + i, "other_effect/thunder", opacity=0, sx=1.6, sy=1.6)

    def flames(d, bolts):
        poses = []
        for f in range(0, d + 1, 6):
            pose = {}
            for i in range(8):
                grow = min(1.0, 0.45 + f / 8)  # the cut-in flares up at once
                flick = 0.15 if (f // 6 + i) % 2 else 0
                pose["f%d" % i] = dict(sx=1.6 + flick, sy=0.2 + 2.2 * grow + flick)
            poses.append((f, pose))
        if poses[-1][0] != d:
            poses.append((d, poses[-1][1]))
        slots = {"f%d" % i: [(0, 150), (2, 230), (d - 8, 230), (d, 0)] for i in range(8)}
        if bolts:
            for i in range(4):
                s = 8 + 6 * i
                slots["t%d" % i] = dedupe_values([(0, 0), (s, 0), (s + 2, 255), (s + 6, 0), (d, 0)])
        return (d, 1, poses, [], slots)

    arms.append((fire, {"fire": flames(42, False), "fire3": flames(38, True)}))

    cri = Rig("cri")
    cri.bone("root", None, 400, 330)
    cri.bone("word", "root", 0, 0)
    cri.slot("word", "word", 0, "cri/cri")
    arms.append((cri, {"cri": (16, 1, [(0, P(word=dict(sx=2.2, sy=2.2, r=-8))), (4, P(word=dict(sx=1, sy=1))),
                                       (12, P(word=dict(sx=1, sy=1))), (16, P(word=dict(sx=1.3, sy=1.3)))], [],
                               {"word": [(0, 0), (3, 255), (12, 255), (16, 0)]})}))
    out.files["armatures/other_effect/skeleton.xml"] = skeleton_xml("other_effect", arms)


def build():
    parts = load_parts()
    out = Output()
    hero(out, parts)
    fighters(out, parts)
    small_pandas(out, parts)
    other_effects(out, parts)
    out.files["armatures/sheets.json"] = json.dumps(
        {"about": "Sheets of part pictures the atlases beside them cut up: paste each part unscaled with its "
                  "top-left corner at (x, y) on a transparent picture of the given size.",
         "sheets": out.sheets}, indent=1, ensure_ascii=False) + "\n"
    return out.files
