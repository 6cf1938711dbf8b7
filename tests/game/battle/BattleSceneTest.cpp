// The battle scene: set-up of a field, the intro and the clocks, hits with reach, knock-back and
// the combo, skills against the combo, cooldown dials, healing by hand, automatically and from a
// partner's portrait, the boss's death music.
#include "game/battle/BattleScene.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "BattleSceneFixture.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/core/NotificationCenter.h"
#include "game/actors/Monster.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/battle/Background.h"
#include "game/foundation/QebSaveData.h"
#include "game/foundation/SoundManager.h"

using engine::Vec2;
using TouchType = BattleScene::TouchType;

namespace {
// The item id of the healing bottle: the tests stock it through setBottles and read the count back
// to see what a heal has cost.
constexpr int kBottle = 90001;

// Brings the stock to exactly n from either side: it uses up the surplus one by one, or gains the
// shortage in one go. With n = 2, a stock of 5 takes three useItem calls and a stock of 0 takes
// one gainItem of 2. A failed ASSERT here returns only from this helper; the calling test goes on.
void setBottles(PlayerInfoMgr* p, int n) {
    while (p->getItemNum(kBottle) > n)
        ASSERT_TRUE(p->useItem(kBottle));
    if (p->getItemNum(kBottle) < n) p->gainItem(kBottle, n - p->getItemNum(kBottle), 0);
}

} // namespace

using BattleSceneTest = BattleSceneFixture;

// The field's tables are indexed by level, then wave, then monster. Stage 10300 has two waves on
// level 0 and one on level 1, so the last level index is 1. The three ids of wave [0][0] must
// match the three enemies already standing on the field before any frame has run.
TEST_F(BattleSceneTest, FieldSetUpPlacesTheFirstWaveAndStartsTheClocksAfterTheIntro) {
    BattleScene* b = startField(10300);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getStageId(), 10300);
    EXPECT_EQ(BattleInfoMgr::getInstance()->getFbID(), 10300);
    EXPECT_TRUE(BattleInfoMgr::getInstance()->getIsInBattle());
    EXPECT_EQ(b->getLastLevelIndex(), 1);
    EXPECT_EQ(b->getWaveCount(0), 2);
    EXPECT_EQ(b->getWaveCount(1), 1);
    EXPECT_EQ(b->getLevelMonsters()[0][0], (std::vector<int>{1301, 1302, 1304}));
    EXPECT_EQ(b->getLevelPositions()[0][0][2], Vec2(600, 70));
    EXPECT_EQ(b->getEnemys().size(), 3u);
    EXPECT_EQ(MapInfoMgr::getInstance()->getCurStage(), 1);
    ASSERT_NE(b->getPlayer(), nullptr);
    EXPECT_FLOAT_EQ(b->getPlayer()->getPositionY(), 240.f);
    EXPECT_EQ(b->getIntroStartFrame(), 0);
    EXPECT_EQ(b->getComboCount(), 0);
    // The idle step is the text "NULL", not an empty string or a null pointer.
    EXPECT_EQ(b->getAttackStep(), "NULL");
    // The (empty) intro timeline ends on the first frame: the fight is on.
    frames(1);
    EXPECT_TRUE(b->getBattleRunning());
    EXPECT_TRUE(b->isScheduled("enemyAIMove"));
    EXPECT_TRUE(b->isScheduled("trapAttack"));
    // The count is taken after the intro has ended, so exactly the ten frames that follow must be
    // added to it.
    int before = b->getBattleFrames();
    frames(10);
    EXPECT_EQ(b->getBattleFrames(), before + 10);
}

