"""The battle: its HUD, the loading screen and the battle backgrounds."""

from theme import GOLD, PALE, SMALL_SIZE, WHITE
from ui import (bar, bmtext, button, image, layout, make, node, panel, screen, sprite, text, timeline,
                track)

# Where the hero's buttons sit (centres). The tutorial pointers of the early stages aim at these.
SKILL_POS = {"skill1": (648, 44), "skill2": (650, 110), "skill3": (700, 162), "skill4": (766, 178)}
ATTACK_POS = (741, 70)
HEAL_POS = (574, 46)
PARTNER_FRAME_X0, PARTNER_FRAME_STEP, PARTNER_FRAME_Y = 20, 100, 4
PARTNER_FRAME_SIZE = 100


def _hero_ui():
    """Top left: portrait, health and experience bars, level, gold."""
    return node("heroUI", (0, 0), [
        image("heroPanel", (4, 476), "battle/hero_panel.png", anchor=(0, 1)),
        image("heroHead", (50, 428), "battle/hero_head.png", scale=0.78),
        # The level on a dark strip along the portrait's foot, room for three digits.
        panel("lvBadge", (14, 392), (72, 19), bg=(0, 0, 0), bg_opacity=150),
        text("lvCaption", (20, 402), "LV", size=SMALL_SIZE, color=GOLD, anchor=(0, 0.5)),
        text("hero_lv_num", (44, 402), "1", size=16, color=WHITE, anchor=(0, 0.5)),
        image("hpFrame", (186, 450), "battle/bar_frame.png", scaleX=0.78),
        bar("hpProgress", (186, 450), "battle/bar_hp.png", scaleX=0.78),
        text("hp_num", (186, 450), "0", size=SMALL_SIZE, color=WHITE),
        image("expFrame", (186, 427), "battle/bar_frame.png", scaleX=0.78, scaleY=0.6),
        bar("expProgress", (186, 427), "battle/bar_exp.png", scaleX=0.78),
        text("exp_num", (186, 427), "0", size=12, color=PALE),
        # Gold on its own row under the bars: seven digits (the most the display shows before the
        # "万" form) fit inside the panel.
        image("goldIcon", (116, 400), "ui/icon_gold.png", scale=0.45),
        text("money_all", (132, 400), "0", size=18, color=GOLD, anchor=(0, 0.5)),
    ])


def _skill_ui():
    kids = [button("attackBtn", ATTACK_POS, "battle/btn_attack.png")]
    pics = {"skill1": "battle_skill1_1.png", "skill2": "battle_skill2_1.png", "skill3": "battle_skill3_1.png",
            "skill4": "battle_dazhao_1.png"}
    for name in ("skill1", "skill2", "skill3", "skill4"):
        kids.append(button(name, SKILL_POS[name], pics[name], scale=0.72))
    return panel("skillUI", (0, 0), (800, 480), kids)


# The partner panel sits this far left and down of the screen's origin. The battle places a
# portrait 5 points right and up of its frame, but aims the partner-heal pointer at the frame's
# position read as a screen point (hint 60 left and 70 up of it, target 30 to 8 points either
# side of it and 40 up, finger 35 left and 20 down): with the panel shifted so, those land on
# the portrait, above it and below it.
PARTNER_UI_SHIFT = (-70, -13)


def _partner_ui():
    kids = []
    for n in range(1, 6):
        x = PARTNER_FRAME_X0 + PARTNER_FRAME_STEP * (n - 1) - PARTNER_UI_SHIFT[0]
        y = PARTNER_FRAME_Y - PARTNER_UI_SHIFT[1]
        mid = x + PARTNER_FRAME_SIZE / 2
        kids += [
            image("partner0%d_frame" % n, (x, y), "battle/partner_frame.png", anchor=(0, 0),
                  size=(PARTNER_FRAME_SIZE + 6, PARTNER_FRAME_SIZE + 6), scale9=True),
            image("partner_hp_frame0%d" % n, (mid + 3, y + 114), "battle/bar_partner_frame.png", scaleX=1.4),
            bar("partner_hp_bar0%d" % n, (mid + 3, y + 114), "battle/bar_partner.png", scaleX=1.4),
            text("partner_re_0%d_txt" % n, (mid + 3, y + 50), "复活", size=22, color=(255, 236, 120),
                 visible=False),
        ]
    return panel("partnerUI", PARTNER_UI_SHIFT, (800, 480), kids)


