"""What the game looks up in its layouts and armatures (docs/asset-manifest.md in data form).

The generator checks its output against these lists before writing, and writes them to
assets/asset_manifest.json, which the layout tests load to check the files through the engine's
own readers.

Layout entries: "Type name" or "Type a/b/c" (a path: each name searched below the one before).
Types are the engine classes a typed lookup asks for.
"""

import re
import xml.etree.ElementTree as ET

import armatures as A

R5 = range(1, 6)


def rng(fmt, seq):
    return [fmt % i for i in seq]


def many(type_, names):
    return [type_ + " " + n for n in names]


L = {}


def req(name, *entries, tags=(), duration=None, min_duration=None, loop=None):
    items = []
    for e in entries:
        items += e if isinstance(e, list) else [e]
    L[name] = {"entries": items, "tags": list(tags), "duration": duration, "minDuration": min_duration, "loop": loop}


# ---- battle ----
req("SceneUI/BattleScene",
    many("LoadingBar", ["hpProgress", "expProgress", "Boss/boss_hp_bar"]),
    many("Text", ["hp_num", "exp_num", "hero_lv_num", "money_all"]),
    "Layout Boss", "ImageView goItem", "Layout btnUI",
    many("Button", ["btnUI/aid_Btn", "btnUI/pauseBtn", "btnUI/debugBtn", "btnUI/skillUI/attackBtn",
                    "btnUI/skillUI/skill1", "btnUI/skillUI/skill2", "btnUI/skillUI/skill3", "btnUI/skillUI/skill4",
                    "btnUI/Button_2", "attackBtn", "skill1", "skill2", "skill3", "skill4", "Button_2", "aid_Btn",
                    "pauseBtn", "debugBtn"]),
    "Layout btnUI/skillUI", "Layout btnUI/partnerUI", "Text btnUI/hp_bottle", "ImageView btnUI/battle_salve_box",
    "Text hp_bottle", "ImageView battle_salve_box",
    many("ImageView", rng("btnUI/partnerUI/partner0%d_frame", R5) + rng("partner_hp_frame0%d", R5)),
    many("LoadingBar", rng("partner_hp_bar0%d", R5)),
    many("Text", rng("partner_re_0%d_txt", R5)),
    "Slider Slider_1",
    tags=[99], min_duration=116, loop=False)
req("UI/Loding", "LoadingBar LoadingBar_1")
req("UI/PauseBattleUI", many("Button", ["continueBtn", "back_town", "bgMusicOn", "soundOn", "resetBtn",
                                        "selectStageBtn", "shopBtn"]))
req("UI/reviviscence", "Layout Node_3", "Layout Node_4", "Button Node_3/enter_btn", "Button Node_4/enter_btn",
    "Button Close_btn", "Text heroUsedTip", "Text partnerUsedTip")
req("UI/ConversationUI", "Layout Tap", "ImageView TalkingMan", "ImageView Talkingenemy", "Text Conversation_string")
req("effect/centerMsg", "Text msgTxt", min_duration=1, loop=False)
req("effect/finger", min_duration=1, loop=True)
req("effect/finger2", min_duration=1, loop=True)
req("UI/End_Ui", many("Button", ["homeBtn"]), many("Text", ["second", "mins", "exp", "get_money"]),
    many("ImageView", rng("star_%d", R5) + rng("star_%d_effect", R5)), min_duration=1, loop=False)
req("UI/Lose_UI", many("Button", ["homeBtn", "upHeroBtn", "upPartnerBtn", "setFightingBtn", "shopBtn", "replayeBtn"]))
req("UI/Bonus",
    many("Button", rng("poker_back%d", range(6)) + ["end_btn/homeBtn", "end_btn/replayeBtn", "end_btn/nextStageBtn",
                                                    "Close_btn"]),
    many("ImageView", rng("poker_front%d", range(6))),
    many("Node", rng("poker_front%d/itemicon", range(6)) + rng("card%d/poker", range(6)) + rng("card%d", range(6))),
    many("Text", rng("poker_front%d/Text", range(6)) + ["Into_Node/Text_9/num", "Into_Node/Text_10/money"]),
    "Layout end_btn", "Node Into_Node", min_duration=1, loop=False)
req("UI/Newpartner_UI", "Button box_enter", many("Text", ["hp_num", "att_num", "def_num", "Text_1"]),
    many("ImageView", ["sk_0", "sk_1", "partnername"]))
req("UI/Aid_UI", "Button Button_2", "Button Close_btn")
req("UI/MessageBox", "Layout Panel_3", "ImageView Sprite_1", "Button closeBtn", "Button chkBtn",
    "ImageView text_frame", "Text msgText")
