"""Front end and hub: start screen, main menu and its dialogs, stage and raid selection, tasks,
daily award, achievements, store, hero house with its panels, titles, partner house, formation."""

from grammar import dialog, dim, label
from theme import DEEP_GOLD, GOLD, GREEN, INK, PALE, RED, SMALL_SIZE, TITLE_SIZE, WHITE
from ui import (bar, bmtext, button, close_button, image, layout, make, node, panel, screen, sprite, text,
                timeline, track, ui_button)

PARTNERS = [11, 12, 21, 22, 31, 32, 41, 42, 51, 52]
TITLES = [1104, 1404, 1704, 2002, 1105, 1603, 2003, 2004, 1003, 1502, 2005, 1004, 1205, 1902, 2006, 2101]


def topbar(title, money_name=None, money_pos=(600, 446), extra=None):
    kids = [image("topbar", (0, 480), "ui/panel_topbar.png", anchor=(0, 1)),
            text("screenTitle", (400, 446), title, size=TITLE_SIZE, color=WHITE)]
    if money_name:
        kids += [image("goldIcon", money_pos, "ui/icon_gold.png", scale=0.7),
                 text(money_name, (money_pos[0] + 22, money_pos[1]), "0", size=22, color=GOLD, anchor=(0, 0.5))]
    return kids + (extra or [])


def stars(prefix_pos, scale=0.4, step=16):
    x0, y0 = prefix_pos
    return [image("getstar_icon%d" % n, (x0 + (n - 3) * step, y0), "ui/icon_star_on.png", scale=scale, visible=False)
            for n in range(1, 6)]


# ---------------------------------------------------------------- start screen -------------------

def save_slot(name, x):
    kids = [
        text("slotTitle", (150, 132), "存档" + ("一" if name.endswith("1") else "二"), size=24, color=INK),
        text("lvCaption", (70, 92), "等级", size=20, color=INK),
        text("saveLV", (120, 92), "1", size=22, color=RED, anchor=(0, 0.5)),
        text("fbCaption", (70, 56), "进度", size=20, color=INK),
        text("saveFB", (122, 56), "1", size=22, color=RED),
        text("save_", (138, 56), "-", size=22, color=RED),
        text("saveStage", (154, 56), "1", size=22, color=RED),
        ui_button("savedel", (236, 30), "red", "delete", scale=0.55, visible=False),
    ]
    return button(name, (x, 220), "ui/panel_small.png", size=(300, 160), visible=False, children=kids)


def start_scene():
    root = screen("StartScene", [
        image("bg", (0, 0), "start/bg.png", anchor=(0, 0)),
        image("logo", (400, 370), "start/logo.png"),
        node("startNode", (0, 0), [
            ui_button("startBtn", (400, 190), "green", "start"),
            ui_button("outBtn", (400, 116), "grey", "exit"),
        ]),
        ui_button("savebtn01", (250, 220), "green", "newgame", visible=False),
        ui_button("savebtn02", (550, 220), "green", "newgame", visible=False),
        save_slot("savespe01", 230),
        save_slot("savespe02", 570),
        ui_button("help_btn", (70, 36), "blue", "help", scale=0.7),
        ui_button("about_btn", (190, 36), "blue", "about", scale=0.7),
        button("bgMusicOn", (40, 440), "ui/icon_music_on.png"),
        button("soundOn", (96, 440), "ui/icon_sound_on.png"),
        text("verText", (792, 8), "", size=14, color=WHITE, anchor=(1, 0)),
    ])
    return layout(root)


HELP = ("左下方摇杆移动熊猫人，右下方按钮攻击与施放技能。\n打败一波波怪物，走到右边进入下一关。\n"
        "在英雄小屋强化装备，在伙伴小屋升级伙伴，布阵后一起出战！")
ABOUT = "熊猫人\n一只熊猫与伙伴们的冒险。\n感谢游玩！"


def info_panel(name, title, body, size=(560, 340), font=20):
    """A panel of text the game fills in (help from the key bindings, about with the version)."""
    w, h = size
    board = dialog("board", size, title, [
        text("body", (w / 2, h / 2 - 14), body, size=font, color=INK, area=(w - 60, h - 90), align="left"),
    ], close_name="Close_btn")
    return layout(screen(name, [dim(), board]))


# ---------------------------------------------------------------- main menu ----------------------

def hub_button(name, pos, picture, caption, anchor=(0.5, 0.5), children=None):
    """A 120 x 120 hub button; its picture carries the caption (the argument names it here)."""
    return button(name, pos, picture, anchor=anchor, children=children)