TEST_F(BattleSceneTest, StickMovesTheHeroAndReleasingIdlesIt) {
    BattleScene* b = startField(10300);
    frames(80); // a new slot's first 1-3: the hero waits while skill 2 flies in (1.2 s)
    b->onDirection(D_RIGHT_UP);
    // A diagonal is split into one sign for each axis, here +1 and +1.
    EXPECT_EQ(b->getStickX(), 1);
    EXPECT_EQ(b->getStickY(), 1);
    Player* hero = b->getPlayer();
    Vec2 start = hero->getPosition();
    frames(1);
    // One frame of walking aims 4 points sideways but only 2 upwards, so from (100, 100) the
    // target would be (104, 102).
    EXPECT_EQ(hero->getMoveDestination(), start + Vec2(4, 2));
    b->onDirection(DEFAULT);
    frames(1);
    EXPECT_EQ(hero->getState(), "idle");
}

// One blow to try: the monster's offset from the hero, who faces right, and whether it must be
// hit.
struct ReachCase {
    float dx;
    float dy;
    bool hit;
};

// Each case sets up a single target at a known offset, strikes once, and reads the result from two
// sides: the target's health and the combo count. A miss must leave both as they were.
TEST_F(BattleSceneTest, ReachEdgesAreStrictAndOnlyHitsCountTheCombo) {
    BattleScene* b = startField(10300);
    frames(2);
    Player* hero = b->getPlayer();
    auto enemies = b->getEnemys();
    ASSERT_EQ(enemies.size(), 3u);
    for (auto* e : enemies)
        e->setPosition(Vec2(-500, -500));
    // The order matters: the press sets the damage that the blow will deal, and the frame event
    // then names the step in progress. Without damage above 0 the health check could not tell a
    // hit from a miss.
    b->attackButtonClick(nullptr, TouchType::BEGAN); // the hit damage of the combo
    hero->onFrameEvent("attack1_1");                 // the step the hero's animation names
    ASSERT_GT(b->getHitDamage(), 0);
    // In front, 219 is still hit and 220 is not; above, 79 is hit and 80 is not, and 79 below
    // counts as well. Behind the hero the reach is much shorter: -39 is hit and -50 is not. The
    // first case puts the monster at (519, 150).
    const ReachCase cases[] = {{219, 0, true},  {220, 0, false},  {-39, 0, true},  {-50, 0, false},
                               {100, 79, true}, {100, 80, false}, {100, -79, true}};
    for (const auto& c : cases) {
        // All monsters are parked again for each case, so only enemies[0] can be in reach and the
        // combo can rise by one at most.
        for (auto* e : enemies)
            e->setPosition(Vec2(-500, -500));
        enemies[0]->setPosition(Vec2(300 + c.dx, 150 + c.dy));
        // Health is refilled for each case so that the target outlives every blow and earlier hits
        // do not add up.
        enemies[0]->setHealth(1000000);
        enemies[0]->setMaxHealth(1000000);
        int combo = b->getComboCount();
        int health = enemies[0]->getHealth();
        // The hero is stopped and put back on (300, 150), because dx and dy are measured from
        // there; a movement left over from the blow before would shift the edges being tested.
        hero->stopAllActions();
        hero->setPosition(Vec2(300, 150));
        b->heroAttack(); // facing right

        EXPECT_EQ(enemies[0]->getHealth() < health, c.hit) << c.dx << "," << c.dy;
        EXPECT_EQ(b->getComboCount(), combo + (c.hit ? 1 : 0)) << c.dx << "," << c.dy;
    }
}

