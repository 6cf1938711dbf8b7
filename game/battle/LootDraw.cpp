/*
 * Rolls loot and hands it to the profile. randItemID takes the chapter's weights, decides between
 * bottle and equipment, then builds the id digit by digit from tier, kind and quality; endUIItem
 * repeats or adjusts that draw for result cards, and gainLootItem stores the chosen id. The
 * partner draw is separate. No state is kept here, but the number and order of random draws shape
 * what later draws return.
 */
#include "game/battle/LootDraw.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/foundation/Qeb_Utility.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/PlayerInfoMgr.h"

namespace {
bool isDropChapter(int chapter) {
    return chapter >= 1 && chapter <= 8;
}

// Picks 1 to 4 from four percent weights as a chain of draws, each over what is left.
int chainDraw(const int (&w)[4]) {
    // For weights 20, 10, 30, 40 the first draw wins on 1 to 200 of 1000; the second wins on 1 to
    // 100 of the remaining 800, so 0.8 * 0.125 = 10 percent overall. A weight of 0 can never win,
    // as draws start at 1.
    int used = 0;
    for (int i = 0; i < 4; ++i) {
        if (10 * w[i] >= engine::Random::randomInt(1, 1000 - used)) return i + 1;
        used += 10 * w[i];
    }
    // The weights of a row add up to 100, so the chain always ends above; a damaged row falls
    // back to its last weighted choice.
    for (int i = 3; i >= 0; --i)
        if (w[i] > 0) return i + 1;
    return 1;
}
} // namespace

int LootDraw::dropChance(int chapter) {
    switch (chapter) {
    case 1:
    case 2:
    case 3:
    case 4:
        return 6;
    case 5:
        return 3;
    case 6:
        return 7;
    case 7:
        return 12;
    case 8:
        return 100;
    default:
        return 0;
    }
}

bool LootDraw::rollItemDrop(int chapter) {
    // The number is drawn before the chapter is checked, so other chapters use up a draw too. In
    // chapter 5 a roll of 1 to 30 drops a box.
    int r = engine::Random::randomInt(1, 1000);
    return isDropChapter(chapter) && r <= 10 * dropChance(chapter);
}

LootDraw::Weights LootDraw::weightsFor(int chapter, bool resultMode, bool specialMode) {
    if (specialMode) return Weights{100, {20, 10, 30, 40}, {60, 36, 3, 1}};
    switch (chapter) {
    case 5:
        return Weights{95, {35, 55, 6, 4}, {60, 36, 3, 1}};
    case 6:
        // Outside the result a weight of 0 makes every item of this chapter the bottle; on the
        // result it is always equipment.
        return Weights{resultMode ? 100 : 0, {35, 55, 6, 4}, {55, 35, 7, 3}};
    case 7:
        return Weights{85, {70, 0, 30, 0}, {0, 0, 92, 8}};
    case 8:
        return Weights{85, {0, 70, 0, 30}, {0, 0, 93, 7}};
    default:
        return Weights{};
    }
}

int LootDraw::tierFor(int chapter, bool resultMode, bool specialMode) {
    if (specialMode) return 5;
    if (chapter >= 1 && chapter <= 4) return chapter;
    if (chapter == 8 && !resultMode) return 5;
    return 4;
}

LootDraw::Item LootDraw::randItemID(int chapter, bool resultMode, bool specialMode) {
    Weights w = weightsFor(chapter, resultMode, specialMode);
    int g = engine::Random::randomInt(1, 1000);
    // With a weight of 95, rolls of 951 to 1000 give the bottle.
    if (g > 10 * w.equipment) return Item{kBottle, resultMode ? "salve_icon.png" : "battle_salve_1.png"};
    // Tier 3, kind 2 and quality 1 make h = 321: id 32101 and picture equip/321.png.
    int h = 100 * tierFor(chapter, resultMode, specialMode);
    h += 10 * chainDraw(w.kind);
    h += chainDraw(w.quality);
    return Item{h * 100 + 1, "equip/" + std::to_string(h) + ".png"};
}

LootDraw::Item LootDraw::endUIItem(int chapter, int quality, bool allowBottle) {
    if (!isDropChapter(chapter)) return Item{-1, {}};
    Item item = randItemID(chapter, true, false);
    // Every result row weighs equipment, so this ends quickly; the bound only guards a damaged row.
    for (int tries = 0; !allowBottle && item.id == kBottle && tries < 10000; ++tries)
        item = randItemID(chapter, true, false);
    if (quality > 0 && item.id != kBottle) {
        // Dividing by 1000 keeps tier and kind: 43101 with quality 4 becomes 43401, and the
        // picture follows as 434.
        item.id = item.id / 1000 * 1000 + quality * 100 + 1;
        item.icon = "equip/" + std::to_string(item.id / 100) + ".png";
    }
    return item;
}

float LootDraw::boxX(float x) {
    if (x < 0.f) return -10.f;
    if (x > 800.f) return 800.f;
    return x;
}

bool LootDraw::gainLootItem(int id) {
    auto* profile = PlayerInfoMgr::getInstance();
    if (id == kBottle) {
        profile->gainItem(kBottle, 1, 2);
        return true;
    }
    // An id outside this range that is not the bottle stores nothing and still returns true.
    if (id >= 10001 && id <= 59999) {
        if (!profile->setEquipBackPack(id, 0, true, 2)) {
            engine::log("gainLootItem: backpack full, %d lost", id);
            return false;
        }
    }
    return true;
}

int LootDraw::drawPartner(const std::string& fbPartner) {
    if (fbPartner.empty()) return 0;
    auto parts = Qeb_Utility::split_i(fbPartner, ";");
    if (parts.size() < 2) return 0;
    int id = parts[0], percent = parts[1];
    auto* partners = PartnerInfoManager::getInstance();
    // Level 0 means not owned. An owned partner leaves before the roll, so it uses no draw.
    if (partners->getPartnerLv(id) != 0) return 0;
    int r = engine::Random::randomInt(1, 100);
    if (percent < r) return 0;
    partners->partnerLvUp(id);
    return id;
}
