#include "game/autoplay/AutoplayPolicy.h"

AutoplayPolicy AutoplayPolicy::standard() {
    AutoplayPolicy p;
    // Battle: walk up to the nearest enemy until it is within a short sword's reach, then
    // attack at a steady beat (fast enough to chain the three-step combo).
    p.engageReachX = 140.f;
    p.engageReachY = 30.f;
    p.attackEvery = 6;
    // A skill whenever its dial has run down, one at a time, every half second at most.
    p.skillEvery = 30;
    p.skills = {"skill4", "skill1", "skill2", "skill3"};
    // Drink below 35 % health, at most once a second.
    p.drinkBelow = 35.f;
    p.drinkEvery = 60;
    p.stickReach = 80.f;
    p.collectLoot = true;
    // Enemies walk in from the right edge: wait for them short of it instead of being pinned
    // against it. Backing off from a crowd when hurt is off (0): in the seeded run it lost 1-2,
    // since the crowd follows and hits the hero's back (try e.g. 45 % with 2 within 220).
    p.holdLineX = 680.f;
    p.retreatBelow = 0.f;
    p.crowd = 2;
    p.crowdRadius = 220.f;
    // Menus and overlays: one tap every 12 frames (a fifth of a second), as a quick player.
    p.tapEvery = 12;
    p.alwaysTap = {"Tap",    "touchBtn",  "skillBtn", "enter_btn", "box_enter", "poker_back1",
                   "chkBtn", "Close_btn", "homeBtn",  "accept",    "okBtn",     "tollgate_btn"};
    p.pointerPrefixes = {"newHand"};
    p.battlePointer = "newHand_fightBtn";
    p.closeButtons = {"close_btn", "Close_btn", "closeBtn", "back_btn", "backBtn"};
    // Hub: strengthen the worn weapon, then the armour, as far as the gold goes (after a battle).
    p.strengthenPlaces = {1, 2};
    // Hub: unlock and raise the partners before the gear is strengthened (their levels stop at
    // the hero's, so they never take all of it).
    p.raisePartners = true;
    // Hub: look into the tasks and the achievements after each battle and claim what is reached.
    p.claimScreens = {"task_box", "achievement"};
    p.achievementClaimPrefix = "get_btn";
    // Hub: sell what is worse than the worn piece of its kind. No spare is kept: a worse piece
    // is never worn again (the worn one is strengthened instead), and the gold goes into that.
    p.sellWorsePieces = true;
    p.sparesKept = 0;
    // Hub: every unlocked partner that has a free place goes into the formation.
    p.fillFormation = true;
    // Hub: the store's two assists (skill cooldown halved, 5 % health every 4 s; 50000 each),
    // cooldown first, bought only when 30000 gold is left afterwards: about one strengthening
    // level of a tier 3 or 4 piece at levels 8 to 9 (16000 to 42000), so the gear keeps up.
    p.assists = {90006, 90007};
    p.goldReserve = 30000;
    // Hub: the login gift from 12:00 (its message box's chkBtn is on the tap list); the daily
    // award's chkBtn claims it (and comes before Close_btn in the tap list, which would decline it).
    p.giftButtons = {"login_gift"};
    // Campaign: retry a lost stage up to ten times (it keeps the experience of the kills).
    p.attemptsPerStage = 10;
    p.playRaids = true;
    p.stuckFrames = 60 * 90;
    return p;
}