def menu_scene():
    root = screen("MenuScene", [
        image("bg", (0, 0), "menu/bg.png", anchor=(0, 0)),
        *topbar("熊猫人", "moneyTxt", (560, 446)),
        ui_button("back", (70, 446), "orange", "back", scale=0.7),
        button("bgMusicOn", (700, 446), "ui/icon_music_on.png"),
        button("soundOn", (752, 446), "ui/icon_sound_on.png"),
        # The pointers of the first visit are drawn at these widgets' positions: the two houses
        # with their lower-left corner, the formation and the battle button with their centre.
        hub_button("heroHouse", (40, 236), "menu/btn_heroHouse.png", "英雄小屋", anchor=(0, 0)),
        hub_button("partnerHouse", (190, 236), "menu/btn_partnerHouse.png", "伙伴小屋", anchor=(0, 0)),
        hub_button("setFighting", (400, 296), "menu/btn_setFighting.png", "布阵"),
        hub_button("shop", (550, 296), "menu/btn_shop.png", "商店"),
        hub_button("achievement", (100, 106), "menu/btn_achievement.png", "成就"),
        hub_button("task_box", (250, 106), "menu/btn_task.png", "任务",
                   children=[image("jing", (104, 104), "ui/icon_plus.png", scale=0.7, color=[255, 90, 60],
                                   visible=False)]),
        # Hidden until the menu finds today's treasure open (from 12:00).
        button("login_gift", (400, 106), "menu/btn_login_gift.png", visible=False),
        hub_button("battle", (730, 76), "menu/btn_battle.png", "出战"),
        panel("Panel_1", (0, 0), (800, 480), bg=(0, 0, 0), bg_opacity=60, touchEnabled=True),
    ])
    # The hub idles with a glow turning behind the battle button (the buttons themselves keep
    # their pressed look free of the timeline).
    root["children"].insert(len(root["children"]) - 3, sprite("battleGlow", (730, 76), "win_light.png", scale=0.42,
                                                               opacity=150))
    tracks = [track("battleGlow", "rotation", (0, 0), (120, 90)),
              track("battleGlow", "opacity", (0, 110), (60, 200), (120, 110))]
    return layout(root, timeline(120, tracks))


def new_hand_gift():
    board = dialog("board", (480, 320), "新手礼包", [
        image("goldIcon", (150, 180), "gold_icon.png"),
        text("goldTxt", (150, 120), "10000金币", size=20, color=INK),
        image("bottleIcon", (330, 180), "salve3_icon.png"),
        text("bottleTxt", (330, 120), "3个血瓶", size=20, color=INK),
        ui_button("accept", (240, 44), "green", "gift"),
    ], close_name="close_btn")
    root = screen("New_hand_Gift", [dim(), board])
    return layout(root, timeline(30, [track("board", "scale", (0, 0.4, "easeOut"), (14, 1.0))]))


def reward_box(name, x):
    return panel(name, (x, 120), (160, 70), [
        image("gold", (30, 35), "ui/icon_gold.png"),
        image("blood", (30, 35), "ui/icon_bottle.png", visible=False),
        text("num", (64, 35), "0", size=22, color=RED, anchor=(0, 0.5)),
    ])


def task_ui():
    board = dialog("board", (500, 320), "任务", [
        text("TaskText", (250, 220), "", size=24, color=INK),
        text("rewardCaption", (250, 200 - 20), "奖励", size=18, color=INK),
        reward_box("reward1", 80),
        reward_box("reward2", 270),
        # "OK" until the goal is reached; the panel puts the claim picture on it then.
        ui_button("chkBtn", (250, 46), "green", "confirm"),
    ], close_name="closeBtn")
    return layout(screen("Task_UI", [dim(), board]))


DAILY = ["500金币", "1000金币\n1个血瓶", "伙伴小鹰", "2000金币\n2个血瓶", "10000金币\n5个血瓶"]


def register():
    days = []
    for i in range(5):
        x = 70 + 100 * i
        days += [
            image("day%d" % i, (x, 200), "ui/slot_item.png", size=(90, 120), scale9=True),
            text("dayName%d" % i, (x, 244), "第%d天" % (i + 1), size=18, color=INK),
            text("dayGift%d" % i, (x, 186), DAILY[i], size=15, color=INK, area=(84, 60), align="center"),
            # The claimed mark sits below the gift text.
            image("hasAlready_%d" % i, (x, 158), "ui/icon_check.png", scale=0.8, visible=False),
        ]
    board = dialog("board", (540, 340), "每日登录奖励", days + [
        text("dayCaption", (230, 110), "今天是第", size=20, color=INK, anchor=(1, 0.5)),
        text("dayTxt", (250, 110), "1", size=24, color=RED),
        text("dayCaption2", (270, 110), "天", size=20, color=INK, anchor=(0, 0.5)),
        ui_button("chkBtn", (270, 46), "green", "claim"),
    ], close_name="Close_btn")
    board["children"].insert(1, sprite("claimGlow", (270, 46), "win_light.png", scale=0.3, opacity=120))
    root = screen("Register", [dim(), board])
    return layout(root, timeline(60, [track("claimGlow", "rotation", (0, 0), (60, 60)),
                                      track("claimGlow", "opacity", (0, 90), (30, 180), (60, 90))]))


ROW_H = 90