// The hero stands to the left of the monster and faces right, so the push goes towards larger x.
// From 700 it ends at 705; from 768 it would reach 773 and is held at 770, the right-hand limit
// for a monster.
TEST_F(BattleSceneTest, KnockBackWithoutRepelNudgesFiveAndStaysInsideTheField) {
    BattleScene* b = startField(10300);
    frames(2);
    Player* hero = b->getPlayer();
    auto enemies = b->getEnemys();
    for (auto* e : enemies)
        e->setPosition(Vec2(-500, -500));
    Monster* m = enemies[0];
    m->setHealth(1000000);
    m->setMaxHealth(1000000);
    // The 5 point nudge is what a hero without the repel stat gives, so the expected positions
    // hold only while this is 0.
    ASSERT_EQ(hero->getProfile().stat("repel"), 0);
    hero->onFrameEvent("attack1_1");
    hero->setPosition(Vec2(600, 150));
    m->setPosition(Vec2(700, 150));
    b->heroAttack(); // facing right
    EXPECT_FLOAT_EQ(m->getPositionX(), 705.f);
    m->setPosition(Vec2(768, 150));
    b->enemyBeHit();
    EXPECT_FLOAT_EQ(m->getPositionX(), 770.f);
    // The third combo step does not push.
    hero->onFrameEvent("attack3_2");
    m->setPosition(Vec2(700, 150));
    b->enemyBeHit();
    EXPECT_FLOAT_EQ(m->getPositionX(), 700.f);
}

// Follows two presses through the combo: the first starts act01, the second only queues act02, and
// the frames then run both. The monster gets enough health to survive, since a death would remove
// the target before the checks.
TEST_F(BattleSceneTest, AttackButtonRunsTheComboThroughTheHerosFrameEvents) {
    BattleScene* b = startField(10300);
    frames(2);
    Player* hero = b->getPlayer();
    auto enemies = b->getEnemys();
    for (auto* e : enemies) {
        e->setPosition(Vec2(-500, -500));
        e->setHealth(1000000);
        e->setMaxHealth(1000000);
    }
    hero->setPosition(Vec2(300, 150));
    enemies[0]->setPosition(Vec2(400, 150));
    b->attackButtonClick(nullptr, TouchType::ENDED); // acts on began only
    EXPECT_FALSE(b->getAttacking());
    b->attackButtonClick(nullptr, TouchType::BEGAN);
    EXPECT_TRUE(b->getAttacking());
    EXPECT_EQ(b->getAttackStep(), "attack1_1");
    // The damage is taken over at the press itself, before the first frame is run.
    EXPECT_EQ(b->getHitDamage(), hero->getAttackDamage());
    // A second press during act01 queues act02.
    b->attackButtonClick(nullptr, TouchType::BEGAN);
    EXPECT_TRUE(b->getAttackQueued());
    // The step already names the queued blow, although act01 is the move under way.
    EXPECT_EQ(b->getAttackStep(), "attack2_1");
    // Read before any frame has passed, so the loss seen below must come from the blows that the
    // frame events trigger.
    int health = enemies[0]->getHealth();
    frames(40);
    EXPECT_LT(enemies[0]->getHealth(), health);
    EXPECT_GE(b->getComboCount(), 1);
    EXPECT_FALSE(b->getAttackQueued());
    EXPECT_EQ(hero->getCurrentAnimation(), "act02");
}

// A skill may interrupt the normal combo, but not another skill. The follow-up is queued first on
// purpose: the skill has to drop it as well as the blow in progress.
TEST_F(BattleSceneTest, SkillCutsTheComboAndASecondSkillIsRefused) {
    BattleScene* b = startField(10300);
    frames(2);
    Player* hero = b->getPlayer();
    b->attackButtonClick(nullptr, TouchType::BEGAN);
    frames(2);
    ASSERT_EQ(hero->getCurrentAnimation(), "act01");
    b->attackButtonClick(nullptr, TouchType::BEGAN); // queued follow-up
    b->onClickSkill1(nullptr, TouchType::BEGAN);
    EXPECT_EQ(hero->getCurrentAnimation(), "act04");
    EXPECT_EQ(b->getAttackStep(), "attack4_1");
    EXPECT_FALSE(b->getAttackQueued());
    EXPECT_TRUE(b->getSkillPlaying());
    EXPECT_EQ(b->getShakeMode(), 1);
    EXPECT_EQ(b->getHitDamage(), hero->getSkill01Damage());
    EXPECT_FALSE(b->isDialEnabled(BattleScene::DIAL_SKILL1));
    // A dial starts at 100 and runs down as the cooldown passes; while it runs the button is
    // disabled.
    EXPECT_FLOAT_EQ(b->getDialPercent(BattleScene::DIAL_SKILL1), 100.f);
    b->onClickSkill2(nullptr, TouchType::BEGAN);
    EXPECT_EQ(hero->getCurrentAnimation(), "act04");
    EXPECT_EQ(b->getAttackStep(), "attack4_1");
    // The refused skill costs nothing: its own dial stays enabled, so no cooldown has begun.
    EXPECT_TRUE(b->isDialEnabled(BattleScene::DIAL_SKILL2));
    // The fire overlay shows while the skill's fire plays, then the dials come back.
    frames(1);
    EXPECT_TRUE(b->getFireOverlay()->isVisible());
    frames(60);
    EXPECT_FALSE(b->getFireOverlay()->isVisible());
    EXPECT_FALSE(b->getSkillPlaying());
}