def _btn_ui():
    return panel("btnUI", (0, 0), (800, 480), [
        button("pauseBtn", (768, 448), "battle/btn_pause.png"),
        button("aid_Btn", (700, 444), "battle/btn_aid.png", scale=0.8),
        button("debugBtn", (620, 452), "ui/btn_grey.png", title="调试", scale=0.5, visible=False),
        image("battle_salve_box", HEAL_POS, "battle/salve_box.png", scale=0.82),
        button("Button_2", HEAL_POS, "battle/btn_heal.png", scale=0.75),
        text("hp_bottle", (HEAL_POS[0] + 22, HEAL_POS[1] - 22), "0", size=18, color=WHITE),
        _skill_ui(),
        _partner_ui(),
    ])


def battle_scene():
    # Slides in to x 530 when a boss enters, so it ends flush with the right edge; the code puts
    # the boss's portrait at (225.38, 41.49) inside it.
    boss = panel("Boss", (900, 296), (270, 84), [
        image("bossPanel", (0, 0), "battle/boss_panel.png", anchor=(0, 0), size=(270, 84), scale9=True),
        image("bossBarFrame", (100, 30), "battle/bar_boss_frame.png", scaleX=0.58),
        bar("boss_hp_bar", (100, 30), "battle/bar_boss.png", scaleX=0.58),
        text("bossCaption", (100, 58), "首领", size=SMALL_SIZE, color=(255, 200, 120)),
    ])
    slider = make("Slider", "Slider_1", (196, 360), None, (0.5, 0.5), None, bar="ui/slider_track.png",
                  progress="ui/slider_fill.png",
                  ball={"normal": "ui/slider_thumb.png", "pressed": "ui/slider_thumb.png"}, percent=20,
                  touchEnabled=True, scale=0.8)
    mask = panel("guideMask", (0, 0), (800, 480), [
        text("introReady", (400, 280), "准备战斗", size=44, color=(255, 226, 120), opacity=0),
        text("introGo", (400, 280), "开始!", size=56, color=(255, 120, 80), opacity=0),
    ], tag=99, touchEnabled=True)
    root = screen("BattleScene", [
        _hero_ui(),
        text("sliderCaption", (96, 360), "自动喝药", size=14, color=WHITE, anchor=(1, 0.5)),
        slider,
        boss,
        image("goItem", (716, 262), "battle/go_arrow.png", visible=False),
        _btn_ui(),
        mask,
    ])
    # Frames 0-114: the first field's intro (panels slide in, "准备战斗"); 115-150: "开始!", which
    # is all a second field shows; the last frame opens the fight.
    tl = timeline(150, [
        track("heroUI", "position", (0, (0, 130), "easeOut"), (30, (0, 0))),
        # The buttons fade in where they stand (the panel spans the screen, corners included).
        track("btnUI", "opacity", (0, 0), (12, 0), (42, 255)),
        track("introReady", "opacity", (0, 0), (44, 0), (56, 255), (100, 255), (114, 0)),
        track("introReady", "scale", (44, 2.2, "easeOut"), (56, 1.0)),
        track("introGo", "opacity", (0, 0), (115, 0), (118, 255), (140, 255), (150, 0)),
        track("introGo", "scale", (115, 0.2, "easeOut"), (124, 1.25), (130, 1.0)),
    ])
    return layout(root, tl)


def loading():
    root = screen("Loding", [
        image("bg", (0, 0), "loading/bg.png", anchor=(0, 0)),
        text("tip", (400, 128), "正在前往战场…", size=22, color=WHITE),
        image("barFrame", (400, 80), "ui/bar_frame.png"),
        bar("LoadingBar_1", (400, 80), "ui/bar_loading.png", percent=0),
    ])
    return layout(root)


# ---- backgrounds ----

def background_look(field_id):
    """The picture set of a background field: chapters 1-5, raids 6-8, the tutorial 9."""
    return 9 if field_id == 90000 else field_id // 10000


def background_ids():
    ids = [90000]
    for c in range(1, 9):
        for s in range(1, 7):
            ids.append(c * 10000 + s * 100)
    return ids


SEGMENTS = 4


def background(field_id):
    look = background_look(field_id)
    # The far layer moves one point more than the ground on every step, so it is laid out wide
    # enough to cover the screen until the ground's end.
    back = node("back", (0, 0), [sprite("sky%d" % i, (800 * i, 0), "battleView/bg_%d_back.png" % look,
                                        anchor=(0, 0)) for i in range(SEGMENTS + 1)])
    segs = [sprite("seg%d" % n, (800 * (n - 1), 0), "battleView/bg_%d_%d.png" % (look, n), anchor=(0, 0), tag=n)
            for n in range(1, SEGMENTS + 1)]
    root = make("Node", "battleView", (0, 0), (800 * SEGMENTS, 480), (0, 0), [back] + segs)
    return layout(root)


def layouts():
    out = {"SceneUI/BattleScene": battle_scene(), "UI/Loding": loading()}
    for fid in background_ids():
        out["battleView/%d" % fid] = background(fid)
    return out
