#!/usr/bin/env python3
"""Generates the battle tables of Panda Hero: stages, monsters, monster waves, traps, monster
strength and the story conversations.

Usage:
    tools/tables/gen_stages.py                 # rewrite the tables in game/data/
    tools/tables/gen_stages.py --out DIR       # write them to DIR instead (the tests compare)
    tools/tables/gen_stages.py --sheet         # print the balance figures used in docs/balance.md

Everything that decides how hard the game is lives at the top of this file (the "Tuning" section),
so the whole curve can be retuned in one place; docs/balance.md explains the numbers. The rows
that are fixed by the game's design (the tutorial's first wave, the first lion fight, the last
stage of chapter 5, the anchor rows of the strength table, the partner drops) are written out
literally and never computed. The story lines are hand-written in stage_story.txt next to this
script.

Output format: every table is a JSON array of rows, each row an array of strings, one row per
line so that diffs stay readable. Standard library only; the output is deterministic.
"""

import argparse
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))

# ---------------------------------------------------------------------------------------------
# Tuning
# ---------------------------------------------------------------------------------------------

# Monster strength, levels 1 to 100: a monotone cubic curve through these anchor rows
# (level, hit points, attack, defence percent), the designed rows 1, 51 and 100.
STRENGTH_ANCHORS = [(1, 2176, 452, 11), (51, 35618, 6814, 44), (100, 157318, 16352, 60)]
# The attack follows its own curve, through the designed rows and one more (level, attack): at
# level 33 (chapter 3's middle) 2900 instead of the 4185 of the three rows alone. Through those,
# chapter 3's monsters felled the hero in six or seven hits and the campaign played by the program
# lost 3-4 ten times at the sheet's level and above. Chapter 4 (levels 37 to 50) then stayed the
# wall: its later stages felled the hero in six to eight hits and the program, grinding, lost 4-3
# ten times two to four levels above the sheet's; level 47 is at 4900 (it was 5901).
# Past row 51 the attack rises slowly to level 62 at 7700 (the three rows alone give 10119
# there): chapter 5's monsters, one level a stage, then hit 5-10 % harder a stage, not 8-14 %.
ATTACK_ANCHORS = [(1, 452), (33, 2900), (47, 4900), (51, 6814), (62, 7700), (100, 16352)]
# Special rows 101 to 119. Rows 101 to 113 are the raids' ladder: geometric (hit points and
# attack; the defence evenly) from the designed row 101 (5905, 918, 11) to RAID_TOP at row 113.
# Raid n stage s fields row RAID_FIRST_ROW[n] + s - 1: raid 1 rows 101 to 106 (chapter 2's
# strength to chapter 3's), raid 2 rows 107 to 112 (chapter 4's to past the story's end), raid 3
# rows 108 to 113 (one step above raid 2 all the way, with the bone city's creatures and their
# tier 5 drops), whose last stage is the game's hardest fight. RAID_TOP sits a little under raid
# 2's old last stage (138980, 15112, 52), which the campaign played by the program won after a few
# losses: from a slot at the story's end (level 44, fight point 30800 with its partners) it now
# wins raid 3's last stage at its first to third try with one star. The old ladder ran on to row
# 114, put raid 3 on rows 113 to 118 (185206 to 257517 hit points, 19494 to 25490 attack) and its
# boss on row 119, and the hero, whose gear cannot get better than the story's tier 5, lost raid
# 3's first stage ten times at levels 50 to 52. Rows 114 (246807, 25147, 60) and 119 (260195,
# 25576, 60) are the designed top of the table, far above any hero of the campaign's levels; no
# stage fields them (rows 115 to 118 run evenly between the two).
SPECIAL_ANCHORS = {101: (5905, 918, 11), 114: (246807, 25147, 60), 119: (260195, 25576, 60)}
RAID_TOP = (113, 128000, 14000, 52)
RAID_FIRST_ROW = {6: 101, 7: 107, 8: 108}

# Story progress index p = (chapter - 1) * 6 + (stage - 1), 0 for 1-1 up to 29 for 5-6.
# The strength level of a stage's weakest monster is 1 + int(p * LEVELS_PER_STAGE) in chapters 1
# to 4 (and as below in chapter 5); the stage's kinds are up to three levels above it, its boss
# and its trap one level above it. The story thus spans levels 1 to 55; the rows above are there
# for replays to be retuned into and as the steady continuation the raid rows start from.
LEVELS_PER_STAGE = 2.0
# Chapter 5 (from progress LATE_FROM on) drops the same tier 4 gear as chapter 4 (the loot's
# rule: tier 5 comes only from the special reward card and the last raid), so its monsters do not
# step up with a new tier: its first stage starts at the strength of 4-6 and each stage climbs
# one level. At two levels a stage (levels 49 to 62) the program's hero, in tier 4 gear and five
# to seven levels above the sheet's, needed 23 to 30 plain hits for a chapter 5 monster and took
# 8 to 10, and every seeded run lost 5-3 or 5-4 ten times.
LATE_FROM = 24
LATE_FIRST_LEVEL = 47
LATE_LEVELS_PER_STAGE = 1.0
BOSS_LEVEL_OFFSET = 1
TRAP_LEVEL_OFFSET = 1