// Measures the cooldown by stepping frame by frame until the dial frees its button, then compares
// the frames counted with the hero's cooldown time.
TEST_F(BattleSceneTest, CooldownDialEmptiesAtItsRateAndFreesTheButton) {
    BattleScene* b = startField(10300);
    frames(2);
    Player* hero = b->getPlayer();
    // The monsters fight back meanwhile; the hero must outlive the 20 s being counted.
    hero->setInvincible(true);
    // The rate is in percent per frame, at 60 frames a second. A cooldown of 20 s is 1200 frames,
    // which gives about 0.083 percent a frame.
    EXPECT_FLOAT_EQ(b->getDialRate(BattleScene::DIAL_SKILL1), 100.f / (hero->getSkillCD1() / 0.016666668f));
    b->onClickSkill1(nullptr, TouchType::BEGAN);
    ASSERT_FALSE(b->isDialEnabled(BattleScene::DIAL_SKILL1));
    const int expected = static_cast<int>(hero->getSkillCD1() * 60);
    int counted = 0;
    // The limit of three times the expected frames leaves room for frozen stretches, yet ends the
    // loop if the dial never frees the button.
    for (int i = 0; i < expected * 3 && !b->isDialEnabled(BattleScene::DIAL_SKILL1); ++i) {
        frames(1);
        // Frames on which the fight is frozen are left out, as the cooldown stands still during
        // them. Two frames of tolerance cover rounding and the frames at either end.
        if (!b->getBattleFrozen()) ++counted;
    }
    EXPECT_TRUE(b->isDialEnabled(BattleScene::DIAL_SKILL1));
    EXPECT_NEAR(counted, expected, 2);
}

// A bottle gives a fifth of the maximum, and drinking goes on until the threshold is reached. With
// a maximum of 1000 the hero goes from 100 to 300 to 500, which is the 50 percent asked for, and
// both bottles are gone.
TEST_F(BattleSceneTest, TwoBottlesDrunkAtOnceAtAFiftyPercentThreshold) {
    // Threshold and stock are set before the field starts, since the scene takes the percentage
    // over during set-up.
    profile->setAutoAddHpPercent(50);
    setBottles(profile, 2);
    BattleScene* b = startField(10300);
    frames(2);
    EXPECT_EQ(b->getAutoHealPercent(), 50);
    Player* hero = b->getPlayer();
    hero->setHealth(hero->getMaxHealth() / 10);
    // Posting this is what sets off the automatic healing; it is finished when the call returns,
    // so no frame is needed before the checks.
    engine::NotificationCenter::getInstance()->postNotification("updatePlayerHP");
    EXPECT_EQ(profile->getItemNum(kBottle), 0);
    EXPECT_EQ(hero->getHealth(), hero->getMaxHealth() / 2);
    EXPECT_EQ(BattleInfoMgr::getInstance()->getAddHpTimes(), 2);
}