def achievement_scene():
    rows = []
    inner_h = ROW_H * 11
    for i in range(1, 12):
        y = inner_h - ROW_H * i
        rows.append(panel("Node_%d" % i, (0, y), (700, 86), [
            image("rowBg", (0, 0), "ui/list_row.png", anchor=(0, 0), size=(700, 86), scale9=True),
            text("Achievement_title", (20, 62), "", size=22, color=INK, anchor=(0, 0.5)),
            text("explain", (20, 30), "", size=16, color=INK, anchor=(0, 0.5)),
            text("complete", (330, 30), "0", size=16, color=GREEN, anchor=(1, 0.5)),
            text("slash", (336, 30), "/", size=16, color=INK, anchor=(0, 0.5)),
            text("condition", (348, 30), "0", size=16, color=INK, anchor=(0, 0.5)),
            text("rewardCaption", (430, 62), "奖励", size=16, color=INK, anchor=(0, 0.5)),
            text("reward", (430, 32), "", size=18, color=(200, 110, 20), anchor=(0, 0.5)),
            ui_button("get_btn", (620, 43), "green", "claim", scale=0.7),
            image("Achievement_get", (620, 43), "ui/icon_check.png", visible=False),
        ]))
    sv = make("ScrollView", "ScrollView_1", (50, 16), (700, 386), (0, 0), rows, direction="vertical",
              innerSize=(700, inner_h), bounce=True, touchEnabled=True)
    root = screen("AchievementScene", [
        image("bg", (0, 0), "menu/bg.png", anchor=(0, 0)),
        *topbar("成就"),
        close_button("close_btn", (766, 446)),
        sv,
    ])
    return layout(root)


def store_item(i):
    x = 90 + 180 * i
    return panel("item_%d" % i, (x, 210), (0, 0), [
        image("slotBg", (0, -25), "ui/slot_item.png", size=(168, 300), scale9=True),
        # The count sits on the picture's lower right corner (the picture goes at the slot's origin).
        text("amount_Txt", (52, -44), "", size=20, color=RED, z=10),
        text("descTxt", (0, -88), "", size=14, color=INK, area=(150, 56)),
        # Hidden until the store puts an item here: an empty place offers nothing to buy.
        image("gold_img", (-40, -130), "ui/icon_gold.png", scale=0.6, visible=False),
        text("buy_Txt", (-20, -130), "", size=20, color=GOLD, anchor=(0, 0.5)),
        ui_button("btn_buy", (0, -160), "green", "buy", scale=0.6, visible=False),
        image("img_buy", (0, -150), "store/bought.png", visible=False),
    ])


def store_scene():
    tabs = []
    for i, (n, cap) in enumerate((("btn_gold", "辅助"), ("btn_strengthen", "强化"), ("btn_hot", "热卖"))):
        x = 160 + 160 * i
        tabs.append(button(n, (x, 392), "ui/tab_off.png", title=cap, tag=i))
        tabs.append(button(n + "1", (x, 392), "ui/tab_on.png", title=cap, tag=i))
    pages = [make("PageView", "PageView_%d" % t, (40, 30), (720, 330), (0, 0),
                  [panel("Panel_0", (0, 0), (720, 330), [store_item(i) for i in range(4)])], touchEnabled=True)
             for t in range(3)]
    root = screen("StoreScene", [
        image("bg", (0, 0), "menu/bg.png", anchor=(0, 0)),
        *topbar("商店", "moneyTxt", (560, 446)),
        close_button("close_btn", (766, 446)),
        *tabs,
        *pages,
    ])
    return layout(root)


# ---------------------------------------------------------------- stage and raid selection -------

STAGE_SPOTS = [(90, 90), (200, 190), (320, 110), (430, 210), (540, 120), (630, 230)]


def stage_page(c):
    kids = [image("map", (0, 0), "select/map_%d.png" % c, anchor=(0, 0), size=(700, 320), scale9=True)]
    for s, (x, y) in enumerate(STAGE_SPOTS, start=1):
        kids.append(button("stage%d_%d" % (c, s), (x, y), "ui/stage_node.png", children=[
            text("stageLabel", (42, -8), "%d-%d" % (c, s), size=18, color=INK),
            node("star", (42, -28), stars((0, 0), 0.35, 15))]))
    kids.append(image("selectItem", STAGE_SPOTS[0], "select_frame.png", visible=False))
    return panel("Panel_%d" % c, (0, 0), (700, 320), kids)


def good_items():
    slots = [panel("gooditem%d" % p, (236 + 64 * (p - 1), 40), (56, 56), [
        image("slot", (28, 28), "ui/slot_item.png", scale=0.78)]) for p in range(1, 5)]
    return node("gooditem_node", (0, 0), [
        node("Node_41", (0, 0), [text("previewCaption", (236, 110), "本章极品装备", size=16, color=WHITE,
                                      anchor=(0, 0.5))] + slots),
        make("Node", "Node_42", (0, 0), None, None, visible=False, children=[image("lockIcon", (360, 68), "ui/icon_lock.png"),
                                 text("lockTxt", (390, 68), "通关前一章后开放", size=16, color=WHITE,
                                      anchor=(0, 0.5))]),
    ])