# Recommended fight point (the hero's own, equipment included, partners not counted) of story
# stage p: a + b * p ** k through 1-1, 1-3 and 5-6.
FP_ANCHORS = (832, 1022, 10500)
# A raid stage recommends this much more than a story stage whose monsters are as strong: every
# monster of a raid stage is of the stage's strongest row and the waves come thicker.
RAID_FP_FACTOR = 1.25

# Stage rewards (paid by the stage's last field): value(p) = a + b * p ** k through the three
# anchor stages 1-1, 1-3 and 5-6.
EXP_ANCHORS = (14965, 15689, 161453)
GOLD_ANCHORS = (984, 1031, 3656)
RAID_REWARD_FACTOR = 1.2

# Monster experience and gold by strength level L (1 to 100): geometric from level 1 to 100.
MONSTER_EXP = (520, 5200)
MONSTER_GOLD = (44, 220)
BOSS_GOLD_FACTOR = 2

# Partners that can join after a won battle: field -> "partner id;chance in percent".
FB_PARTNERS = {
    10301: "11;100", 10601: "12;60", 20301: "21;10", 20601: "22;10", 30301: "31;20",
    30601: "32;20", 40301: "41;10", 40601: "42;8", 50301: "51;1", 50601: "52;1",
}

# ---------------------------------------------------------------------------------------------
# Fixed pictures (the skeletal animations the start screen preloads)
# ---------------------------------------------------------------------------------------------

ARMATURES = [
    "panda_shadow", "panda_effect", "01sloth", "01rabbit", "01bosslion", "01bosssheep",
    "02jellyfish", "02crab", "02bossturtle", "02bosssnake", "03bat", "03scorpion",
    "03bosspangolin", "03bosssixfish", "04mushroom", "04tree", "04bossbear", "04bosseagle",
    "05cat", "05zombie", "05bossbigface", "05bossgirl", "smallpanda", "other_effect",
    "trap01", "trap02", "trap03", "trap04", "trap05",
]

# Normal monsters of each chapter (story chapters their own two; each raid mixes earlier ones).
CHAPTER_PICS = {
    1: ["01rabbit", "01sloth"], 2: ["02jellyfish", "02crab"], 3: ["03bat", "03scorpion"],
    4: ["04mushroom", "04tree"], 5: ["05cat", "05zombie"],
    6: ["01rabbit", "01sloth", "02jellyfish", "02crab"],
    7: ["03bat", "03scorpion", "04mushroom", "04tree"],
    8: ["05cat", "05zombie", "04tree", "03scorpion"],
}
# The boss of stage 3 and of stage 6 of each chapter (its kind is the partner of the same id).
BOSS_PICS = {
    1: ("01bosslion", "01bosssheep"), 2: ("02bosssnake", "02bossturtle"),
    3: ("03bosspangolin", "03bosssixfish"), 4: ("04bosseagle", "04bossbear"),
    5: ("05bossbigface", "05bossgirl"), 6: ("01bosslion", "01bosssheep"),
    7: ("03bosspangolin", "03bosssixfish"), 8: ("05bossbigface", "05bossgirl"),
}
TRAP_PICS = ["trap01", "trap02", "trap03", "trap04", "trap05"]

STORY = range(1, 6)
RAIDS = range(6, 9)
CHAPTERS = range(1, 9)
STAGES = range(1, 7)

# ---------------------------------------------------------------------------------------------
# Strength table
# ---------------------------------------------------------------------------------------------


