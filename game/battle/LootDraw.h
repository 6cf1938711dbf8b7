#pragma once
// The draws behind every drop and every reward card: whether a killed monster leaves an item
// box, which item a box or card holds (the bottle or equipment of a tier, kind and quality by the
// chapter's weights), the result's forced-quality card, which side a box falls to, giving the
// item to the profile, and whether the stage's partner joins after a win. Every draw comes from
// engine::Random.

#include <string>

class LootDraw {
public:
    static constexpr int kBottle = 90001;

    // Weights in percent: equipment (else the bottle), the four kinds, the four qualities.
    struct Weights {
        int equipment = 95;
        int kind[4] = {35, 55, 6, 4};
        int quality[4] = {55, 40, 4, 1};
    };
    struct Item {
        int id = 0;
        std::string icon;
    };

    // Percent chance that a kill leaves an item box; 0 outside chapters 1 to 8.
    static int dropChance(int chapter);
    // One roll of that chance (a draw of 1 to 1000).
    static bool rollItemDrop(int chapter);
    static Weights weightsFor(int chapter, bool resultMode, bool specialMode);
    static int tierFor(int chapter, bool resultMode, bool specialMode);
    // The item draw: the bottle, or equipment T K Q 0 1 with its picture.
    static Item randItemID(int chapter, bool resultMode, bool specialMode);
    // A reward card of the result: drawn again while it is the bottle and the bottle is not
    // allowed; a quality above 0 replaces the equipment's quality. Id -1 outside chapters 1 to 8.
    static Item endUIItem(int chapter, int quality, bool allowBottle);

    // Boxes fall to the right of a monster standing at x <= 700, to the left otherwise.
    static bool boxSideRight(float monsterX) { return monsterX <= 700.f; }
    // Where a box lies: x below 0 gives -10, above 800 gives 800.
    static float boxX(float monsterX);

    // Gives a drawn item to the profile (source 2, battle loot). False when equipment was lost to
    // a full backpack (the battle then shows centre message 151).
    static bool gainLootItem(int id);

    // The partner that joins after a won battle, from a stage row's "fbPartner" ("id;percent"):
    // only a partner not yet owned, by its chance; 0 when none joins.
    static int drawPartner(const std::string& fbPartner);
};
