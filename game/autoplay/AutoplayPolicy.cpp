#include "game/autoplay/AutoplayPolicy.h"

AutoplayPolicy AutoplayPolicy::standard() {
    AutoplayPolicy p;
    // Battle: stand off at the edge of the hero's swing (it reaches 220 ahead), where a monster
    // (it touches at about 100) cannot hit back, and step back out of its touch before it closes
    // in (at 160, not at the touch: a combo under way cannot be stopped and a monster's blow lands
    // wherever the hero has gone); in line with it within 30 up or down.
    p.engageReachX = 200.f;
    p.engageReachY = 30.f;
    p.keepAwayX = 160.f;
    // Backing off stops short of the field's edges (it is 800 wide); pinned there, the hero fights.
    p.fieldLeftX = 40.f;
    p.fieldRightX = 760.f;
    // It walks up to a foe no further left than 240 nor right than 400 (the foes come to it there):
    // waves walk in at the edges and some appear at x 600, on top of a hero who fights there.
    p.chaseLeftX = 240.f;
    p.chaseRightX = 400.f;
    // Each swing lunges a little ahead: 40 past that line the hero steps back between swings.
    p.lineSlack = 40.f;
    // The side with more enemies within 300 is the one fought (the hero hits only what it faces).
    p.crowdRadius = 300.f;
    // Between waves the hero waits mid-field: the next one walks in from the edges.
    p.waitX = 400.f;
    // Attack at a steady beat (fast enough to chain the three-step combo).
    p.attackEvery = 6;
    // A skill whose dial has run down at two or more enemies in reach (or with a boss about),
    // the XP attack at three or more (or a boss); one every half second at most.
    p.skillEvery = 30;
    p.skills = {"skill1", "skill2", "skill3"};
    p.skillCrowd = 2;
    // The second skill dashes 250 ahead through the foes: only where it lands 150 or more inside
    // the field, and it is the way out of a corner or from between two groups.
    p.sprintSkill = "skill2";
    p.sprintLength = 250.f;
    p.sprintMargin = 150.f;
    p.xpButton = "skill4";
    p.xpCrowd = 3;
    // Drink below 35 % health, at most once a second.
    p.drinkBelow = 35.f;
    p.drinkEvery = 60;
    p.stickReach = 80.f;
    p.collectLoot = true;
    // Menus and overlays: one tap every 12 frames (a fifth of a second), as a quick player.
    p.tapEvery = 12;
    p.alwaysTap = {"Tap",    "touchBtn",  "skillBtn", "enter_btn", "box_enter", "poker_back1",
                   "chkBtn", "Close_btn", "homeBtn",  "accept",    "okBtn",     "tollgate_btn"};
    p.pointerPrefixes = {"newHand"};
    p.battlePointer = "newHand_fightBtn";
    p.closeButtons = {"close_btn", "Close_btn", "closeBtn", "back_btn", "backBtn"};
    // Hub: strengthen the skills a little (the XP attack and the first skill first; they cost 500
    // to 1000 gold a level times the level), then the worn weapon and the armour as far as the
    // gold goes (after a battle); a skill goes up one level per eight hero levels.
    p.strengthenPlaces = {14, 11, 12, 13, 1, 2};
    p.heroLevelsPerSkillLevel = 8;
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
    // cooldown first, bought when 30000 gold is left afterwards (while saving for them, below,
    // as soon as the gold pays for one).
    p.assists = {90006, 90007};
    p.goldReserve = 30000;
    // From level 20 (chapter 2) the gold is saved for them before the gear is strengthened or the
    // partners raised (a partner's level costs some 10000 at level 15): a strengthening level adds
    // a 56th of a piece's statistics, while the halved cooldown doubles the skills' blows and the
    // blessing heals 5 % every 4 s all through the long later fights.
    p.saveForAssistsFromLevel = 20;
    // Hub: the login gift from 12:00 (its message box's chkBtn is on the tap list); the daily
    // award's chkBtn claims it (and comes before Close_btn in the tap list, which would decline it).
    p.giftButtons = {"login_gift"};
    // Hub: a raid is entered three times a day; its six stages take at least two days, the three
    // raids with a few losses some ten. A player comes back the next day, up to 30 days.
    p.raidDays = 30;
    // Campaign: retry a lost stage up to ten times (it keeps the experience of the kills).
    p.attemptsPerStage = 10;
    // Campaign: lost three times in a row (and again after three more), a stage that can be won
    // is played twice for experience, gold and drops before the next try, as a player grinds: at
    // a story wall an open raid's next stage (unless it was lost at its last try), else the
    // strongest raid stage won with three stars or more, either of them tomorrow when today's
    // entries are used, else the story stage before; at a raid wall the last stage before it won
    // with three stars or more that can be entered today (a stage won with one star after losses
    // is a wall of its own).
    p.grindAfterLosses = 3;
    p.grindReplays = 2;
    p.grindStars = 3;
    p.playRaids = true;
    p.stuckFrames = 60 * 90;
    return p;
}