def equip_desc():
    return panel("equipDesc", (210, 110), (380, 240), [
        image("frame", (0, 0), "ui/panel_small.png", anchor=(0, 0), size=(380, 240), scale9=True),
        image("item", (70, 170), "ui/slot_item.png"),
        text("nameTxt", (130, 190), "", size=22, color=INK, anchor=(0, 0.5)),
        text("levelTxt", (130, 156), "", size=18, color=INK, anchor=(0, 0.5)),
        text("descTxt", (190, 80), "", size=16, color=INK, area=(330, 90), align="left"),
        close_button("Close_btn", (362, 222)),
    ], visible=False)


def select_stage():
    pv = make("PageView", "PageView", (50, 86), (700, 320), (0, 0), [stage_page(c) for c in range(1, 6)],
              touchEnabled=True)
    root = screen("SelectStageScene", [
        image("bg", (0, 0), "select/bg.png", anchor=(0, 0)),
        *topbar("选择关卡", "menoyTxt", (600, 446)),
        ui_button("back_btn", (70, 446), "orange", "back", scale=0.7),
        label("combatCaption", (190, 446), "战力", size=18, color=WHITE),
        text("combatTxt", (236, 446), "0", size=22, color=GREEN, anchor=(0, 0.5)),
        pv,
        button("left_btn", (26, 246), "ui/icon_arrow_left.png"),
        button("right_btn", (774, 246), "ui/icon_arrow_right.png"),
        *[image("pageItem_%d" % i, (368 + 16 * i, 76), "ui/page_dot_on.png") for i in range(5)],
        image("infoBg", (0, 0), "ui/panel_topbar.png", anchor=(0, 0), size=(800, 70), scale9=True),
        text("col_1", (40, 48), "1", size=24, color=WHITE),
        text("colDash", (56, 48), "-", size=24, color=WHITE),
        text("col_2", (72, 48), "1", size=24, color=WHITE),
        label("enemyCaption", (20, 18), "敌人战力", size=16, color=WHITE),
        text("enemy_combatTxt", (100, 18), "0", size=18, color=RED, anchor=(0, 0.5)),
        image("starIcon", (120, 48), "ui/icon_star_on.png", scale=0.5),
        text("nowStartTxt", (138, 48), "0", size=20, color=GOLD, anchor=(0, 0.5)),
        good_items(),
        ui_button("specialstage_btn", (566, 48), "purple", "raid", scale=0.8),
        # The first-visit pointer blinks over (655, 31) to (791, 83).
        ui_button("battle_btn", (708, 48), "red", "battle", scale=0.8),
        equip_desc(),
    ])
    return layout(root)


RAID_NAMES = ["森林试炼", "荒漠试炼", "冰原试炼"]
RAID_SPOTS = [(110, 150), (220, 250), (330, 150), (440, 250), (550, 150), (660, 250)]


def raid_panel(p):
    kids = [image("frame", (0, 0), "ui/panel_large.png", anchor=(0, 0), size=(760, 400), scale9=True),
            text("raidTitle", (380, 370), RAID_NAMES[p], size=TITLE_SIZE, color=INK)]
    for s, (x, y) in enumerate(RAID_SPOTS, start=1):
        kids.append(button("special_stage%d" % s, (x, y), "ui/stage_node.png", children=[
            text("stageLabel", (42, -8), "第%d关" % s, size=18, color=INK),
            node("star", (42, -28), stars((0, 0), 0.35, 15))]))
    kids += [
        image("selectItem", RAID_SPOTS[0], "select_frame.png"),
        label("combatCaption", (30, 70), "我的战力", size=18),
        text("combatTxt", (120, 70), "0", size=20, color=GREEN, anchor=(0, 0.5)),
        label("enemyCaption", (30, 40), "敌人战力", size=18),
        text("enemy_combatTxt", (120, 40), "0", size=20, color=RED, anchor=(0, 0.5)),
        label("countCaption", (280, 56), "今日剩余次数", size=18),
        text("Challenge_num", (400, 56), "3", size=22, color=RED, anchor=(0, 0.5)),
        ui_button("back_btn", (520, 50), "orange", "back", scale=0.8),
        ui_button("battle_btn", (670, 50), "red", "battle", scale=0.8),
    ]
    return panel("Panel_%d" % p, (20, 30), (760, 400), kids, visible=False, touchEnabled=True)


def select_raid():
    entries = []
    for i in range(3):
        x = 160 + 240 * i
        entries.append(button("col_spec_in%d" % i, (x, 240), "ui/panel_small.png", size=(200, 250), children=[
            text("raidName", (100, 210), RAID_NAMES[i], size=26, color=INK),
            text("raidTip", (100, 75), "通关第%d章后开放" % (i + 1), size=16, color=INK),
        ]))
        entries.append(image("Lock_%d" % (i + 1), (x, 250), "ui/icon_lock.png", scale=1.5))
        entries.append(panel("Challenge_info%d" % (i + 1), (x - 90, 124), (180, 36), [
            text("countCaption", (10, 18), "今日次数", size=16, color=INK, anchor=(0, 0.5)),
            text("Challenge_num", (150, 18), "3", size=20, color=RED),
        ]))
    root = screen("SelectRaidScene", [
        image("bg", (0, 0), "select/bg.png", anchor=(0, 0)),
        *topbar("特殊关卡", "menoy_num", (600, 446)),
        ui_button("Button_2", (70, 446), "orange", "back", scale=0.7),
        *entries,
        *[raid_panel(p) for p in range(3)],
    ])
    return layout(root)