req("UI/Combat_em_UI", "Text enemy_combatTxt", "Text combatTxt",
    many("Button", ["tollgate_btn", "replayeBtn", "upHeroBtn", "upPartnerBtn", "setFightingBtn", "shopBtn"]))

# ---- effects ----
for n, font in (("battle_num1", "damage_critical"), ("battle_num2", "damage_normal")):
    req("effect/" + n, "TextBMFont " + n, min_duration=1, loop=False)
req("effect/ComboNum", "TextBMFont combo_num", min_duration=1, loop=False)
for n in ("LVUP2", "reviviscence", "fallmoney", "fallbox_R", "fallbox_L", "takemoney", "getbox", "getbox2",
          "strengthen", "Achievementreward", "1day", "2day", "3day", "4day", "5day"):
    req("effect/" + n, min_duration=1, loop=False)
for n in ("TransPoint", "bear_up", "flop_light", "flop_goldlight", "gold_equip", "itemeffect"):
    req("effect/" + n, min_duration=1, loop=True)

# ---- front end and hub ----
req("SceneUI/StartScene", "Node startNode", "Button startNode/startBtn", "Button startNode/outBtn",
    many("Button", ["help_btn", "about_btn", "bgMusicOn", "soundOn", "savebtn01", "savebtn02", "savespe01",
                    "savespe02", "savespe01/savedel", "savespe02/savedel"]),
    many("Text", ["savespe0%d/%s" % (i, w) for i in (1, 2) for w in ("saveLV", "saveFB", "save_", "saveStage")]),
    "Text verText")
req("UI/help_UI", "Button Close_btn")
req("UI/about_UI", "Button Close_btn")
req("SceneUI/MenuScene", many("Button", ["battle", "shop", "setFighting", "heroHouse", "achievement", "partnerHouse",
                                         "login_gift", "back", "bgMusicOn", "soundOn", "task_box"]),
    "ImageView task_box/jing", "Text moneyTxt", "Layout Panel_1", min_duration=1, loop=True)
req("UI/New_hand_Gift", "Button close_btn", "Button accept", min_duration=1, loop=False)
req("UI/Task_UI", "Text TaskText", "Layout reward1", "Layout reward2",
    many("Text", ["reward1/num", "reward2/num"]),
    many("ImageView", ["reward1/gold", "reward1/blood", "reward2/gold", "reward2/blood"]),
    "Button closeBtn", "Button chkBtn")
req("UI/Register", many("ImageView", rng("hasAlready_%d", range(5))), "Text dayTxt", "Button chkBtn",
    "Button Close_btn", min_duration=1, loop=True)
req("UI/AchievementScene", "Button close_btn", "ScrollView ScrollView_1",
    many("Layout", rng("ScrollView_1/Node_%d", range(1, 12))),
    many("ImageView", rng("Node_%d/Achievement_get", range(1, 12))),
    many("Text", ["Node_%d/%s" % (i, w) for i in range(1, 12)
                  for w in ("Achievement_title", "explain", "reward", "condition", "complete")]),
    many("Button", rng("Node_%d/get_btn", range(1, 12))))
STORE_TABS = ["btn_gold", "btn_strengthen", "btn_hot"]
req("UI/StoreScene", "Button close_btn", many("Button", STORE_TABS + [t + "1" for t in STORE_TABS]),
    many("PageView", rng("PageView_%d", range(3))),
    many("Layout", ["PageView_%d/Panel_0/item_%d" % (t, i) for t in range(3) for i in range(4)]),
    many("Text", ["PageView_%d/Panel_0/item_%d/%s" % (t, i, w) for t in range(3) for i in range(4)
                  for w in ("amount_Txt", "buy_Txt", "descTxt")]),
    many("Button", ["PageView_%d/Panel_0/item_%d/btn_buy" % (t, i) for t in range(3) for i in range(4)]),
    many("ImageView", ["PageView_%d/Panel_0/item_%d/%s" % (t, i, w) for t in range(3) for i in range(4)
                       for w in ("gold_img", "img_buy")]),
    "Text moneyTxt")