def pchip(xs, ys, x):
    """Monotone piecewise cubic Hermite interpolation (Fritsch-Carlson) at x."""
    n = len(xs)
    h = [xs[i + 1] - xs[i] for i in range(n - 1)]
    d = [(ys[i + 1] - ys[i]) / h[i] for i in range(n - 1)]
    m = [0.0] * n
    for i in range(1, n - 1):
        if d[i - 1] * d[i] <= 0:
            m[i] = 0.0
        else:
            w1 = 2 * h[i] + h[i - 1]
            w2 = h[i] + 2 * h[i - 1]
            m[i] = (w1 + w2) / (w1 / d[i - 1] + w2 / d[i])

    def end_slope(h0, h1, d0, d1):
        s = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1)
        if s * d0 <= 0:
            return 0.0
        if d0 * d1 <= 0 and abs(s) > abs(3 * d0):
            return 3 * d0
        return s

    m[0] = end_slope(h[0], h[1], d[0], d[1])
    m[-1] = end_slope(h[-1], h[-2], d[-1], d[-2])
    for i in range(n - 1):
        if xs[i] <= x <= xs[i + 1]:
            t = (x - xs[i]) / h[i]
            h00 = 2 * t**3 - 3 * t**2 + 1
            h10 = t**3 - 2 * t**2 + t
            h01 = -2 * t**3 + 3 * t**2
            h11 = t**3 - t**2
            return h00 * ys[i] + h10 * h[i] * m[i] + h01 * ys[i + 1] + h11 * h[i] * m[i + 1]
    raise ValueError(x)


def strength_rows():
    xs = [a[0] for a in STRENGTH_ANCHORS]
    ax = [a[0] for a in ATTACK_ANCHORS]
    rows = {}
    for level in range(1, 101):
        stats = [int(round(pchip(xs, [a[k] for a in STRENGTH_ANCHORS], level))) for k in (1, 2, 3)]
        stats[1] = int(round(pchip(ax, [a[1] for a in ATTACK_ANCHORS], level)))
        rows[level] = stats
    for a in STRENGTH_ANCHORS:
        rows[a[0]] = list(a[1:])
    lo, hi, top = SPECIAL_ANCHORS[101], SPECIAL_ANCHORS[114], SPECIAL_ANCHORS[119]
    ladder_top, ladder = RAID_TOP[1:], RAID_TOP[0] - 101
    for level in range(101, 120):
        if level <= RAID_TOP[0]:
            t = (level - 101) / ladder
            hp = lo[0] * (ladder_top[0] / lo[0]) ** t
            atk = lo[1] * (ladder_top[1] / lo[1]) ** t
            de = lo[2] + (ladder_top[2] - lo[2]) * t
        else:
            t = (level - 114) / 5
            hp = hi[0] + (top[0] - hi[0]) * t
            atk = hi[1] + (top[1] - hi[1]) * t
            de = hi[2] + (top[2] - hi[2]) * t
        rows[level] = [int(round(hp)), int(round(atk)), int(round(de))]
    for level, stats in SPECIAL_ANCHORS.items():
        rows[level] = list(stats)
    return rows


STRENGTH = strength_rows()


def equivalent_level(strength):
    """The story level whose hit points equal those of a strength row: the row itself for 1 to
    100; for the special rows interpolated between story rows, and past level 100 extended with
    the slope of the last story level."""
    if strength <= 100:
        return float(strength)
    hp = STRENGTH[strength][0]
    for level in range(2, 101):
        lo, hi = STRENGTH[level - 1][0], STRENGTH[level][0]
        if hp <= hi:
            return level - 1 + (hp - lo) / (hi - lo)
    slope = STRENGTH[100][0] - STRENGTH[99][0]
    return 100 + (hp - STRENGTH[100][0]) / slope


# ---------------------------------------------------------------------------------------------
# Progress, rewards and recommended fight points
# ---------------------------------------------------------------------------------------------


def progress(chapter, stage):
    return (chapter - 1) * 6 + (stage - 1)


def base_level(chapter, stage):
    p = progress(chapter, stage)
    if p < LATE_FROM:
        return 1 + int(p * LEVELS_PER_STAGE)
    return LATE_FIRST_LEVEL + int((p - LATE_FROM) * LATE_LEVELS_PER_STAGE)


def raid_row(chapter, stage):
    return RAID_FIRST_ROW[chapter] + stage - 1


def power_fit(anchors):
    """a + b * p ** k through (0, v0), (2, v2), (29, v29)."""
    v0, v2, v29 = anchors
    k = math.log((v29 - v0) / (v2 - v0)) / math.log(29 / 2)
    b = (v2 - v0) / 2**k
    return lambda p: v0 + b * p**k


EXP_AT = power_fit(EXP_ANCHORS)
GOLD_AT = power_fit(GOLD_ANCHORS)
FP_AT = power_fit(FP_ANCHORS)


def stage_progress(chapter, stage):
    """Story progress of a stage; for a raid stage the story progress whose monsters are as
    strong as the raid stage's."""
    if chapter in STORY:
        return progress(chapter, stage)
    return (equivalent_level(raid_row(chapter, stage)) - 1) / LEVELS_PER_STAGE