# ---------------------------------------------------------------- hero house ---------------------

# Where the first-visit guide aims: backpack entry 0, the armour place, the strengthen button,
# the house's close button; skill 1 for the skill branch.
ITEM0 = (484, 346)
# Gold figures on the light boards (the bright gold of the top bar is for dark wood).
PRICE = (176, 96, 0)
PRICE_GREEN = (40, 140, 40)
ITEM_STEP_X, ITEM_STEP_Y = 82, 70
PAGE_ORIGIN = (440, 80)


def house_scene():
    pages = []
    for p in range(4):
        kids = []
        for k in range(16):
            n = 16 * p + k
            col, row = k % 4, k // 4
            x = ITEM0[0] - PAGE_ORIGIN[0] + ITEM_STEP_X * col
            y = ITEM0[1] - PAGE_ORIGIN[1] - ITEM_STEP_Y * row
            kids.append(image("slot%d" % n, (x, y), "ui/slot_item.png", scale=0.92))
            kids.append(node("item_%d" % n, (x, y)))
        if p == 3:
            for k in range(16):
                col, row = k % 4, k // 4
                x = ITEM0[0] - PAGE_ORIGIN[0] + ITEM_STEP_X * col
                y = ITEM0[1] - PAGE_ORIGIN[1] - ITEM_STEP_Y * row
                kids.append(image("lock_%d" % (k + 1), (x, y), "ui/icon_lock.png", visible=False))
        pages.append(panel("page_%d" % p, (0, 0), (340, 310), kids))
    itempage = make("PageView", "itempage", PAGE_ORIGIN, (340, 310), (0, 0), pages, touchEnabled=True)
    equip_pos = {1: (70, 361), 2: (208, 361), 3: (70, 262), 4: (208, 262)}
    equip_pic = {1: "weapon", 2: "armour", 3: "accessory", 4: "rune"}
    equips = [panel("equip%d" % k, (x, y), (84, 84), [image("slotPic", (42, 42), "ui/slot_%s.png" % equip_pic[k])],
                    anchor=(0.5, 0.5)) for k, (x, y) in equip_pos.items()]
    skill_pics = ["battle_skill1_1.png", "battle_skill2_1.png", "battle_skill3_1.png", "battle_dazhao_1.png",
                  "battle_skill5_1.png", "battle_skill6_1.png"]
    skills = [button("skill_%d" % i, (60 + 62 * i, 141), skill_pics[i], scale=0.7, tag=i + 1) for i in range(6)]
    locks = [button("skillLock_%d" % i, (60 + 62 * i, 141), "ui/icon_lock.png", tag=i) for i in range(3, 6)]
    stat = []
    for i, (cap, name, change) in enumerate((("生命", "hpTxt", "hpChangeTxt"), ("攻击", "attTxt", "attackChangeTxt"),
                                             ("防御", "defTxt", "defenesChangeTxt"))):
        x = 30 + 128 * i
        stat += [label(name + "Cap", (x, 200), cap, size=16),
                 text(name, (x + 36, 200), "0", size=18, color=INK, anchor=(0, 0.5)),
                 text(change, (x + 36, 180), "", size=14, color=GREEN, anchor=(0, 0.5))]
    root = screen("HouseScene", [
        image("bg", (0, 0), "menu/bg.png", anchor=(0, 0)),
        image("board", (8, 8), "ui/panel_large.png", anchor=(0, 0), size=(784, 400), scale9=True),
        *topbar("英雄小屋", "moneyTxt", (640, 446), [
            label("lvCap", (20, 446), "LV", size=18, color=GOLD),
            text("levelTxt", (50, 446), "1", size=22, color=WHITE, anchor=(0, 0.5)),
            image("expFrame", (190, 446), "battle/bar_frame.png", scaleX=0.6),
            bar("LoadingBar_1", (190, 446), "battle/bar_exp.png", scaleX=0.6, percent=0),
            text("expTxt", (190, 446), "0/0", size=14, color=WHITE),
            label("combatCap", (470, 446), "战力", size=18, color=WHITE),
            text("combat_txt", (514, 446), "0", size=22, color=GREEN, anchor=(0, 0.5)),
        ]),
        close_button("close_btn", (755, 408)),
        *equips,
        node("avatar", (330, 270)),
        # Above the hero and the title badge he wears.
        ui_button("title_btn", (330, 399), "purple", "title", scale=0.55),
        *stat,
        *skills,
        *locks,
        text("buyskill_Text", (308, 104), "5级开放辅助技能", size=14, color=RED),
        itempage,
        *[image("pagePoint_%d" % i, (583 + 18 * i, 97), "ui/page_dot_on.png") for i in range(4)],
        text("buybag_Text", (610, 70), "", size=14, color=INK, visible=False),
        image("tipBg", (20, 14), "ui/panel_tooltip.png", anchor=(0, 0), size=(390, 76), scale9=True),
        text("CequipTipTxt_0", (32, 72), "", size=18, color=INK, anchor=(0, 0.5)),
        text("CequipTipTxt_1", (32, 40), "", size=15, color=WHITE, anchor=(0, 0.5), area=(370, 40), align="left"),
        ui_button("btn_strong", (500, 48), "orange", "strengthen", scale=0.85),
        image("gold2", (470, 81), "ui/icon_gold.png", scale=0.5),
        text("strongMoney", (488, 81), "0", size=18, color=PRICE, anchor=(0, 0.5)),
        image("maxStrong", (470, 81), "ui/icon_star_on.png", scale=0.5, visible=False, children=[
            text("maxCap", (56, 24), "已满级", size=36, color=PRICE, anchor=(0, 0.5))]),
        ui_button("btn_sale", (668, 48), "red", "sell", scale=0.85),
        image("gold3", (640, 81), "ui/icon_gold.png", scale=0.5),
        text("saleMoney", (658, 81), "0", size=18, color=PRICE, anchor=(0, 0.5)),
        image("select_frame", equip_pos[1], "select_frame.png", visible=False),
        image("skill_frame", (60, 141), "select_frame2.png", visible=False),
        panel("Panel", (0, 0), (800, 480), bg=(0, 0, 0), bg_opacity=90, touchEnabled=True),
    ])
    return layout(root, timeline(20, [track("board", "opacity", (0, 0), (20, 255))]))