TEST_F(BattleSceneTest, HealButtonSpendsNothingAtFullHealthAndIsBackNextFrame) {
    setBottles(profile, 3);
    BattleScene* b = startField(10300);
    frames(2);
    b->addHPClick(nullptr, TouchType::ENDED);
    EXPECT_EQ(profile->getItemNum(kBottle), 3);
    EXPECT_FALSE(b->isDialEnabled(BattleScene::DIAL_HEAL));
    frames(1);
    EXPECT_TRUE(b->isDialEnabled(BattleScene::DIAL_HEAL));
    Player* hero = b->getPlayer();
    // Automatic healing is switched off both in the profile and through the slider event.
    // Otherwise the drop to half health could use bottles of its own and spoil the count.
    profile->setAutoAddHpPercent(0);
    b->sliderEvent(nullptr, 0); // the slider moved to 0: no automatic healing
    hero->setHealth(hero->getMaxHealth() / 2);
    b->addHPClick(nullptr, TouchType::ENDED);
    EXPECT_EQ(profile->getItemNum(kBottle), 2);
    // One bottle adds a fifth of the maximum: with 1000, from 500 to 700. Each part is divided by
    // itself, as integers.
    EXPECT_EQ(hero->getHealth(), hero->getMaxHealth() / 2 + hero->getMaxHealth() / 5);
    EXPECT_FALSE(b->isDialEnabled(BattleScene::DIAL_HEAL));
}

// A portrait click is told apart from the hero's heal button by its sender: the node's name is the
// partner's id as text. A living partner is healed, while one no longer in the list leads to the
// revive overlay.
TEST_F(BattleSceneTest, PortraitHealsAPartnerToFullAndOpensReviveForADeadOne) {
    auto* partners = PartnerInfoManager::getInstance();
    partners->partnerLvUp(12);
    partners->partnerLvUp(11);
    profile->setMaxPartnerFormation(9);
    // Partners are listed in the order of their formation slots, so 12 in slot 1 comes before 11
    // in slot 4. The slot also decides the offset from the hero.
    profile->setPartnerFormation(1, 12);
    profile->setPartnerFormation(4, 11);
    setBottles(profile, 1);
    int revived = 0;
    // Stands in for the real overlay and only notes the id. It holds revived by reference, so it
    // may be called only while this test body runs.
    BattleScene::overlays().revivePartner = [&revived](BattleScene*, int id) { revived = id; };
    BattleScene* b = startField(10300);
    ASSERT_EQ(b->getpartners().size(), 2u);
    EXPECT_EQ(b->getPartnerPortraitCount(), 2);
    Partner* p12 = b->getpartners()[0];
    EXPECT_EQ(p12->getPartnerID(), 12);
    EXPECT_EQ(p12->getFormationOffset(), Vec2(0, 70));
    EXPECT_EQ(b->getpartners()[1]->getFormationOffset(), Vec2(0, 0));
    p12->setHealth(p12->getMaxHealth() * 4 / 10);
    auto* portrait = engine::Node::create();
    portrait->setName("12");
    b->addHPClick(portrait, TouchType::ENDED);
    // For a partner one bottle fills everything, here from 40 percent, where the hero would get a
    // fifth. It was the last one, so the revive click below works with no bottle in stock.
    EXPECT_EQ(p12->getHealth(), p12->getMaxHealth());
    EXPECT_EQ(profile->getItemNum(kBottle), 0);
    // A partner that left the list: its portrait opens the revive overlay.
    engine::NotificationCenter::getInstance()->postNotification("enemyDead", b->getpartners()[1]);
    auto* gone = engine::Node::create();
    gone->setName("11");
    b->addHPClick(gone, TouchType::ENDED);
    EXPECT_EQ(revived, 11);
    EXPECT_TRUE(b->getRevivePartnerUI());
}