def stage_rewards(chapter, stage):
    factor = 1.0 if chapter in STORY else RAID_REWARD_FACTOR
    p = stage_progress(chapter, stage)
    return int(round(EXP_AT(p) * factor)), int(round(GOLD_AT(p) * factor))


def recommended_fp(chapter, stage):
    factor = 1.0 if chapter in STORY else RAID_FP_FACTOR
    return int(round(FP_AT(stage_progress(chapter, stage)) * factor))


def monster_exp_gold(level):
    t = (equivalent_level(level) - 1) / 99
    exp = MONSTER_EXP[0] * (MONSTER_EXP[1] / MONSTER_EXP[0]) ** t
    gold = MONSTER_GOLD[0] * (MONSTER_GOLD[1] / MONSTER_GOLD[0]) ** t
    return int(round(exp)), int(round(gold))


# ---------------------------------------------------------------------------------------------
# Monsters
# ---------------------------------------------------------------------------------------------

# Normal monster kinds per stage of a story chapter (chapter 1's second stage is the crowded one
# whose second level sends ten at once), and per raid stage.
STORY_KINDS = {1: [5, 8, 4, 4, 4, 4]}
DEFAULT_STORY_KINDS = [4, 5, 4, 4, 4, 4]
RAID_KINDS = 2


class Monster:
    def __init__(self, mid, pic, mtype, strength, exp, treasure, money):
        self.id, self.pic, self.type = mid, pic, mtype
        self.strength, self.exp, self.treasure, self.money = strength, exp, treasure, money

    def row(self):
        return [str(self.id), self.pic, str(self.type), str(self.strength), str(self.exp),
                self.treasure, str(self.money)]


def build_monsters():
    monsters = {}
    normals = {}  # (chapter, stage) -> normal monster ids, weakest first

    def add(mid, pic, mtype, strength, exp=None, money=None):
        e, g = monster_exp_gold(strength)
        if mtype == 2:
            g *= BOSS_GOLD_FACTOR
        if mtype == 3:
            e, g = 0, 0
        monsters[mid] = Monster(mid, pic, mtype, strength, e if exp is None else exp, "",
                                g if money is None else money)

    # The tutorial: two rabbits and a sloth of the weakest kind.
    add(9101, "01rabbit", 1, 1, 520, 44)
    add(9102, "01sloth", 1, 1)
    add(9103, "01rabbit", 1, 2)

    for c in CHAPTERS:
        pics = CHAPTER_PICS[c]
        for s in STAGES:
            count = RAID_KINDS if c in RAIDS else STORY_KINDS.get(c, DEFAULT_STORY_KINDS)[s - 1]
            boss_stage = s in (3, 6)
            kinds = [k for k in range(1, count + 2) if not (boss_stage and k == 3)][:count]
            ids = []
            for j, k in enumerate(kinds):
                mid = c * 1000 + s * 100 + k
                if c in RAIDS:
                    strength = raid_row(c, s)
                else:
                    strength = min(100, base_level(c, s) + j % 4)
                add(mid, pics[(j + s) % len(pics)], 1, strength)
                ids.append(mid)
            normals[(c, s)] = ids
            if boss_stage:
                pic = BOSS_PICS[c][0 if s == 3 else 1]
                if c in RAIDS:
                    strength = raid_row(c, s)
                else:
                    strength = base_level(c, s) + BOSS_LEVEL_OFFSET
                add(c * 1000 + s * 100 + 3, pic, 2, strength)
        # Two traps per chapter, in the second and fifth stage.
        for s, suffix, n in ((2, 91, c - 1), (5, 92, c)):
            strength = raid_row(c, s) if c in RAIDS else base_level(c, s) + TRAP_LEVEL_OFFSET
            add(c * 1000 + s * 100 + suffix, TRAP_PICS[n % 5], 3, strength)

    # The lion of 1-3 pays a little more experience than the rabbits around it.
    monsters[1303].exp, monsters[1303].money = 526, 85
    assert monsters[1303].strength == 6 and monsters[1291].strength == 4
    assert monsters[1303].pic == "01bosslion" and monsters[1291].pic == "trap01"
    return monsters, normals


MONSTERS, NORMALS = build_monsters()


def boss_id(chapter, stage):
    return chapter * 1000 + stage * 100 + 3


# ---------------------------------------------------------------------------------------------
# Stage layouts: which waves each level of each field sends
# ---------------------------------------------------------------------------------------------

