"""Overlays of the battle and the shared dialogs: pause, revive, dialogue, result, reward cards,
new partner, assist dialog, message box, combat panel."""

from grammar import dialog, dim, label
from theme import GOLD, GREEN, INK, PALE, RED, SMALL_SIZE, WHITE
from ui import (button, image, layout, make, node, panel, screen, text, timeline, track, ui_button)


def pause():
    w, h = 440, 300
    kids = [
        image("frame", (0, 0), "ui/panel_medium.png", anchor=(0, 0), size=(w, h), scale9=True),
        image("titlePlate", (w / 2, h - 4), "ui/title_plate.png"),
        text("titleTxt", (w / 2, h - 4), "暂停", size=28, color=WHITE),
        ui_button("continueBtn", (w / 2, 200), "green", "resume"),
        ui_button("resetBtn", (120, 128), "orange", "restart"),
        ui_button("selectStageBtn", (320, 128), "blue", "selectstage"),
        ui_button("back_town", (120, 56), "blue", "home"),
        ui_button("shopBtn", (320, 56), "blue", "shop"),
        button("bgMusicOn", (w - 86, h - 48), "ui/icon_music_on.png"),
        button("soundOn", (w - 34, h - 48), "ui/icon_sound_on.png"),
    ]
    return layout(make("Layout", "PauseBattleUI", (0, 0), (w, h), (0, 0), kids))


def reviviscence():
    box_w, box_h = 440, 300
    x0, y0 = 400 - box_w / 2, 240 - box_h / 2
    hero = panel("Node_3", (0, 0), (800, 480), [
        text("heroTip", (400, 250), "免费复活一次，满血继续战斗！", size=22, color=INK),
        ui_button("enter_btn", (413, 130), "green", "revive"),
    ])
    partner = panel("Node_4", (0, 0), (800, 480), [
        text("partnerTip", (400, 250), "免费复活伙伴一次，满血回到战场！", size=22, color=INK),
        ui_button("enter_btn", (413, 130), "green", "revive"),
    ], visible=False)
    root = screen("reviviscence", [
        dim(),
        image("frame", (x0, y0), "ui/panel_medium.png", anchor=(0, 0), size=(box_w, box_h), scale9=True),
        image("titlePlate", (400, y0 + box_h - 4), "ui/title_plate.png"),
        text("titleTxt", (400, y0 + box_h - 4), "复活", size=28, color=WHITE),
        text("loseTip", (400, 310), "熊猫人倒下了…", size=24, color=RED),
        # Shown in place of the offer once the slot's free revive is spent.
        text("heroUsedTip", (400, 220), "这个存档的免费复活已经用过了。\n先撤退，变强了再来挑战吧！", size=22,
             color=INK, area=(380, 90), align="center", visible=False),
        text("partnerUsedTip", (400, 220), "伙伴的免费复活已经用过了，\n这场战斗只能靠你了！", size=22,
             color=INK, area=(380, 90), align="center", visible=False),
        hero, partner,
        button("Close_btn", (x0 + box_w - 18, y0 + box_h - 18), "ui/btn_close.png"),
    ])
    return layout(root)


def conversation():
    root = screen("ConversationUI", [
        panel("Tap", (0, 0), (800, 480), [], touchEnabled=True),
        image("textBox", (400, 70), "ui/list_row.png", size=(760, 130), scale9=True),
        image("TalkingMan", (150, 150), "partnerIcon/boss01name.png", visible=False),
        image("Talkingenemy", (650, 150), "partnerIcon/boss02name.png", visible=False),
        text("Conversation_string", (400, 70), "", size=22, color=INK, area=(640, 100), align="left"),
        text("tapTip", (760, 16), "点击继续 ▶", size=SMALL_SIZE, color=INK, anchor=(1, 0)),
    ])
    return layout(root)