TEST_F(BattleSceneTest, BossDeathRestoresTheStageMusicAndCountsTheBoss) {
    // The engine takes ownership through the unique_ptr; audio is just a view of it, valid until
    // another engine is set.
    auto* audio = new engine::NullAudioEngine;
    engine::AudioEngine::setCurrent(std::unique_ptr<engine::AudioEngine>(audio));
    // The music setting and the audio engine must be in place before init, so that the sound
    // manager starts with both.
    QebSaveData::getInstance()->setBoolForKey("soundBG", true);
    SoundManager::getInstance()->init();
    BattleScene* b = startField(30301);
    b->addOneEnemy(3303, Vec2(500, 150), 0);
    auto enemies = b->getEnemys();
    auto it = std::find_if(enemies.begin(), enemies.end(),
                           [](Monster* m) { return m->getAvatarType() == AvatarBase::AVATAR_BOSS; });
    ASSERT_NE(it, enemies.end());
    // The boss's music is put on first, so that the return to the stage's own music is a real
    // change.
    SoundManager::getInstance()->playBGM(SoundManager::BGM_SHOWBOSS);
    audio->clearRecord();
    const int kills = profile->getEnemyDeadNum();
    engine::NotificationCenter::getInstance()->postNotification("enemyDead", *it);
    EXPECT_EQ(audio->currentMusic(), SoundManager::getBGMFile(SoundManager::BGM_BATTLE3_4));
    EXPECT_EQ(profile->getBossDeadTimes(3303), 1);
    EXPECT_EQ(profile->getEnemyDeadNum(), kills + 1);
    // The sound manager goes before the engine it plays through; after the next line audio no
    // longer points to a live object.
    SoundManager::destroyInstance();
    engine::AudioEngine::setCurrent(nullptr);
}

TEST_F(BattleSceneTest, ASkillFreezesTheMonstersOnTheAiTick) {
    BattleScene* b = startField(10300);
    frames(2);
    b->onClickSkill3(nullptr, TouchType::BEGAN);
    frames(31); // an AI tick falls inside the fire animation
    EXPECT_TRUE(b->getBattleFrozen());
    for (auto* e : b->getEnemys())
        EXPECT_NE(e->getState(), "walking");
}

TEST_F(BattleSceneTest, MonstersThatWalkUpToTheHeroHitHim) {
    // A monster's chase ends where its box meets the hero's edge to edge; that must count as
    // contact, or the monsters would stand beside the hero for ever without attacking.
    BattleScene* b = startField(10100);
    Player* hero = b->getPlayer();
    const int full = hero->getHealth();
    // Waits at most 1800 frames, 30 s of fighting, and stops at the first health lost.
    for (int i = 0; i < 60 * 30 && hero->getHealth() == full; ++i)
        frames(1);
    EXPECT_LT(hero->getHealth(), full);
}

TEST_F(BattleSceneTest, TheSprintStaysOnTheFieldAsWalkingDoes) {
    // From the middle the sprint covers its 250 points (and the two blows after it lunge 5 each);
    // from near either edge it stops at the edge (x 0 or 800), where walking stops too.
    struct Case {
        float fromX;
        bool right;
        float expectX;
    };
    // The full way is 250 + 5 + 5 = 260 points: 300 becomes 560 and 500 becomes 240. From 700 it
    // would be 960 and is held at 800; from 150 to the left it would be -110 and is held at 0.
    for (const Case& c : {Case{300, true, 560}, Case{700, true, 800}, Case{790, true, 800},
                          Case{150, false, 0}, Case{500, false, 240}}) {
        BattleScene* b = startField(10600);
        frames(2);
        Player* hero = b->getPlayer();
        for (auto* e : b->getEnemys())
            e->setPosition(Vec2(-500, -500));
        hero->setPosition(Vec2(c.fromX, 150));
        hero->changeDirection(c.right);
        b->onClickSkill2(nullptr, TouchType::BEGAN);
        frames(60);
        EXPECT_FLOAT_EQ(hero->getPositionX(), c.expectX)
            << "from " << c.fromX << (c.right ? " right" : " left");
    }
}