def strengthen_ui():
    x0, y0, w, h = 189, 30, 422, 399
    kids = [
        image("frame", (0, 0), "ui/panel_large.png", anchor=(0, 0), size=(w, h), scale9=True),
        image("titlePlate", (w / 2, h - 4), "ui/title_plate.png"),
        text("titleTxt", (w / 2, h - 4), "强化", size=TITLE_SIZE, color=WHITE),
        close_button("Close_btn", (593 - x0, 411 - y0)),
        image("itemSlot", (80, 300), "ui/slot_item.png"),
        image("item", (80, 300), "ui/slot_item.png"),
        node("effect", (80, 300)),
        text("nameTxt", (140, 318), "", size=22, color=INK, anchor=(0, 0.5)),
        text("levelTxt", (140, 286), "", size=18, color=INK, anchor=(0, 0.5)),
        label("nowCap", (30, 240), "当前", size=16),
        text("descTxt", (90, 240), "", size=16, color=INK, anchor=(0, 0.5)),
        label("nextCap", (30, 180), "强化后", size=16, color=PRICE_GREEN),
        text("nextLVTxt", (90, 180), "", size=16, color=PRICE_GREEN, anchor=(0, 0.5)),
        node("gold_Node", (w / 2, 122), [
            image("goldIcon", (-30, 0), "ui/icon_gold.png", scale=0.6),
            text("moneyTxt", (-10, 0), "0", size=22, color=PRICE, anchor=(0, 0.5)),
        ]),
        ui_button("btn_strong", (347 - x0, 76 - y0), "orange", "strengthen", scale=0.9),
        ui_button("btn_strongMax", (498 - x0, 59 - y0), "orange", "strongmax", scale=0.9),
    ]
    root = screen("Strengthen_UI", [dim(opacity=120), panel("board", (x0, y0), (w, h), kids)])
    return layout(root)


def item_panel(name, title, buttons, extra=()):
    kids = [
        image("itemSlot", (80, 190), "ui/slot_item.png"),
        image("item", (80, 190), "ui/slot_item.png"),
        text("nameTxt", (140, 206), "", size=22, color=INK, anchor=(0, 0.5)),
        text("levelTxt", (140, 174), "", size=18, color=INK, anchor=(0, 0.5)),
        text("descTxt", (200, 122), "", size=16, color=INK, area=(340, 50), align="left"),
        *extra,
        *buttons,
    ]
    board = dialog("board", (400, 300), title, kids, close_name="Close_btn")
    return layout(screen(name, [dim(opacity=120), board]))


def sell_ui():
    return item_panel("Sell_UI", "出售", [ui_button("sell_btn", (200, 40), "red", "sell")], [
        label("priceCap", (120, 84), "售价", size=18),
        image("goldIcon", (180, 84), "ui/icon_gold.png", scale=0.6),
        text("moneyTxt", (198, 84), "0", size=20, color=PRICE, anchor=(0, 0.5)),
    ])