def end_ui():
    stars = []
    for n in range(1, 6):
        x = 400 + (n - 3) * 84
        stars.append(image("star_%d_effect" % n, (x, 300), "win_light.png", scale=0.22, opacity=200))
        stars.append(image("star_%d" % n, (x, 300), "ui/star_big_on.png"))
    root = screen("End_Ui", [
        dim(opacity=170),
        image("board", (400, 230), "ui/panel_large.png", size=(560, 360), scale9=True),
        image("winPlate", (400, 400), "ui/result_win.png"),
        *[image("starBack%d" % n, (400 + (n - 3) * 84, 300), "ui/star_big_off.png") for n in range(1, 6)],
        *stars,
        text("timeCaption", (300, 226), "用时", size=22, color=INK, anchor=(1, 0.5)),
        text("mins", (330, 226), "00", size=24, color=INK),
        text("colon", (350, 226), ":", size=24, color=INK),
        text("second", (370, 226), "00", size=24, color=INK),
        image("expIcon", (280, 180), "ui/icon_exp.png", scale=0.7),
        text("exp", (306, 180), "0", size=22, color=GREEN, anchor=(0, 0.5)),
        image("goldIcon", (450, 180), "ui/icon_gold.png", scale=0.7),
        text("get_money", (476, 180), "0", size=22, color=GOLD, anchor=(0, 0.5)),
        ui_button("homeBtn", (400, 92), "green", "next", visible=False),
    ])
    tl = timeline(40, [
        track("board", "scale", (0, 0.3, "easeOut"), (14, 1.0)),
        track("board", "opacity", (0, 0), (10, 255)),
        track("winPlate", "position", (0, (400, 560), "easeOut"), (20, (400, 400))),
    ])
    return layout(root, tl)


def lose_ui():
    root = screen("Lose_UI", [
        dim(opacity=170),
        image("board", (400, 240), "ui/panel_large.png", size=(600, 380), scale9=True),
        image("losePlate", (400, 400), "ui/result_lose.png"),
        text("tip", (400, 318), "胜败乃兵家常事，变强了再来挑战吧！", size=22, color=INK),
        text("upTip", (400, 274), "去这里变得更强：", size=18, color=INK),
        ui_button("upHeroBtn", (225, 214), "blue", "herohouse"),
        ui_button("upPartnerBtn", (400, 214), "blue", "partnerhouse"),
        ui_button("setFightingBtn", (575, 214), "blue", "formation"),
        ui_button("shopBtn", (400, 144), "blue", "shop"),
        ui_button("homeBtn", (290, 78), "blue", "home"),
        ui_button("replayeBtn", (510, 78), "orange", "replay"),
    ])
    return layout(root)


CARD_POS = [(260, 330), (400, 330), (540, 330), (260, 175), (400, 175), (540, 175)]


def bonus():
    cards = []
    for i, (x, y) in enumerate(CARD_POS):
        front = image("poker_front%d" % i, (x, y), "ui/card_front.png", scale=0.85, visible=False, children=[
            make("Node", "itemicon", (60, 92)),
            text("Text", (60, 28), "", size=18, color=INK),
        ])
        cards.append(node("card%d" % i, (0, 0), [
            button("poker_back%d" % i, (x, y), "ui/card_back.png", scale=0.85),
            front,
            node("poker", (x, y)),
        ]))
    into = node("Into_Node", (0, 0), [
        text("Text_9", (250, 448), "剩余次数：", size=20, color=WHITE, anchor=(1, 0.5)),
        text("Text_10", (560, 448), "翻牌价格：", size=20, color=WHITE, anchor=(1, 0.5)),
    ])
    # The counters sit inside their captions so their paths read Into_Node/Text_9/num.
    into["children"][0]["children"] = [text("num", (104, 12), "3", size=22, color=GOLD, anchor=(0, 0.5))]
    into["children"][1]["children"] = [text("money", (104, 12), "0", size=22, color=GOLD, anchor=(0, 0.5))]
    root = screen("Bonus", [
        dim(opacity=190),
        text("title", (400, 410), "翻牌奖励 — 第一张免费！", size=26, color=(255, 226, 120)),
        into,
        *cards,
        panel("end_btn", (0, 0), (800, 100), [
            ui_button("homeBtn", (220, 48), "blue", "home"),
            ui_button("replayeBtn", (400, 48), "orange", "replay"),
            ui_button("nextStageBtn", (580, 48), "green", "next"),
        ]),
        ui_button("Close_btn", (400, 48), "grey", title="收下奖励", visible=False),
    ])
    tracks = []
    for i, (x, y) in enumerate(CARD_POS):
        s = 3 * i
        tracks.append(track("poker_back%d" % i, "position", (0, (400, -120)), (s, (400, -120), "easeOut"),
                            (s + 12, (x, y))))
    return layout(root, timeline(30, tracks))


