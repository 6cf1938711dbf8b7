#pragma once
// The arithmetic of the battle result, kept apart from its screens so each rule can be checked on
// its own: the battle time, the score and its stars, the reward-card prices, the deal of the six
// cards and the equipment quality of a later card, the stage the "next stage" button leads to,
// when that button is greyed out, how far a won stage opens the raids, and the gold gift for
// leaving the first battle of a save slot. Every random draw comes from engine::Random.

#include <array>
#include <string>

#include "game/foundation/StageId.h"

class ResultRules {
public:
    static constexpr int kCardCount = 6;
    // Card kinds.
    static constexpr int kCardFlipped = 0;
    static constexpr int kCardGold = 1;
    static constexpr int kCardBottle = 2;
    static constexpr int kCardEquip = 3;
    static constexpr int kCardSpecial = 4;
    static constexpr int kMaxFlips = 3;

    using Cards = std::array<int, kCardCount>;

    // The stage key as a number: chapter digit, 0, stage digit, 00 (10301 -> 10300, 90000 -> 90000).
    static int stageKey(int stageId);
    static int chapterOf(int stageId) { return StageId(stageId).chapter(); }
    static int stageOf(int stageId) { return StageId(stageId).stage(); }

    // Whole seconds of a battle of `frames` frames at 60 a second.
    static int elapsedSeconds(int frames);
    // "07" below 10, "42" above.
    static std::string twoDigits(int value);
    // 3000 - 10 a second, nothing after 299 s.
    static int timeScore(int seconds);
    // 2000 - 100 a bottle drunk - 200 for every tenth of health lost; never below 0.
    static int healthScore(int bottles, int health, int maxHealth);
    // 5 above 3000, 4 above 2400, 3 above 1800, 2 above 1200, else 1.
    static int starsForScore(int score);

    // Gold asked for the next card: nothing for the first, 140 % and 400 % of the battle gold for
    // the second and the third; -1 once the three flips are used.
    static int flipPrice(int battleGold, int flipsUsed);

    // The deal of the first flip: the touched card always holds equipment; the other five take the
    // star row's kinds in shuffled order (a five-star win of chapter 3 or later gets the better row).
    static Cards dealCards(int stageId, int stars, int touched);
    // A gold card's amount: 100 to 150 % of the battle gold (of 1500 on the tutorial stage).
    static int cardGold(int battleGold, bool tutorial);
    // The quality of a later equipment card drawn from the star row's weights; 0 leaves it free.
    static int drawQuality(int stars);

    // Raid type of a stage id: 1 to 3 for chapters 6 to 8, else 0.
    static int raidTypeOf(int stageId);
    // The stage key the "next stage" button enters from a stage key.
    static int nextStageKey(int stageKey);
    // Whether a won stage greys out "next stage": always in a raid; after 1-1, 1-2 and 5-6.
    static bool isNextStageGreyed(int stageId, int raidType);
    // The raid progress a won story stage asks for: its chapter after stage 6 of chapters 1 to 4,
    // else 0 (nothing to raise).
    static int raidProgressFor(int stageId, int raidType);

    // Gold of the first-battle gift: the first strengthening of 12101, the first upgrade of
    // skill 1, and 50.
    static int firstBattleGiftGold();
    // Pays the gift once per save slot (the slot's "FB_Stage" entry turns "1"); true when paid.
    static bool grantFirstBattleGift();
};
