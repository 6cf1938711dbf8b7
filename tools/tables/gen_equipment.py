#!/usr/bin/env python3
"""Writes the five equipment tables game/data/EquipTier1.json ... EquipTier5.json.

Every row is [id, itemName, strongPrice, salePrice, param1, param2] (all texts). An id is
T K Q LL: tier 1-5 (9 for the special armour), kind 1 weapon / 2 armour / 3 accessory / 4 rune,
quality 1-4, strengthening level 01-12. Each tier table holds 4 kinds x 4 qualities x 12 levels in
ascending id order; the tier 5 table also holds the special armour 92201-92212.

All the numbers of the equipment come from the constants below, so the economy is retuned here and
nowhere else. Run it from anywhere:

    python3 tools/tables/gen_equipment.py            # rewrites game/data/EquipTier*.json
    python3 tools/tables/gen_equipment.py --out DIR  # writes the tables into DIR instead

A test regenerates the tables into a temporary folder and compares them with the checked-in files,
so after changing a constant run the script and commit the tables with it.

Prices
    Strengthening from level L to L + 1 costs BASE_STRONG[L] x TIER_PRICE[T] x KIND_PRICE[K]
    for levels 1 to 9 (the tier 1 weapon sequence rises by about three quarters a level), then
    jumps for levels 10 and 11 to LV10_STRONG and LV11_STRONG x TIER_PRICE[T] (the same for every
    kind of a tier), and is 0 at level 12. Selling gives half the strengthening price up to level 9
    and SALE_FROM_LV10 x TIER_PRICE[T] x KIND_PRICE[K] from level 10 on. Quality does not change
    the prices. Results are truncated toward zero.

Statistics
    Within one kind the gear is ranked by grade g = (tier - 1) x 4 + (quality - 1), 0 to 19. A
    parameter starts at FIRST (grade 0, level 1) and grows geometrically with the grade so that the
    best piece (grade 19, level 12) has exactly TOP; within a grade it grows by LEVEL_STEP of its
    level 1 value per level (level 12 is 67/56 of level 1). Results are rounded half up.
    Runes grant a different statistic in every tier (tier 1 repel, 2 sleep, 3 recoveryHP, 4 cd,
    5 damageP), so they grow only with quality and level, from RUNE_FIRST to RUNE_TOP of the tier.
    The special armour (tier 9, quality 2) grows from 420 hit points and 2 % defence by the same
    level step.
"""

import argparse
import json
import math
import os
import sys

NAMES = {
    1: {1: "黑鹰之骨", 2: "红犀大衣", 3: "奇洛萨葫芦", 4: "月亮符石"},
    2: {1: "独角之语", 2: "乌鸦长衣", 3: "蝙蝠配饰", 4: "海洋符石"},
    3: {1: "雪人冰晶", 2: "天鹰棉袍", 3: "神奇捕梦网", 4: "火焰符石"},
    4: {1: "恶龙之牙", 2: "独角战服", 3: "鲜红血晶石", 4: "疾风符石"},
    5: {1: "火神之角", 2: "火狐战袍", 3: "传奇符文石", 4: "大地符石"},
    9: {2: "红犀大衣"},
}

# Strengthening price of a tier 1 weapon from level L to L + 1, levels 1 to 9.
BASE_STRONG = [80, 140, 245, 428, 750, 1312, 2297, 4020, 7035]
# Levels 10 and 11 of a tier 1 piece of any kind: three and a half times, then 1.75 times more.
LV10_STRONG = 24622.5
LV11_STRONG = 43089.375
# Sale price from level 10 on of a tier 1 weapon.
SALE_FROM_LV10 = 6149.5
TIER_PRICE = {1: 1, 2: 2, 3: 4, 4: 6, 5: 8, 9: 1}
KIND_PRICE = {1: 1.0, 2: 0.5, 3: 1.5, 4: 2.0}

LEVELS = 12
# Each level adds this share of the level 1 value.
LEVEL_STEP = 1.0 / 56.0

# (FIRST, TOP) of param1 and param2 per kind; None where the kind has no second parameter.
#   weapon: damage; armour: hit points, defence %; accessory: hit points, damage.
STATS = {
    1: ((34, 2880), None),
    2: ((340, 23040), (1, 30)),
    3: ((68, 11520), (10, 1800)),
}
# Runes by tier: (FIRST at quality 1 level 1, TOP at quality 4 level 12).
RUNE = {
    1: (9, 30),   # repel: % chance to knock the target back
    2: (5, 20),   # sleep: % chance to stun
    3: (1, 5),    # recoveryHP: % of hit points every 4 s
    4: (5, 25),   # cd: % chance that a skill leaves no cooldown
    5: (5, 30),   # damageP: % added to attack damage
}
SPECIAL_ARMOUR = (420, 2)


def round_half_up(x):
    return int(math.floor(x + 0.5 + 1e-9))


def level_factor(level):
    return 1.0 + (level - 1) * LEVEL_STEP


def grow(first, top, rank, top_rank, level):
    """first at rank 0 level 1; top at top_rank level LEVELS; geometric in rank, linear in level."""
    top_level1 = top / level_factor(LEVELS)
    value = first * (top_level1 / first) ** (rank / top_rank) if top_rank else first
    return round_half_up(value * level_factor(level))


def prices(tier, kind, level):
    tp, kp = TIER_PRICE[tier], KIND_PRICE[kind]
    if level <= 9:
        strong = int(BASE_STRONG[level - 1] * tp * kp)
        return strong, strong // 2
    sale = int(SALE_FROM_LV10 * tp * kp)
    if level == 10:
        return int(LV10_STRONG * tp), sale
    if level == 11:
        return int(LV11_STRONG * tp), sale
    return 0, sale


def params(tier, kind, quality, level):
    if tier == 9:
        hp, defense = SPECIAL_ARMOUR
        return str(round_half_up(hp * level_factor(level))), str(int(defense * level_factor(level)))
    if kind == 4:
        first, top = RUNE[tier]
        return str(grow(first, top, quality - 1, 3, level)), ""
    grade = (tier - 1) * 4 + (quality - 1)
    p1, p2 = STATS[kind]
    v1 = str(grow(p1[0], p1[1], grade, 19, level))
    v2 = str(grow(p2[0], p2[1], grade, 19, level)) if p2 else ""
    return v1, v2


def row(tier, kind, quality, level):
    strong, sale = prices(tier, kind, level)
    p1, p2 = params(tier, kind, quality, level)
    equip_id = "%d%d%d%02d" % (tier, kind, quality, level)
    return [equip_id, NAMES[tier][kind], str(strong), str(sale), p1, p2]


def tier_rows(tier):
    rows = [row(tier, k, q, lv) for k in range(1, 5) for q in range(1, 5) for lv in range(1, LEVELS + 1)]
    if tier == 5:
        rows += [row(9, 2, 2, lv) for lv in range(1, LEVELS + 1)]
    return rows


def table_text(rows):
    lines = [json.dumps(r, ensure_ascii=False) for r in rows]
    return "[\n" + ",\n".join(lines) + "\n]\n"


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "game", "data"))
    parser = argparse.ArgumentParser(description="Write the equipment tables.")
    parser.add_argument("--out", default=default_out, help="folder to write EquipTier1-5.json into")
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    for tier in range(1, 6):
        path = os.path.join(args.out, "EquipTier%d.json" % tier)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(table_text(tier_rows(tier)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