def new_partner():
    board = dialog("board", (640, 380), "新伙伴加入", [
        # The partner figure stands centred on (315, 270) of the screen, its feet at 220.
        image("stage", (235, 170), "ui/slot_item.png", size=(240, 50), scale9=True, opacity=120),
        image("partnername", (235, 330), "partnerIcon/boss01name.png"),
        label("hpCaption", (360, 290), "生命", size=20),
        text("hp_num", (440, 290), "0", size=20, color=GREEN, anchor=(0, 0.5)),
        label("attCaption", (360, 256), "攻击", size=20),
        text("att_num", (440, 256), "0", size=20, color=RED, anchor=(0, 0.5)),
        label("defCaption", (360, 222), "防御", size=20),
        text("def_num", (440, 222), "0", size=20, color=INK, anchor=(0, 0.5)),
        label("skillCaption", (360, 180), "技能", size=20),
        image("sk_0", (450, 180), "partnerSkillIcon/111.png"),
        image("sk_1", (530, 180), "partnerSkillIcon/112.png"),
        text("Text_1", (470, 110), "", size=16, color=INK, area=(270, 70), align="left"),
        ui_button("box_enter", (320, 40), "green", "confirm"),
    ])
    return layout(screen("Newpartner_UI", [dim(), board]))


def aid():
    board = dialog("board", (460, 300), "战斗辅助", [
        image("aid5", (130, 180), "battle_skill5_1.png"),
        image("aid6", (330, 180), "battle_skill6_1.png"),
        text("aid5Txt", (130, 120), "技能冷却缩短50%", size=16, color=INK),
        text("aid6Txt", (330, 120), "每4秒恢复5%血量", size=16, color=INK),
        image("goldIcon", (190, 84), "ui/icon_gold.png", scale=0.6),
        text("price", (212, 84), "100000", size=20, color=GOLD, anchor=(0, 0.5)),
        ui_button("Button_2", (230, 36), "green", "buy"),
    ], close_name="Close_btn")
    return layout(screen("Aid_UI", [dim(), board]))


def message_box():
    root = screen("MessageBox", [
        panel("Panel_3", (0, 0), (800, 480), bg=(0, 0, 0), bg_opacity=140, touchEnabled=True),
        image("Sprite_1", (400, 240), "ui/panel_small.png", size=(420, 240), scale9=True),
        image("text_frame", (400, 256), "ui/panel_tooltip.png", size=(360, 110), scale9=True),
        # Light words on the dark frame, in the middle of it.
        text("msgText", (400, 256), "", size=22, color=WHITE, area=(330, 96), align="center", vAlign="center"),
        ui_button("chkBtn", (400, 160), "green", "confirm"),
        button("closeBtn", (592, 342), "ui/btn_close.png"),
    ])
    return layout(root)


def combat_panel():
    board = dialog("board", (600, 360), "出战准备", [
        label("enemyCaption", (80, 270), "敌人战力", size=22),
        text("enemy_combatTxt", (230, 270), "0", size=26, color=RED, anchor=(0, 0.5)),
        label("combatCaption", (80, 226), "我的战力", size=22),
        text("combatTxt", (230, 226), "0", size=26, color=GREEN, anchor=(0, 0.5)),
        text("tip", (300, 180), "战力不足？先去变强吧：", size=18, color=INK),
        ui_button("upHeroBtn", (90, 128), "blue", "herohouse", scale=0.7),
        ui_button("upPartnerBtn", (230, 128), "blue", "partnerhouse", scale=0.7),
        ui_button("setFightingBtn", (370, 128), "blue", "formation", scale=0.7),
        ui_button("shopBtn", (510, 128), "blue", "shop", scale=0.7),
        ui_button("replayeBtn", (180, 46), "orange", "back"),
        ui_button("tollgate_btn", (420, 46), "red", "fight"),
    ])
    return layout(screen("Combat_em_UI", [dim(), board]))


def layouts():
    return {
        "UI/PauseBattleUI": pause(),
        "UI/reviviscence": reviviscence(),
        "UI/ConversationUI": conversation(),
        "UI/End_Ui": end_ui(),
        "UI/Lose_UI": lose_ui(),
        "UI/Bonus": bonus(),
        "UI/Newpartner_UI": new_partner(),
        "UI/Aid_UI": aid(),
        "UI/MessageBox": message_box(),
        "UI/Combat_em_UI": combat_panel(),
    }