req("SceneUI/SelectStageScene",
    many("Button", ["battle_btn", "back_btn", "left_btn", "right_btn", "specialstage_btn"]),
    "PageView PageView", many("Layout", rng("PageView/Panel_%d", R5)),
    many("Button", ["Panel_%d/stage%d_%d" % (c, c, s) for c in R5 for s in range(1, 7)]),
    many("ImageView", ["stage%d_%d/star/getstar_icon%d" % (c, s, n) for c in R5 for s in range(1, 7) for n in R5]),
    many("ImageView", rng("Panel_%d/selectItem", R5) + rng("pageItem_%d", range(5))),
    many("Text", ["menoyTxt", "combatTxt", "col_1", "col_2", "enemy_combatTxt", "nowStartTxt"]),
    "Node gooditem_node", "Node gooditem_node/Node_41", "Node gooditem_node/Node_42",
    many("Layout", rng("gooditem_node/gooditem%d", range(1, 5))),
    "Layout equipDesc", "ImageView equipDesc/item",
    many("Text", ["equipDesc/nameTxt", "equipDesc/descTxt", "equipDesc/levelTxt"]), "Button equipDesc/Close_btn")
req("SceneUI/SelectRaidScene", "Button Button_2", many("Button", rng("col_spec_in%d", range(3))),
    many("ImageView", rng("Lock_%d", range(1, 4))), many("Layout", rng("Challenge_info%d", range(1, 4))),
    many("Text", rng("Challenge_info%d/Challenge_num", range(1, 4))), "Text menoy_num",
    many("Layout", rng("Panel_%d", range(3))),
    many("Button", ["Panel_%d/%s" % (p, w) for p in range(3) for w in ["back_btn", "battle_btn"] +
                    rng("special_stage%d", range(1, 7))]),
    many("ImageView", ["Panel_%d/special_stage%d/star/getstar_icon%d" % (p, s, k) for p in range(3)
                       for s in range(1, 7) for k in R5]),
    many("ImageView", rng("Panel_%d/selectItem", range(3))),
    many("Text", ["Panel_%d/%s" % (p, w) for p in range(3) for w in ("combatTxt", "enemy_combatTxt",
                                                                       "Challenge_num")]))

