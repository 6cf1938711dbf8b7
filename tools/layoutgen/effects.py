"""Short effect layouts: damage numbers, combo, level-up, drops, card flips, pointers, toasts; and the
coin burst of the task claim (a particle file)."""

import json

from theme import GOLD, GREEN, WHITE
from ui import bmtext, image, layout, make, node, sprite, text, timeline, track

# The pointing hand of the tutorial pointers: 80 x 100, pointing up, its fingertip at the top
# middle. The game places the layout 30 to 50 points left of and 110 to 130 points below what it
# points at, so the tip comes up under the target.
FINGER = "newHandGuide/finger.png"
RAYS = "win_light.png"


def _num(name, font, rise, pop, duration):
    root = node(name + "_root", (0, 0), [bmtext(name, (0, 0), "-0", font)])
    tl = timeline(duration, [
        track(name, "position", (0, (0, 0), "easeOut"), (duration * 2 // 3, (0, rise))),
        track(name, "scale", (0, pop, "easeOut"), (8, 1.0)),
        track(name, "opacity", (0, 255), (duration * 2 // 3, 255), (duration, 0)),
    ])
    return layout(root, tl)


def combo():
    # The battle shows this at 1.5 times its size with its origin 70 left of the right edge, at
    # the height of skill 4's top: the count and its caption stand above and left of the origin
    # (right-aligned), so three digits fit between the skill buttons below, the boss panel above
    # and the screen's right edge.
    root = node("ComboNum", (0, 0), [
        bmtext("combo_num", (44, 20), "0", "combo_num", anchor=(1, 0), scale=0.7),
        text("comboCaption", (44, 0), "连击", size=20, color=(255, 200, 90), anchor=(1, 0)),
    ])
    tl = timeline(60, [
        track("combo_num", "scale", (0, 1.2, "easeOut"), (8, 0.7)),
        track("ComboNum", "opacity", (0, 255), (40, 255), (60, 0)),
        track("ComboNum", "visible", (0, True), (60, False)),
    ])
    return layout(root, tl)


def _burst(name, caption, colour, duration=60, loop_rays=False):
    root = node(name, (0, 0), [
        sprite("rays", (0, 40), RAYS, scale=0.1, opacity=0),
        text("caption", (0, 40), caption, size=30, color=colour, opacity=0),
    ])
    tl = timeline(duration, [
        track("rays", "scale", (0, 0.1, "easeOut"), (14, 0.45)),
        track("rays", "rotation", (0, 0), (duration, 120)),
        track("rays", "opacity", (0, 0), (6, 220), (duration * 2 // 3, 200), (duration, 0)),
        track("caption", "position", (0, (0, 40), "easeOut"), (duration, (0, 110))),
        track("caption", "opacity", (0, 0), (8, 255), (duration * 3 // 4, 255), (duration, 0)),
    ])
    return layout(root, tl)


def _loop_rays(name, scale, opacity, colour=None, period=60):
    props = {"color": list(colour)} if colour else {}
    root = node(name, (0, 0), [sprite("rays", (0, 0), RAYS, scale=scale, opacity=opacity, **props)])
    tl = timeline(period, [
        track("rays", "rotation", (0, 0), (period, 90)),
        track("rays", "opacity", (0, opacity), (period // 2, min(255, opacity + 60)), (period, opacity)),
    ])
    return layout(root, tl)


def trans_point():
    root = make("Node", "TransPoint", (0, 0), (130, 170), (0.5, 0.5), [
        sprite("glow", (65, 60), RAYS, scale=0.35, opacity=120, color=[140, 200, 255]),
        sprite("portal", (65, 85), "battle/transfer_point.png"),
        text("caption", (65, 186), "传送", size=18, color=(200, 236, 255)),
    ])
    tl = timeline(60, [
        track("portal", "scale", (0, 1.0), (30, 1.06), (60, 1.0)),
        track("portal", "opacity", (0, 210), (30, 255), (60, 210)),
        track("glow", "rotation", (0, 0), (60, 90)),
    ])
    return layout(root, tl)


def fall_money():
    root = node("fallmoney", (0, 0), [sprite("coin", (0, 0), "ui/icon_coin.png", scale=0.7)])
    tl = timeline(24, [track("coin", "position", (0, (0, 60), "easeIn"), (12, (0, 0), "easeOut"),
                             (18, (0, 10), "easeIn"), (24, (0, 0)))])
    return layout(root, tl)


def fall_box(side):
    dx = 80 if side == "R" else -80
    root = node("fallbox_" + side, (0, 0), [sprite("box", (0, 40), "battle/treasure_box.png", scale=0.8)])
    tl = timeline(24, [
        track("box", "position", (0, (0, 40)), (10, (dx * 0.6, 70), "easeIn"), (20, (dx, 0), "easeOut"),
              (24, (dx, 4))),
        track("box", "rotation", (0, 0), (20, 360 if dx > 0 else -360)),
    ])
    return layout(root, tl)


def take_money():
    root = node("takemoney", (0, 0), [sprite("coin", (0, 0), "ui/icon_coin.png", scale=0.6)])
    tl = timeline(20, [track("coin", "scale", (0, 0.6), (10, 0.8), (20, 0.5))])
    return layout(root, tl)


def get_box():
    root = node("getbox", (0, 0), [
        sprite("rays", (0, 20), RAYS, scale=0.05, opacity=0),
        sprite("box", (0, 0), "battle/treasure_box.png", scale=0.8),
    ])
    tl = timeline(24, [
        track("box", "scale", (0, 0.8), (8, 1.1), (24, 0.6)),
        track("box", "opacity", (0, 255), (12, 255), (24, 0)),
        track("rays", "scale", (0, 0.05), (12, 0.3)),
        track("rays", "opacity", (0, 0), (6, 230), (24, 0)),
    ])
    return layout(root, tl)


def get_box2():
    root = node("getbox2", (0, 0), [
        sprite("rays", (0, 0), RAYS, scale=0.05, opacity=0),
        sprite("flash", (0, 0), "ui/card_front.png", opacity=0, color=[255, 255, 230]),
    ])
    tl = timeline(24, [
        track("flash", "scale", (0, (0.1, 1.0)), (12, (1.0, 1.0))),
        track("flash", "opacity", (0, 0), (10, 255), (24, 0)),
        track("rays", "scale", (0, 0.05), (16, 0.45)),
        track("rays", "opacity", (0, 0), (8, 255), (24, 0)),
    ])
    return layout(root, tl)


def sparkle():
    stars = [sprite("spark%d" % i, p, "ui/icon_star_on.png", scale=0.4, opacity=0)
             for i, p in enumerate([(-24, 18), (22, 26), (4, -22)])]
    root = node("gold_equip", (0, 0), stars)
    tracks = []
    for i in range(3):
        s = 12 * i
        tracks.append(track("spark%d" % i, "opacity", (0, 0), (s + 1, 0), (s + 8, 255), (s + 16, 0), (40, 0)))
    return layout(root, timeline(40, tracks))


def strengthen():
    root = node("strengthen", (0, 0), [
        sprite("rays", (0, 0), RAYS, scale=0.05, opacity=0),
        text("caption", (0, 0), "强化成功", size=26, color=GOLD, opacity=0),
    ])
    tl = timeline(30, [
        track("rays", "scale", (0, 0.05), (12, 0.4)),
        track("rays", "opacity", (0, 0), (6, 255), (30, 0)),
        track("caption", "opacity", (0, 0), (6, 255), (22, 255), (30, 0)),
        track("caption", "position", (0, (0, 0)), (30, (0, 40))),
    ])
    return layout(root, tl)


def center_msg():
    box = make("Node", "msgBox", (400, 240), None, None, [
        image("msgBg", (0, 0), "ui/panel_tooltip.png", size=(480, 70), scale9=True),
        text("msgTxt", (0, 0), "", size=22, color=WHITE),
    ])
    root = make("Node", "centerMsg", (0, 0), (800, 480), (0, 0), [box])
    tl = timeline(90, [
        track("msgBox", "scale", (0, 0.6, "easeOut"), (8, 1.0)),
        track("msgBox", "opacity", (0, 0), (8, 255), (70, 255), (90, 0)),
    ])
    return layout(root, tl)


def finger(name, ring):
    kids = [sprite("hand", (0, 0), FINGER, anchor=(0, 0))]
    if ring:
        kids.insert(0, sprite("ring", (34, 98), "select_frame.png", opacity=0, scale=0.6))
    root = make("Node", name, (0, 0), (80, 100), (0, 0), kids)
    tracks = [track("hand", "position", (0, (0, -12), "easeOut"), (16, (0, 0), "easeIn"), (40, (0, -12)))]
    if ring:
        tracks.append(track("ring", "opacity", (0, 0), (16, 255), (40, 0)))
        tracks.append(track("ring", "scale", (0, 0.4), (16, 0.6), (40, 1.0)))
    return layout(root, timeline(40, tracks))


def reward_burst(name, caption):
    return _burst(name, caption, GOLD)


def day_effect(day):
    box = make("Node", "dayBox", (400, 240), None, None, [
        sprite("rays", (0, 0), RAYS, scale=0.1, opacity=0),
        image("plate", (0, 0), "ui/title_plate.png"),
        text("caption", (0, 0), "第%d天奖励已领取" % day, size=24, color=WHITE),
    ])
    root = make("Node", "%dday" % day, (0, 0), (800, 480), (0, 0), [box])
    tl = timeline(60, [
        track("rays", "scale", (0, 0.1), (16, 0.7)),
        track("rays", "rotation", (0, 0), (60, 90)),
        track("rays", "opacity", (0, 0), (8, 230), (48, 200), (60, 0)),
        track("dayBox", "scale", (0, 0.5, "easeOut"), (10, 1.0)),
        track("dayBox", "opacity", (0, 0), (8, 255), (48, 255), (60, 0)),
    ])
    return layout(root, tl)


def particles():
    """Particle files (docs/formats.md, "Particles"), by the name the game uses."""
    coin = {
        "picture": "ui/icon_coin.png", "maxParticles": 40, "duration": 0.6, "emissionRate": 60,
        "life": 0.9, "lifeVariance": 0.2, "speed": 280, "speedVariance": 70, "angle": 90, "angleVariance": 38,
        "gravity": [0, -720], "positionVariance": [12, 0], "startSize": 26, "startSizeVariance": 4, "endSize": 14,
        "startColor": [255, 236, 140, 255], "endColor": [255, 200, 60, 0], "autoRemoveOnFinish": True,
    }
    return {"Coin_01.plist": json.dumps(coin, indent=1) + "\n"}


def layouts():
    return {
        "effect/battle_num2": _num("battle_num2", "damage_normal", 40, 1.3, 36),
        "effect/battle_num1": _num("battle_num1", "damage_critical", 54, 2.0, 40),
        "effect/ComboNum": combo(),
        "effect/LVUP2": _burst("LVUP2", "升级!", GOLD),
        "effect/reviviscence": _burst("reviviscence", "复活!", GREEN),
        "effect/TransPoint": trans_point(),
        "effect/bear_up": _loop_rays("bear_up", 0.24, 150, (255, 220, 120)),
        "effect/fallmoney": fall_money(),
        "effect/fallbox_R": fall_box("R"),
        "effect/fallbox_L": fall_box("L"),
        "effect/takemoney": take_money(),
        "effect/getbox": get_box(),
        "effect/getbox2": get_box2(),
        "effect/flop_light": _loop_rays("flop_light", 0.32, 170),
        "effect/flop_goldlight": _loop_rays("flop_goldlight", 0.36, 190, (255, 200, 60)),
        "effect/gold_equip": sparkle(),
        "effect/itemeffect": _loop_rays("itemeffect", 0.15, 130, (255, 150, 60)),
        "effect/strengthen": strengthen(),
        "effect/centerMsg": center_msg(),
        "effect/finger": finger("finger", False),
        "effect/finger2": finger("finger2", True),
        "effect/Achievementreward": reward_burst("Achievementreward", "领取成功"),
        **{"effect/%dday" % d: day_effect(d) for d in range(1, 6)},
    }