# Chapter 1 is laid out by hand: it teaches the game, and its first fields are fixed.
CHAPTER1 = {
    (1, 0): ["121;132", "102"],
    (2, 0): ["122;133", "106"],
    (2, 1): ["126;134", "144", "103;104;101"],
    (3, 0): ["124;136", "108"],
    (3, 1): ["125;136", "107", "137;109"],
    (4, 0): ["127;138", "110"],
    (4, 1): ["128;138", "111;112", "139;113"],
    (5, 0): ["129;140", "114"],
    (5, 1): ["130;140", "115;116", "141;117;135"],
    (6, 0): ["123;142", "118"],
    (6, 1): ["131;142", "119;120", "143;105"],
}
CHAPTER1_BOSS_WAVES = {109: 3, 105: 6}

# Other chapters follow patterns over a pool of seven waves per stage (indexes 0 to 6) plus the
# boss wave "B" of stages 3 and 6 (a stage without a boss repeats the wave named after the "/").
PATTERN_00 = {2: [[0, 5], [2]], 3: [[0, 5], [2], [3, 6]]}
PATTERN_01 = {3: [[1, 5], [3, 4], [6, "B/1"]], 4: [[0, 1], [2, 3, 4], [4, 5, 1], [6, "B/2"]]}
# 5-6 is the chapter's (and the story's) last fight; its waves are fixed.
FIXED_POOLS = {(5, 6): ([532, 544, 516, 517, 518, 519, 543], 520)}


def level_counts(chapter):
    """Levels of a stage's first and second field."""
    if chapter in RAIDS:
        return 2, 3
    return (2 if chapter <= 2 else 3), (3 if chapter <= 3 else 4)


