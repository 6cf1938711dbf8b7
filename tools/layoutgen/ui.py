"""Builders for layout nodes and timelines (the JSON of docs/formats.md, "UI layouts").

Every builder returns a plain dict whose keys come out in a fixed order, so the files written are
the same on every run. Positions are in points of the 800 x 480 design area, y up.
"""

from theme import FONT_SIZE, INK, WHITE

_ORDER = ["type", "name", "tag", "position", "size", "anchor", "scale", "rotation", "visible",
          "opacity", "color", "touchEnabled", "enabled", "bright", "swallowTouches"]


def _clean(v):
    if isinstance(v, float):
        r = round(v, 2)
        return int(r) if r == int(r) else r
    if isinstance(v, (list, tuple)):
        return [_clean(x) for x in v]
    if isinstance(v, dict):
        return {k: _clean(x) for k, x in v.items()}
    return v


def make(type_, name=None, pos=None, size=None, anchor=None, children=None, **props):
    """A node of the given type; None values are left out."""
    raw = {"type": type_, "name": name, "position": pos, "size": size, "anchor": anchor}
    raw.update(props)
    out = {}
    for k in _ORDER:
        if raw.get(k) is not None:
            out[k] = _clean(raw[k])
    for k in sorted(raw):
        if k not in _ORDER and raw[k] is not None:
            out[k] = _clean(raw[k])
    if children:
        out["children"] = [c for c in children if c is not None]
    return out


def node(name, pos=(0, 0), children=None, **kw):
    return make("Node", name, pos, children=children, **kw)


def panel(name, pos, size, children=None, anchor=(0, 0), picture=None, bg=None, bg_opacity=None, **kw):
    """A Layout; with a picture it is stretched (scale 9) over the panel's size."""
    props = dict(kw)
    if picture:
        props["backgroundPicture"] = picture
    if bg is not None:
        props["backgroundColor"] = list(bg)
        if bg_opacity is not None:
            props["backgroundOpacity"] = bg_opacity
    return make("Layout", name, pos, size, anchor, children, **props)


def image(name, pos, picture, anchor=(0.5, 0.5), size=None, scale9=None, children=None, **kw):
    return make("ImageView", name, pos, size, anchor, children, picture=picture, scale9=scale9, **kw)


def sprite(name, pos, picture, anchor=(0.5, 0.5), children=None, **kw):
    return make("Sprite", name, pos, None, anchor, children, picture=picture, **kw)


def button(name, pos, picture, pressed=None, anchor=(0.5, 0.5), title=None, title_size=None,
           size=None, children=None, **kw):
    pics = {"normal": picture, "pressed": pressed or picture}
    props = dict(kw)
    if title is not None:
        props["title"] = title
        props["titleFontSize"] = title_size or FONT_SIZE
        props["titleColor"] = list(WHITE)
    if size is not None:
        props["scale9"] = True
    return make("Button", name, pos, size, anchor, children, pictures=pics, touchEnabled=True, **props)


def ui_button(name, pos, colour, caption_id=None, title=None, anchor=(0.5, 0.5), **kw):
    """One of the generator's 160 x 60 buttons: ui/btn_<colour>[_<id>].png and its pressed look."""
    base = "ui/btn_" + colour + ("_" + caption_id if caption_id else "")
    return button(name, pos, base + ".png", base + "_p.png", anchor=anchor, title=title, **kw)


def close_button(name, pos, **kw):
    return button(name, pos, "ui/btn_close.png", anchor=(0.5, 0.5), **kw)


def text(name, pos, string, size=FONT_SIZE, color=INK, anchor=(0.5, 0.5), align=None, area=None, **kw):
    return make("Text", name, pos, None, anchor, None, text=string, fontSize=size, textColor=list(color),
                hAlign=align, areaSize=area, **kw)


def bmtext(name, pos, string, font, anchor=(0.5, 0.5), **kw):
    return make("TextBMFont", name, pos, None, anchor, None, text=string, fontFile="fonts/" + font + ".json",
                **kw)


def bar(name, pos, picture, percent=100, anchor=(0.5, 0.5), direction="left", **kw):
    return make("LoadingBar", name, pos, None, anchor, None, picture=picture, percent=percent,
                direction=direction, **kw)


# ---- timelines ----

def key(frame, value, ease=None):
    k = {"frame": frame, "value": _clean(value)}
    if ease:
        k["ease"] = ease
    return k


def track(target, prop, *keys):
    """A track of one property; target is a node name, "a/b" path or an int tag."""
    t = {}
    if isinstance(target, int):
        t["tag"] = target
    elif "/" in target:
        t["path"] = target
    else:
        t["node"] = target
    t["property"] = prop
    t["keyframes"] = [key(*k) if isinstance(k, tuple) else k for k in keys]
    return t


def timeline(duration, tracks, events=None, animations=None):
    tl = {"duration": duration, "fps": 60, "tracks": tracks}
    if animations:
        tl["animations"] = animations
    if events:
        tl["events"] = [{"frame": f, "name": n} for f, n in events]
    return tl


def layout(root, tl=None):
    out = {"root": root}
    if tl is not None:
        out["timeline"] = tl
    return out


def screen(name, children, size=(800, 480), **kw):
    """A full-screen root at the origin."""
    return make("Layout", name, (0, 0), size, (0, 0), children, **kw)


def walk(n, fn):
    """Calls fn on every node of the tree n (depth first, drawing order)."""
    fn(n)
    for c in n.get("children", []):
        walk(c, fn)