def buybag_ui():
    board = dialog("board", (400, 300), "购买辅助技能", [
        image("itemSlot", (80, 190), "ui/slot_item.png"),
        image("item", (80, 190), "battle_skill5_1.png"),
        text("tipTxt", (250, 190), "", size=16, color=INK, area=(230, 90), align="left"),
        image("gold_img", (150, 96), "ui/icon_gold.png", scale=0.6),
        text("gold_money", (170, 96), "0", size=22, color=PRICE, anchor=(0, 0.5)),
        ui_button("Buy_btn", (200, 40), "green", "buy"),
    ], close_name="Close_btn")
    return layout(screen("Buybag_UI", [dim(opacity=120), board]))


def title_list():
    entries = []
    for i, tid in enumerate(TITLES, start=1):
        col, row = (i - 1) % 4, (i - 1) // 4
        x, y = 40 + 180 * col, 300 - 92 * row
        entries.append(panel("title%d" % i, (x, y), (170, 88), [
            button(str(tid), (85, 44), "ui/slot_item.png", size=(168, 86)),
            image("title_img", (85, 44), "title_img/%d.png" % tid),
            image("check", (150, 70), "ui/icon_check.png", scale=0.6, visible=False),
        ]))
    root = screen("title_list", [
        dim(opacity=120),
        image("board", (400, 226), "ui/panel_large.png", size=(760, 440), scale9=True),
        image("titlePlate", (400, 442), "ui/title_plate.png"),
        text("titleTxt", (400, 442), "称号", size=TITLE_SIZE, color=WHITE),
        close_button("close_btn", (762, 428)),
        *entries,
    ])
    return layout(root)


# ---------------------------------------------------------------- partners -----------------------

def partner_house():
    kids = []
    for i, pid in enumerate(PARTNERS):
        col, row = i % 2, i // 2
        x, y = 52 + 84 * col, 362 - 80 * row
        kids.append(button("Button%d" % pid, (x, y), "ui/slot_item.png", size=(80, 76), children=[
            image("boss%dicon" % pid, (40, 38), "partnerIcon/boss%02dicon.png" % (i + 1), scale=0.72),
            image("Lock%d" % pid, (62, 18), "ui/icon_lock.png", scale=0.6),
        ]))
    stats = []
    for i, (cap, name) in enumerate((("生命", "hp_num"), ("攻击", "attack_num"), ("防御", "def_num"))):
        y = 246 - 30 * i
        stats += [label(name + "Cap", (560, y), cap, size=18),
                  text(name, (610, y), "0", size=20, color=INK, anchor=(0, 0.5))]
    # The statistics keep right of the quality badge the screen puts beside the stage (395 to 515).
    lvup = panel("Lvup_info", (690, 160), (100, 130), [
        label("nextCap", (4, 116), "下一级", size=16),
        text("LVuptext", (70, 116), "2", size=18, color=GREEN, anchor=(0, 0.5)),
        text("hp_num", (10, 86), "+0", size=18, color=GREEN, anchor=(0, 0.5)),
        text("attack_num", (10, 56), "+0", size=18, color=GREEN, anchor=(0, 0.5)),
        text("def_num", (10, 26), "+0", size=18, color=GREEN, anchor=(0, 0.5)),
    ])
    root = screen("partnerhouse", [
        image("bg", (0, 0), "menu/bg.png", anchor=(0, 0)),
        image("board", (8, 8), "ui/panel_large.png", anchor=(0, 0), size=(784, 400), scale9=True),
        *topbar("伙伴小屋", "money_all", (600, 446)),
        close_button("Close_btn", (772, 412)),
        *kids,
        # The partner figure is centred on this node, its feet 50 below it.
        image("stageDisc", (300, 150), "ui/slot_item.png", size=(200, 40), scale9=True, opacity=110),
        node("ShowPetNode", (300, 200)),
        button("ShowPetBtn", (300, 230), "ui/mask.png", size=(160, 200), opacity=0),
        image("partnername01", (300, 370), "partnerIcon/boss01name.png", visible=False),
        text("introduction_text", (630, 336), "", size=16, color=INK, area=(300, 90), align="left"),
        label("lvCap", (560, 276), "等级", size=18),
        text("LVtext", (610, 276), "1", size=20, color=INK, anchor=(0, 0.5)),
        *stats,
        lvup,
        image("partnerSkill_1", (530, 120), "partnerSkillIcon/111.png"),
        button("partnerSkillBtn_1", (530, 120), "ui/mask.png", size=(64, 64), opacity=0),
        image("partnerSkill_2", (610, 120), "partnerSkillIcon/112.png"),
        button("partnerSkillBtn_2", (610, 120), "ui/mask.png", size=(64, 64), opacity=0),
        image("public_gold", (510, 46), "ui/icon_gold.png", scale=0.6),
        text("Lvup_money", (530, 46), "0", size=20, color=DEEP_GOLD, anchor=(0, 0.5)),
        ui_button("unlock_btn", (690, 48), "orange", "unlock", scale=0.85),
        ui_button("Lv_up_btn", (690, 48), "orange", "levelup", scale=0.85),
    ])
    return layout(root)


# The formation places, 3 x 3: columns back to front, rows top to bottom (place 1 is the top of
# the back column); the tutorial's second pointer aims at place 1.
PLACE0 = (529, 368)