def build_layouts():
    """(chapter, stage, field) -> list of levels, each a list of wave ids; and the first use of
    every wave id: id -> (chapter, stage, field, level index, level count, boss wave)."""
    layouts = {}
    for (s, f), levels in CHAPTER1.items():
        layouts[(1, s, f)] = [[int(w) for w in lv.split(";")] for lv in levels]
    for c in CHAPTERS:
        if c == 1:
            continue
        n00, n01 = level_counts(c)
        reserved = {w for pool, b in FIXED_POOLS.values() for w in pool + [b] if w // 100 == c}
        next_id = [c * 100 + 1]

        def fresh():
            while next_id[0] in reserved:
                next_id[0] += 1
            w = next_id[0]
            next_id[0] += 1
            return w

        for s in STAGES:
            fixed = FIXED_POOLS.get((c, s))
            pool = {}
            boss_wave = None
            if fixed:
                pool = dict(enumerate(fixed[0]))
                boss_wave = fixed[1]
            for f, pattern in ((0, PATTERN_00[n00]), (1, PATTERN_01[n01])):
                levels = []
                for lv in pattern:
                    waves = []
                    for slot in lv:
                        if isinstance(slot, str):
                            boss, other = slot.split("/")
                            if s in (3, 6):
                                if boss_wave is None:
                                    boss_wave = fresh()
                                waves.append(boss_wave)
                                continue
                            slot = int(other)
                        if slot not in pool:
                            pool[slot] = fresh()
                        waves.append(pool[slot])
                    levels.append(waves)
                layouts[(c, s, f)] = levels
    first_use = {}
    boss_waves = {}
    for c in CHAPTERS:
        for s in STAGES:
            for f in (0, 1):
                levels = layouts.get((c, s, f))
                if not levels:
                    continue
                for li, waves in enumerate(levels):
                    for wi, w in enumerate(waves):
                        is_boss = (f == 1 and s in (3, 6) and li == len(levels) - 1
                                   and wi == len(waves) - 1)
                        if is_boss:
                            boss_waves[w] = (c, s)
                        first_use.setdefault(w, (c, s, f, li, len(levels)))
    for w, s in CHAPTER1_BOSS_WAVES.items():
        assert boss_waves.get(w) == (1, s), w
    return layouts, first_use, boss_waves


LAYOUTS, FIRST_USE, BOSS_WAVES = build_layouts()

# ---------------------------------------------------------------------------------------------
# Waves
# ---------------------------------------------------------------------------------------------

FIXED_WAVES = {
    901: ("9101|9101", "640;170|550;115"),
    902: ("9101|9102", "800;200|800;110"),
    903: ("9102|9101|9102", "-10;180|800;220|800;100"),
    904: ("9101|9102|9103", "800;210|800;130|-10;170"),
    102: ("1103|1103|1104", "800;185|800;220|800;120"),
    106: ("1204|1202", "-10;220|800;120"),
    144: ("1208|1208|1208|1208|1208|1207|1207|1207|1206|1205",
          "800;250|800;200|800;100|800;50|900;150|600;220|600;150|600;80|400;190|400;100"),
}


def spread_y(n, shift):
    """n heights between 60 and 250 (the band the fighters walk in), rotated by shift."""
    if n == 1:
        return [150]
    ys = [int(round((70 + (240 - 70) * i / (n - 1)) / 5.0)) * 5 for i in range(n)]
    shift %= n
    return ys[shift:] + ys[:shift]


def wave_positions(wid, n, pattern):
    ys = spread_y(n, wid)
    out = []
    for i, y in enumerate(ys):
        if pattern == 0:  # all from the right edge
            x = 800
        elif pattern == 1:  # from both sides
            x = -10 if i % 2 else 800
        elif pattern == 2:  # a second row further right comes in a little later
            x = 900 if i % 2 else 800
        else:  # a front row from the right, the rest already standing in the field
            x = 800 if i < (n + 1) // 2 else 600
        out.append("%d;%d" % (x, y))
    return out


def regular_wave(wid):
    c, s, f, li, nlevels = FIRST_USE[wid]
    kinds = NORMALS[(c, s)]
    size = 2 + (s - 1) // 2 + f + (1 if li > 0 else 0) + (1 if c >= 4 else 0)
    if c == 1 and s == 1:
        size = min(size, 3)
    size = min(size, 6)
    # Waves of the later levels lean to the stronger kinds of the stage.
    start = (wid + li) % len(kinds)
    members = [kinds[(start + i) % len(kinds)] for i in range(size)]
    members.sort(key=lambda m: -MONSTERS[m].strength if li > 0 else MONSTERS[m].strength)
    pattern = (wid + s) % 4 if not (c == 1 and s == 1) else 0
    return members, wave_positions(wid, size, pattern)


def boss_wave(wid):
    c, s = BOSS_WAVES[wid]
    kinds = NORMALS[(c, s)]
    escorts = kinds[-(1 + (1 if c >= 3 else 0)):]
    members = [boss_id(c, s)] + escorts
    pos = ["800;150"] + ["800;230", "-10;80"][: len(escorts)]
    return members, pos


def trap_wave(c, k):
    first, second = c * 1000 + 291, c * 1000 + 592
    members = {1: [first], 2: [first, first], 3: [second], 4: [second, second],
               5: [first, second]}[k]
    pos = {1: ["430;150"], 2: ["300;200", "560;100"], 3: ["450;120"], 4: ["350;220", "600;90"],
           5: ["250;150", "520;180"]}[k]
    return members, pos


def build_waves():
    tables = {c: [] for c in CHAPTERS}

    def put(c, wid, members, pos):
        if isinstance(members, str):
            tables[c].append([str(wid), members, pos])
        else:
            assert len(members) == len(pos), wid
            tables[c].append([str(wid), "|".join(str(m) for m in members), "|".join(pos)])

    for wid in (901, 902, 903, 904):
        put(1, wid, *FIXED_WAVES[wid])
    for c in CHAPTERS:
        ids = sorted(w for w in FIRST_USE if w // 100 == c)
        assert ids == list(range(c * 100 + 1, c * 100 + 1 + len(ids))), (c, ids)
        for wid in ids:
            if wid in FIXED_WAVES:
                put(c, wid, *FIXED_WAVES[wid])
            elif wid in BOSS_WAVES:
                put(c, wid, *boss_wave(wid))
            else:
                put(c, wid, *regular_wave(wid))
        for k in range(1, 5 if c == 1 else 6):
            put(c, c * 100 + 90 + k, *trap_wave(c, k))
    return tables


WAVES = build_waves()

# ---------------------------------------------------------------------------------------------
# Stage table
# ---------------------------------------------------------------------------------------------


def stage_rows():
    rows = [["90000", "0", "901;904", "0", "0", "0", "", "0", "", "643", "0", "0", "", "0"]]
    for c in CHAPTERS:
        kind = "1" if c in STORY else "2"
        for s in STAGES:
            for f in (0, 1):
                sid = c * 10000 + s * 100 + f
                levels = LAYOUTS.get((c, s, f))
                if levels is None:  # 1-1 is fought in one field; its second row stays empty
                    rows.append([str(sid), "0", "0", "0", "0", "0", "", "0", "", "0", "0", "0", "",
                                 "0"])
                    continue
                cells = [";".join(str(w) for w in lv) for lv in levels]
                cells += ["0"] * (4 - len(cells))
                single = (c, s) == (1, 1)
                exp, gold = stage_rewards(c, s)
                if f == 0 and not single:
                    trans, nxt, reward, power = "660;130", str(sid + 1), ("0", "0"), recommended_fp(c, s)
                else:
                    trans, nxt, reward = "", "0", (str(exp), str(gold))
                    power = recommended_fp(c, s) if single else 0
                rows.append([str(sid), kind] + cells + [trans, nxt, FB_PARTNERS.get(sid, ""),
                                                        reward[0], reward[1], str(power), "", "0"])
    # The anchor stages pay exactly their designed rewards.
    fixed = {10100: ("14965", "984", "832"), 10301: ("15689", "1031", "0"),
             50601: ("161453", "3656", "0"), 10300: ("0", "0", "1022")}
    for r in rows:
        if int(r[0]) in fixed:
            r[9], r[10], r[11] = fixed[int(r[0])]
    return rows


# ---------------------------------------------------------------------------------------------
# Story conversations
# ---------------------------------------------------------------------------------------------


def conversation_rows():
    """Reads stage_story.txt: "[field]" headers, then lines "speaker appear-time text"."""
    rows = []
    field = None
    with open(os.path.join(HERE, "stage_story.txt"), encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("["):
                field = int(line.strip("[]"))
                continue
            speaker, appear, text = line.split(" ", 2)
            side = "0" if speaker == "panda" else "1"
            rows.append([str(len(rows) + 1), str(field), speaker, side, appear, text])
    return rows


# ---------------------------------------------------------------------------------------------
# Checks and output
# ---------------------------------------------------------------------------------------------


def check(tables):
    stages = {int(r[0]): r for r in tables["Stages"]}
    assert len(tables["Stages"]) == 97 and all(len(r) == 14 for r in tables["Stages"])
    assert len(tables["Monsters"]) == 200, len(tables["Monsters"])
    assert len(tables["MonsterStrength"]) == 119
    assert len(tables["StageConversations"]) == 187, len(tables["StageConversations"])
    waves = {}
    for c in CHAPTERS:
        t = tables["Waves%d" % c]
        assert 47 <= len(t) <= 52, (c, len(t))
        for r in t:
            waves[int(r[0])] = r
    for sid, r in stages.items():
        for cell in r[2:6]:
            for w in cell.split(";"):
                assert w == "0" or int(w) in waves, (sid, w)
    for wid, r in waves.items():
        members = r[1].split("|")
        assert len(members) == len(r[2].split("|")), wid
        for m in members:
            assert int(m) in MONSTERS, (wid, m)
            if wid % 100 > 90:
                assert MONSTERS[int(m)].type == 3, wid
    for m in MONSTERS.values():
        assert m.pic in ARMATURES and 1 <= m.strength <= 119
    for level in range(2, 101):
        hp, atk, de = STRENGTH[level]
        php, patk, pde = STRENGTH[level - 1]
        assert hp > php and atk > patk and de >= pde, level
    speakers = {"panda"} | {p for pair in BOSS_PICS.values() for p in pair}
    for r in tables["StageConversations"]:
        assert r[2] in speakers and int(r[1]) in stages, r


def all_tables():
    tables = {
        "Stages": stage_rows(),
        "StageTraps": [],
        "Monsters": [MONSTERS[k].row() for k in sorted(MONSTERS, key=lambda k: (k // 1000 % 9, k))],
        "MonsterStrength": [[str(lv)] + [str(v) for v in STRENGTH[lv]] for lv in range(1, 120)],
        "StageConversations": conversation_rows(),
    }
    for c in CHAPTERS:
        tables["Waves%d" % c] = WAVES[c]
    check(tables)
    return tables


def dump(rows):
    if not rows:
        return "[]\n"
    lines = [json.dumps(r, ensure_ascii=False, separators=(",", ":")) for r in rows]
    return "[\n" + ",\n".join(lines) + "\n]\n"


# ---------------------------------------------------------------------------------------------
# Balance sheet
# ---------------------------------------------------------------------------------------------


def lv_exp(level):
    """Experience to pass a hero level (the profile's rule, in the same float steps)."""
    import struct

    def f32(x):
        return struct.unpack("f", struct.pack("f", x))[0]

    a = f32(level * f32(1.3))
    b = (level - 1) * f32(0.3) * (level - 1) * level / 30
    return int((a + b) * 495)


# The gear tier a chapter's monsters and reward cards drop (the game's loot rule): the chapter's
# own in chapters 1 to 4, and tier 4 again in chapter 5. Tier 5 comes only from the special card
# of a five-star result and from the last raid's monsters, so the sheet's player has none.
def drop_tier(chapter):
    return min(chapter, 4)


# The gear the sheet assumes a player wears in story stage s of chapter c: weapon, armour and
# accessory of the chapter's drop tier, quality 1 in stages 1-2, 2 in stages 3-4, 3 in stages 5-6,
# strengthened to level 2s - 1 (the sheet reads it for stage 6 all through a chapter: the best
# of the chapter's drops, strengthened, which replays and the first chapters' gold pay for).
def sheet_gear(stage):
    return 1 + (stage - 1) // 2, 2 * stage - 1


def gear_stats(tier, stage):
    """(hit points, attack, defence) of the assumed gear, read from the equipment tables."""
    path = os.path.join(REPO, "game", "data", "EquipTier%d.json" % tier)
    if not os.path.exists(path):
        return 0, 0, 0
    with open(path, encoding="utf-8") as f:
        rows = {r[0]: r for r in json.load(f)}
    hp = atk = de = 0
    quality, glevel = sheet_gear(stage)
    for kind in (1, 2, 3):
        rid = "%d%d%d%02d" % (tier, kind, quality, glevel)
        r = rows.get(rid)
        if not r:
            continue
        p1 = int(r[4] or 0)
        p2 = int(r[5] or 0)
        if kind == 1:
            atk += p1
        elif kind == 2:
            hp, de = hp + p1, de + p2
        else:
            hp, atk = hp + p1, atk + p2
    return hp, atk, de


def field_monsters(c, s):
    out = []
    waves = {int(w[0]): w for w in WAVES[c]}
    for f in (0, 1):
        for lv in LAYOUTS.get((c, s, f)) or []:
            for w in lv:
                out += [int(m) for m in waves[w][1].split("|")]
    return out


def hits(health, damage, defence):
    per = damage * (100 - defence) / 100
    return int(math.ceil(health / per)) if per > 0 else 0


def sheet():
    """Prints the figures of docs/balance.md: a hero who plays every story stage once, in order,
    wearing the assumed gear, without partners; the raids against the hero who has finished the
    story."""
    level, exp = 1, 0

    def gain(amount):
        nonlocal level, exp
        exp += amount
        if exp >= lv_exp(level):
            exp -= lv_exp(level)
            level += 1

    gain(643)  # the tutorial's reward
    print("| stage | hero level | hero FP | rec. FP | monster HP | ATK | DEF % | hits to kill / to be killed | boss HP / ATK / DEF % | boss hits | stage exp | stage gold + drops |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|")
    chapter_gold = {}
    order = [(c, s) for c in STORY for s in STAGES] + [(c, s) for c in RAIDS for s in STAGES]
    for c, s in order:
        ms = field_monsters(c, s)
        normal = [MONSTERS[m] for m in ms if MONSTERS[m].type == 1]
        levels = sorted({m.strength for m in normal})
        lo, hi = STRENGTH[levels[0]], STRENGTH[levels[-1]]
        # Raids are measured against the hero who has just finished the story.
        hero_level = level
        ghp, gatk, gde = gear_stats(drop_tier(min(c, 5)), 6)
        hp = 500 * hero_level + 2000 + ghp
        atk = 35 * hero_level + 215 + gatk
        de = 10 + gde
        fp = hp // 10 + atk + de * 10
        boss, boss_hits = "", ""
        if s in (3, 6):
            b = MONSTERS[boss_id(c, s)]
            bh, ba, bd = STRENGTH[b.strength]
            bh, ba, bd = bh * 3, int(ba * 1.5), bd + 18
            boss = "%d / %d / %d" % (bh, ba, bd)
            boss_hits = "%d / %d" % (hits(bh, atk, bd), hits(hp, ba, de))
        exp_, gold = stage_rewards(c, s)
        kill_gold = sum(MONSTERS[m].money for m in ms)
        chapter_gold[c] = chapter_gold.get(c, 0) + gold + kill_gold
        print("| %d-%d | %s | %d | %d | %d-%d | %d-%d | %d-%d | %d-%d / %d-%d | %s | %s | %d | %d + %d |" % (
            c, s, hero_level, fp, recommended_fp(c, s),
            lo[0], hi[0], lo[1], hi[1], lo[2], hi[2],
            hits(lo[0], atk, lo[2]), hits(hi[0], atk, hi[2]), hits(hp, hi[1], de), hits(hp, lo[1], de),
            boss, boss_hits, exp_, gold, kill_gold))
        if c in STORY:
            for m in ms:
                gain(MONSTERS[m].exp)
            gain(exp_)
    print()
    print("hero level after 5-6: %d" % level)
    print()
    print("| chapter | gold of one pass (stage gold + drops) |")
    print("|---|---|")
    for c in CHAPTERS:
        print("| %d | %d |" % (c, chapter_gold[c]))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(REPO, "game", "data"))
    ap.add_argument("--sheet", action="store_true", help="print the balance figures and exit")
    args = ap.parse_args()
    if args.sheet:
        sheet()
        return 0
    tables = all_tables()
    os.makedirs(args.out, exist_ok=True)
    for name, rows in sorted(tables.items()):
        with open(os.path.join(args.out, name + ".json"), "w", encoding="utf-8", newline="\n") as f:
            f.write(dump(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())