# ---- hero house ----
req("UI/house/HouseScene",
    many("Button", ["close_btn", "btn_strong", "btn_sale", "title_btn"]),
    many("Text", ["strongMoney", "saleMoney", "CequipTipTxt_0", "CequipTipTxt_1", "hpChangeTxt", "attackChangeTxt",
                  "defenesChangeTxt", "hpTxt", "attTxt", "defTxt", "combat_txt", "moneyTxt", "levelTxt", "expTxt",
                  "buyskill_Text", "buybag_Text"]),
    many("ImageView", ["gold2", "gold3", "maxStrong", "select_frame", "skill_frame"] + rng("pagePoint_%d", range(4)) +
         rng("lock_%d", range(1, 17))),
    "LoadingBar LoadingBar_1", "Node avatar", many("Layout", rng("equip%d", range(1, 5))),
    "PageView itempage", many("Layout", rng("itempage/page_%d", range(4))),
    many("Node", ["itempage/page_%d/item_%d" % (n // 16, n) for n in range(64)]),
    many("Button", rng("skill_%d", range(6)) + rng("skillLock_%d", range(3, 6))),
    "Layout Panel", min_duration=1, loop=False)
L["UI/house/HouseScene"]["tagged"] = {"skill_%d" % i: i + 1 for i in range(6)}
L["UI/house/HouseScene"]["tagged"].update({"skillLock_%d" % i: i for i in range(3, 6)})
req("UI/house/Strengthen_UI", many("Button", ["btn_strong", "btn_strongMax", "Close_btn"]), "Node gold_Node",
    "Text gold_Node/moneyTxt", "ImageView item", many("Text", ["nameTxt", "levelTxt", "descTxt", "nextLVTxt"]),
    "Node effect")
req("UI/house/Sell_UI", "Button sell_btn", "Button Close_btn", "ImageView item",
    many("Text", ["nameTxt", "levelTxt", "descTxt", "moneyTxt"]))
req("UI/house/Buybag_UI", "ImageView item", "ImageView gold_img", "Text tipTxt", "Text gold_money", "Button Buy_btn",
    "Button Close_btn")
TITLES = [1104, 1404, 1704, 2002, 1105, 1603, 2003, 2004, 1003, 1502, 2005, 1004, 1205, 1902, 2006, 2101]
req("UI/title_list", "Button close_btn", many("Layout", rng("title%d", range(1, 17))),
    many("ImageView", ["title%d/title_img" % i for i in range(1, 17)] + ["title%d/check" % i for i in range(1, 17)]),
    many("Button", ["title%d/%d" % (i + 1, t) for i, t in enumerate(TITLES)]))

# ---- partners ----
PARTNERS = [11, 12, 21, 22, 31, 32, 41, 42, 51, 52]
req("UI/partnerhouse", many("Button", rng("Button%d", PARTNERS)), many("ImageView", rng("boss%dicon", PARTNERS)),
    many("ImageView", rng("Lock%d", PARTNERS)), "Node ShowPetNode", "Button ShowPetBtn",
    many("Text", ["introduction_text", "LVtext", "hp_num", "attack_num", "def_num", "Lvup_money", "money_all",
                  "Lvup_info/LVuptext", "Lvup_info/hp_num", "Lvup_info/attack_num", "Lvup_info/def_num"]),
    many("ImageView", ["partnerSkill_1", "partnerSkill_2", "partnername01", "public_gold"]),
    many("Button", ["partnerSkillBtn_1", "partnerSkillBtn_2", "unlock_btn", "Lv_up_btn", "Close_btn"]),
    "Layout Lvup_info")
req("UI/QueueScene", many("Button", ["Close_btn", "embattle_btn_battle_1", "ShowPetBtn"] +
                          rng("hand_icon%d", range(1, 10))),
    "TextBMFont Combat_num", "ScrollView ScrollView_2", "Layout ScrollView_2/Panel_5",
    many("ImageView", rng("Panel_5/hand_icon%d", range(1, 11))),
    many("Text", ["Text_11", "Text_12", "Panel_8/Text_8", "Panel_8/Text_9"]), "Layout Panel_8",
    many("TextBMFont", rng("BitmapFontLabel_%d", [1, 3, 4, 5])), "ImageView partnername01", "Layout Panel")

# ---- backgrounds ----
BACKGROUNDS = [90000] + [c * 10000 + s * 100 for c in range(1, 9) for s in range(1, 7)]
for fid in BACKGROUNDS:
    req("battleView/%d" % fid, "Node back", tags=[1, 2, 3, 4])
    L["battleView/%d" % fid]["minWidth"] = 3200


# ---------------------------------------------------------------- armatures ----------------------

def hero_anims(events=True):
    out = {a: [] for a in A.HERO_ANIMS}
    if events:
        for a, evs in A.HERO_EVENTS.items():
            out[a] = [n for _f, n in evs]
    return out


def fighter_anims(boss=None):
    out = {"stand": [], "walk": [], "hit": [], "death": [], "act01": ["attack1_1"]}
    if boss:
        (h2, _), (h3, _) = A.BOSS_MOVES[boss]
        out["act02"] = rng("attack2_%d", range(1, h2 + 1))
        out["act03"] = rng("attack3_%d", range(1, h3 + 1))
    return out


SKELETONS = [
    {"file": "armatures/panda/skeleton.xml", "as": "panda", "armatures": {"panda": hero_anims()},
     "atlases": rng("armatures/panda/texture%d.xml", range(6))},
    {"file": "armatures/panda_weapon/skeleton_weapon_top.xml", "as": "panda_weapon_top",
     "armatures": {"panda_weapon_top": hero_anims(False)},
     "atlases": rng("armatures/panda_weapon/texture_weapon_top%d.xml", range(6))},
    {"file": "armatures/panda_weapon/skeleton_weapon_bottom.xml", "as": "panda_weapon_bottom",
     "armatures": {"panda_weapon_bottom": hero_anims(False)},
     "atlases": rng("armatures/panda_weapon/texture_weapon_bottom%d.xml", range(6))},
    {"file": "armatures/panda_shadow/skeleton.xml", "as": "panda_shadow",
     "armatures": {"panda_shadow": hero_anims(False)}, "atlases": ["armatures/panda_shadow/texture.xml"]},
    {"file": "armatures/panda_effect/skeleton.xml", "as": "panda_effect",
     "armatures": {"panda_effect": hero_anims(False)}, "atlases": ["armatures/panda_effect/texture.xml"]},
]
for _n in A.MONSTERS + A.TRAPS:
    SKELETONS.append({"file": "armatures/%s/skeleton.xml" % _n, "as": _n, "armatures": {_n: fighter_anims()},
                      "atlases": ["armatures/%s/texture.xml" % _n]})
for _n in A.BOSSES:
    SKELETONS.append({"file": "armatures/%s/skeleton.xml" % _n, "as": _n, "armatures": {_n: fighter_anims(_n)},
                      "atlases": ["armatures/%s/texture.xml" % _n]})
SKELETONS += [
    {"file": "armatures/smallpanda/skeleton.xml", "as": "smallpanda",
     "armatures": {"smallpanda": {"stand": [], "walk": []}, "smallpandarun": {"pandarun": []}},
     "atlases": ["armatures/smallpanda/texture.xml"]},
    {"file": "armatures/other_effect/skeleton.xml", "as": "other_effect",
     "armatures": {"effect_hit": {"effect_hit": []}, "effect_Giddy": {"effect_Giddy": []},
                   "01sheepeffect/Ext_Vain_Stab": {"Ext_Vain_Stab": []},
                   "01sheepeffect/Ext_Heal_F": {"Ext_Heal_F": []}, "01sheepeffect/Ext_Heal_B": {"Ext_Heal_B": []},
                   "effect/current": {"effect_current": []}, "pandafire": {"fire": [], "fire3": []},
                   "cri": {"cri": []}},
     "atlases": ["armatures/other_effect/texture.xml"]},
]


# Pictures named here that tools/assetgen does not make yet.
REQUESTED_PICTURES = []


# ---------------------------------------------------------------- checks -------------------------

def _index(root):
    """Depth-first list of (node, children) for lookups like the engine's."""
    order = []

    def rec(n):
        order.append(n)
        for c in n.get("children", []):
            rec(c)
    rec(root)
    return order


def _find(root, name, include_root=True):
    for n in _index(root):
        if n is root and not include_root:
            continue
        if n.get("name") == name:
            return n
    return None


def _find_path(root, path):
    cur = root
    for i, seg in enumerate(path.split("/")):
        cur = _find(cur, seg, include_root=(i == 0))
        if cur is None:
            return None
    return cur


TYPE_OK = {"Layout": ("Layout", "Panel", "ScrollView", "PageView"), "Node": None}


def _type_ok(want, node):
    t = node.get("type", "Node")
    if want == "Node":
        return True  # any node is a Node
    if want == "Layout":
        return t in ("Layout", "Panel")
    return t == want


def check_layouts(layouts):
    problems = []
    for name, spec in sorted(L.items()):
        data = layouts.get(name)
        if data is None:
            problems.append("%s: layout missing" % name)
            continue
        root = data["root"]
        for entry in spec["entries"]:
            want, key = entry.split(" ", 1)
            n = _find_path(root, key) if "/" in key else _find(root, key)
            if n is None:
                problems.append("%s: %s not found" % (name, key))
            elif not _type_ok(want, n):
                problems.append("%s: %s is a %s, not a %s" % (name, key, n.get("type"), want))
        for tag in spec["tags"]:
            if not any(n.get("tag") == tag for n in _index(root)):
                problems.append("%s: no node tagged %d" % (name, tag))
        for wname, tag in spec.get("tagged", {}).items():
            n = _find(root, wname)
            if n is None or n.get("tag") != tag:
                problems.append("%s: %s should carry tag %d" % (name, wname, tag))
        tl = data.get("timeline")
        dur = tl.get("duration", 0) if tl else 0
        if spec["minDuration"] and dur < spec["minDuration"]:
            problems.append("%s: timeline lasts %d frames, needs at least %d" % (name, dur, spec["minDuration"]))
        if spec.get("minWidth") and root.get("size", [0])[0] < spec["minWidth"]:
            problems.append("%s: narrower than %d" % (name, spec["minWidth"]))
    return problems


def check_armatures(files):
    problems = []
    for sk in SKELETONS:
        text = files.get(sk["file"])
        if text is None:
            problems.append("%s missing" % sk["file"])
            continue
        root = ET.fromstring(text)
        arms = {a.get("name"): a for a in root.findall("armature")}
        for aname, anims in sk["armatures"].items():
            arm = arms.get(aname)
            if arm is None:
                problems.append("%s: armature %s missing" % (sk["file"], aname))
                continue
            have = {an.get("name"): [e.get("name") for e in an.findall("event")] for an in arm.findall("animation")}
            for anim, events in anims.items():
                if anim not in have:
                    problems.append("%s: %s has no animation %s" % (sk["file"], aname, anim))
                    continue
                for ev in events:
                    if ev not in have[anim]:
                        problems.append("%s: %s/%s has no event %s" % (sk["file"], aname, anim, ev))
        for atlas in sk["atlases"]:
            if atlas not in files:
                problems.append("%s missing" % atlas)
    return problems


def checklist():
    """The lists above as the tests read them."""
    layouts = {}
    for name, spec in sorted(L.items()):
        names, paths = {}, {}
        for entry in spec["entries"]:
            want, key = entry.split(" ", 1)
            (paths if "/" in key else names)[key] = want
        item = {"names": names, "paths": paths, "tags": spec["tags"]}
        if spec.get("tagged"):
            item["tagged"] = spec["tagged"]
        if spec["minDuration"]:
            item["minDuration"] = spec["minDuration"]
        if spec.get("minWidth"):
            item["minWidth"] = spec["minWidth"]
        layouts[name] = item
    return {"about": "What the game looks up in its layouts and armatures; written by tools/layoutgen.",
            "layouts": layouts, "skeletons": SKELETONS}