def queue_scene():
    places = []
    for n in range(1, 10):
        col, row = (n - 1) % 3, (n - 1) // 3
        # 96 x 96 like a partner's portrait, shown at 84: the portrait put on a place copies its scale.
        places.append(button("hand_icon%d" % n, (PLACE0[0] + 90 * col, PLACE0[1] - 90 * row), "ui/slot_item.png",
                             size=(96, 96), scale=0.88))
    inner_h = 900
    # The list's entries copy these placeholders' place and scale: portrait-sized, shown at 82.
    list_slots = [image("hand_icon%d" % k, (60, inner_h - 56 - 88 * (k - 1)), "ui/slot_item.png", size=(96, 96),
                        scale9=True, scale=0.85) for k in range(1, 11)]
    sv = make("ScrollView", "ScrollView_2", (20, 30), (120, 390), (0, 0),
              [panel("Panel_5", (0, 0), (120, inner_h), list_slots)], direction="vertical",
              innerSize=(120, inner_h), touchEnabled=True)
    root = screen("QueueScene", [
        image("bg", (0, 0), "menu/bg.png", anchor=(0, 0)),
        image("board", (150, 8), "ui/panel_large.png", anchor=(0, 0), size=(642, 400), scale9=True),
        *topbar("布阵"),
        close_button("Close_btn", (776, 412)),
        *places,
        text("frontCap", (PLACE0[0] + 180, PLACE0[1] - 232), "前排", size=14, color=INK),
        text("backCap", (PLACE0[0], PLACE0[1] - 232), "后排", size=14, color=INK),
        sv,
        label("combatCap", (170, 446), "战力", size=18, color=WHITE),
        bmtext("Combat_num", (216, 446), "0", "combat_num", anchor=(0, 0.5)),
        # The shown partner stands centred on (335, 310), its feet at 260.
        image("stageDisc", (335, 262), "ui/slot_item.png", size=(200, 40), scale9=True, opacity=110),
        button("ShowPetBtn", (335, 330), "ui/mask.png", size=(160, 200), opacity=0),
        # The skill buttons bob at (270, 230) and (400, 230) and the quality badge sits between
        # them: the name goes beside the statistics.
        image("partnername01", (380, 118), "partnerIcon/boss01name.png"),
        label("lvCap", (170, 130), "等级", size=16),
        bmtext("BitmapFontLabel_1", (220, 130), "", "level_num", anchor=(0, 0.5)),
        label("hpCap", (170, 100), "生命", size=16),
        bmtext("BitmapFontLabel_3", (220, 100), "", "level_num", anchor=(0, 0.5)),
        label("attCap", (170, 70), "攻击", size=16),
        bmtext("BitmapFontLabel_4", (220, 70), "", "level_num", anchor=(0, 0.5)),
        label("defCap", (170, 40), "防御", size=16),
        bmtext("BitmapFontLabel_5", (220, 40), "", "level_num", anchor=(0, 0.5)),
        label("countCap", (490, 90), "出战", size=18),
        text("Text_11", (540, 90), "0", size=20, color=GREEN),
        text("countSlash", (556, 90), "/", size=20, color=INK),
        text("Text_12", (572, 90), "3", size=20, color=INK),
        panel("Panel_8", (420, 44), (240, 30), [
            text("Text_8", (40, 15), "20", size=16, color=RED, anchor=(1, 0.5)),
            text("nextCap", (44, 15), "级可出战", size=16, color=INK, anchor=(0, 0.5)),
            text("Text_9", (114, 15), "4", size=16, color=RED, anchor=(0, 0.5)),
            text("nextCap2", (128, 15), "名伙伴", size=16, color=INK, anchor=(0, 0.5)),
        ]),
        ui_button("embattle_btn_battle_1", (700, 44), "red", "battle", scale=0.8),
        panel("Panel", (0, 0), (800, 480), bg=(0, 0, 0), bg_opacity=90, touchEnabled=True),
    ])
    return layout(root)


def layouts():
    return {
        "SceneUI/StartScene": start_scene(),
        "UI/help_UI": info_panel("help_UI", "帮助", HELP, size=(740, 450), font=17),
        "UI/about_UI": info_panel("about_UI", "关于", ABOUT, size=(640, 320), font=17),
        "SceneUI/MenuScene": menu_scene(),
        "UI/New_hand_Gift": new_hand_gift(),
        "UI/Task_UI": task_ui(),
        "UI/Register": register(),
        "UI/AchievementScene": achievement_scene(),
        "UI/StoreScene": store_scene(),
        "SceneUI/SelectStageScene": select_stage(),
        "SceneUI/SelectRaidScene": select_raid(),
        "UI/house/HouseScene": house_scene(),
        "UI/house/Strengthen_UI": strengthen_ui(),
        "UI/house/Sell_UI": sell_ui(),
        "UI/house/Buybag_UI": buybag_ui(),
        "UI/title_list": title_list(),
        "UI/partnerhouse": partner_house(),
        "UI/QueueScene": queue_scene(),
    }
