/*
 * Places a hero built from a profile on the test battle and checks what he reports back: derived
 * numbers, state names, the current animation, the scale of his layers and the notifications he
 * sends. Tests that count notifications call listen() before they act, because posted holds just
 * what arrives after the observers are in place, and it then grows until the test ends. Time moves
 * on through seconds() and step(), so calls made without them in between act on the same moment.
 * TearDown() takes the observers away again, since they point back at the fixture.
 */
#include "game/actors/Player.h"

#include <gtest/gtest.h>

#include "ActorsTestSupport.h"
#include "engine/armature/Armature.h"

namespace {

using namespace actors_test;

class PlayerTest : public ActorsTest {
protected:
    // The start at x 200 matters to the turning test: a walk to x 400 is a walk to the right.
    Player* hero(const HeroProfile& p = testProfile()) { return battle->addHero(p, {200, 150}); }
    // Counts over the whole test so far, as posted is not cleared between steps; expected numbers
    // add up from one check to the next.
    int count(const std::string& name) {
        return static_cast<int>(std::count(posted.begin(), posted.end(), name));
    }
    void listen() {
        for (const char* n : {"updatePlayerHP", "playerDead", "attackDelay"}) {
            // The lambda captures this string by value, so it keeps its own copy of the name after
            // the loop has moved on.
            std::string name = n;
            engine::NotificationCenter::getInstance()->addObserver(
                this, name, [this, name](engine::Ref*) { posted.push_back(name); });
        }
    }
    // The observers go before the base class tears down, so a notification sent during that
    // teardown cannot push into posted.
    void TearDown() override {
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        ActorsTest::TearDown();
    }
    std::vector<std::string> posted;
};

TEST_F(PlayerTest, StatisticsFromTheProfile) {
    HeroProfile p = testProfile();
    p.battleInfo["damageP"] = 10;
    // One level per skill in the order checked below: -1 is locked, while 0 is already usable.
    // With an attack of 1100, level 1 of the first skill gives 1100 * 1.1 = 1210, and level 0 of
    // the second gives 1100 * 2 = 2200.
    p.skillLevels = {1, 0, -1, 0, -1, -1};
    Player* h = hero(p);
    EXPECT_EQ(h->getHealth(), 10000);
    EXPECT_EQ(h->getMaxHealth(), 10000);
    EXPECT_EQ(h->getAttackDamage(), 1100);
    EXPECT_EQ(h->getDefenceValue(), 20);
    EXPECT_EQ(h->getSkill01Damage(), 1210); // level 1: 110 %
    EXPECT_EQ(h->getSkill02Damage(), 2200);
    EXPECT_EQ(h->getSkill03Damage(), -1); // locked
    EXPECT_EQ(h->getXpAttackDamage(), 4400);
    EXPECT_EQ(h->getPlayerLV(), 5);
    EXPECT_EQ(h->getNextLvExp(), 3000);
    EXPECT_EQ(h->getName(), "player1");
    EXPECT_EQ(h->getTag(), 0);
    EXPECT_TRUE(h->getFlipped());
    EXPECT_FALSE(h->getInvincibleInOne());
    EXPECT_EQ(h->getLayers().size(), 5u);
}

TEST_F(PlayerTest, UpdatePlayerStateModes) {
    Player* h = hero();
    struct Case {
        int mode, before, after;
    };
    // Mode 0 fills up a hero at 0 but leaves one with 1 health alone; mode 1 fills him up from 1
    // as well. Mode 2 adds 500 to 5000, and from 9800 it stops at the maximum of 10000.
    for (const Case c : {Case{2, 9800, 10000}, Case{2, 5000, 5500}, Case{0, 0, 10000}, Case{0, 1, 1},
                         Case{1, 1, 10000}, Case{7, 0, 10000}}) {
        h->setHealth(c.before);
        h->updatePlayerState(c.mode);
        EXPECT_EQ(h->getHealth(), c.after) << "mode " << c.mode << " from " << c.before;
    }
    // A lower maximum caps the health.
    HeroProfile weaker = testProfile();
    weaker.battleInfo["hp"] = 4000;
    h->setHealth(9000);
    // Mode 0 does not change health above zero, so the drop from 9000 to 4000 comes from the new
    // maximum alone.
    h->updatePlayerState(0, weaker);
    EXPECT_EQ(h->getHealth(), 4000);
}

TEST_F(PlayerTest, CoolDownsFromSkillCD) {
    // A skillCD of 50 halves the cooldowns and drops the fraction: 45 becomes 22, not 22.5.
    for (auto [cd, expected] :
         {std::pair{50, std::vector<int>{10, 15, 22, 30}}, std::pair{0, std::vector<int>{20, 30, 45, 60}}}) {
        HeroProfile p = testProfile();
        p.battleInfo["skillCD"] = cd;
        Player* h = hero(p);
        EXPECT_EQ((std::vector<int>{h->getSkillCD1(), h->getSkillCD2(), h->getSkillCD3(), h->getSkillCD4()}),
                  expected)
            << cd;
        EXPECT_EQ(h->getAddHPCD(), 0);
        h->removeFromParent();
    }
}

TEST_F(PlayerTest, TakingHits) {
    listen();
    Player* h = hero();
    // Defence is taken off the hit, 100 - 20 = 80, so 10000 falls to 9920; the number shown is
    // still the full 100.
    h->beHit(100); // defence 20
    EXPECT_EQ(h->getHealth(), 9920);
    EXPECT_EQ(h->getShownDamageNumbers().back(), "-100");
    EXPECT_EQ(h->getState(), "beingHit");
    EXPECT_EQ(count("updatePlayerHP"), 1);
    // Back to idle, so that the "beingHit" checked after the next hit must come from that hit.
    h->onIdle();

    h->setInvincible(true);
    const size_t shown = h->getShownDamageNumbers().size();
    h->beHit(5000);
    EXPECT_EQ(h->getHealth(), 9920);
    EXPECT_EQ(h->getShownDamageNumbers().size(), shown); // no number at all, not a "0"
    EXPECT_EQ(h->getState(), "beingHit");
    h->setInvincible(false);
    h->onIdle();

    // In this mode a deadly hit stops at 1 health: 10 against 1000 would otherwise end the fight,
    // and no "playerDead" may be sent.
    h->setInvincibleInOne(true);
    h->setHealth(10);
    h->beHit(1000);
    EXPECT_EQ(h->getHealth(), 1);
    EXPECT_FALSE(h->getDeathFlag());
    h->setInvincibleInOne(false);
    EXPECT_EQ(count("playerDead"), 0);

    h->onIdle();
    h->beHit(1000);
    EXPECT_EQ(h->getHealth(), 0);
    EXPECT_TRUE(h->getDeathFlag());
    EXPECT_EQ(h->getState(), "dead");
    EXPECT_EQ(count("playerDead"), 1);
    // Waits well past the death, so that a delayed removal or hiding of the hero would show up.
    seconds(3.5f);
    EXPECT_EQ(h->getParent(), battle); // the hero stays on the field
    EXPECT_TRUE(h->isVisible());
}

TEST_F(PlayerTest, TheComboPlaysItsThreeAnimationsWhileAnAttackRuns) {
    listen();
    Player* h = hero();
    h->attack();
    EXPECT_EQ(h->getState(), "attacking");
    EXPECT_EQ(h->getCurrentAnimation(), "act01");
    h->attack();
    EXPECT_EQ(h->getCurrentAnimation(), "act02");
    h->attack();
    EXPECT_EQ(h->getCurrentAnimation(), "act03");
    for (auto* layer : h->getLayers())
        EXPECT_EQ(layer->getAnimation()->getCurrentMovementID(), "act03");
    // No time has passed before this call, so the earlier two animations were replaced before they
    // could play on.
    step(31); // "attack3_1" and "attack3_2", then the end
    EXPECT_EQ(count("attackDelay"), 2);
    EXPECT_EQ(h->getLastFrameEvent(), "attack3_2");
    EXPECT_EQ(h->getState(), "idle");
    EXPECT_EQ(h->getCurrentAnimation(), "stand");
    h->attack(); // from "stand" the combo starts again
    EXPECT_EQ(h->getCurrentAnimation(), "act01");
}

TEST_F(PlayerTest, SkillsPlayTheirAnimations) {
    Player* h = hero();
    const std::pair<void (Player::*)(), const char*> skills[] = {{&Player::skill01, "act04"},
                                                                 {&Player::skill02, "act05"},
                                                                 {&Player::skill03, "act06"},
                                                                 {&Player::XPAttack, "act07"}};
    for (const auto& [fn, anim] : skills) {
        (h->*fn)();
        EXPECT_EQ(h->getState(), "attacking");
        EXPECT_EQ(h->getCurrentAnimation(), anim);
        step(40);
        EXPECT_EQ(h->getState(), "idle") << anim;
    }
}

TEST_F(PlayerTest, RecoveryEveryFourSeconds) {
    HeroProfile p = testProfile();
    p.battleInfo["hp"] = 1000;
    p.battleInfo["recoveryHP"] = 5;
    Player* h = hero(p);
    EXPECT_EQ(h->getRecoveryPercent(), 5);
    // Five percent of 999 would pass the maximum, so the result is held at 1000.
    h->setHealth(999);
    h->RecoveryHp(4.f);
    EXPECT_EQ(h->getHealth(), 1000);
    // A hero at zero health must not be brought back by recovery.
    h->setHealth(0);
    h->RecoveryHp(4.f);
    EXPECT_EQ(h->getHealth(), 0);
    h->setHealth(500);
    seconds(3.9f);
    EXPECT_EQ(h->getHealth(), 500);
    // Together 3.9 and 0.2 seconds pass the four second mark once. The gain is 5 percent of the
    // current health, 500 + 25 = 525; 5 percent of the maximum would give 550.
    seconds(0.2f);
    EXPECT_EQ(h->getHealth(), 525);
}

TEST_F(PlayerTest, ArmourNineIsShownAsSetOne) {
    Player* h = hero();
    h->setArmour(9);
    EXPECT_EQ(h->getArmourAtlasFile(), "armatures/panda/texture1.xml");
    h->setArmour(3);
    EXPECT_EQ(h->getArmourAtlasFile(), "armatures/panda/texture3.xml");
    // New armour changes the picture of the layers and must not add layers to the five.
    EXPECT_EQ(h->getLayers().size(), 5u);
    h->setWeapon(2);
    EXPECT_EQ(h->getWeaponTopAtlasFile(), "armatures/panda_weapon/texture_weapon_top2.xml");
    EXPECT_EQ(h->getWeaponBottomAtlasFile(), "armatures/panda_weapon/texture_weapon_bottom2.xml");
    EXPECT_EQ(h->getLayers().size(), 5u);
    EXPECT_EQ(h->getCurrentAnimation(), "stand");
    HeroProfile tutorial = testProfile();
    // The same mapping of 9 to set one has to hold when the set comes from the profile, not just
    // from the setter.
    tutorial.armourSet = 9;
    EXPECT_EQ(hero(tutorial)->getArmourAtlasFile(), "armatures/panda/texture1.xml");
}

TEST_F(PlayerTest, TurningTurnsEveryLayer) {
    Player* h = hero();
    h->changeDirection(false);
    EXPECT_FALSE(h->getFlipped());
    for (auto* layer : h->getLayers())
        EXPECT_FLOAT_EQ(layer->getScaleX(), -0.9f);
    h->walkTo({400, 150});
    EXPECT_TRUE(h->getFlipped());
    for (auto* layer : h->getLayers())
        EXPECT_FLOAT_EQ(layer->getScaleX(), 0.9f);
}

TEST_F(PlayerTest, ChancesFromTheProfile) {
    HeroProfile p = testProfile();
    // Chances of 100 and 0 take the luck out of the roll, so repeated calls must agree.
    p.battleInfo["noSkillCD"] = 100;
    p.battleInfo["sleep"] = 0;
    Player* h = hero(p);
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(h->isPlayerNoSkillCD());
        EXPECT_FALSE(h->getIsHitWithDaze());
    }
}

TEST_F(PlayerTest, TitleBadgeAndSpecialEffects) {
    HeroProfile p = testProfile();
    p.titleId = "3";
    Player* h = hero(p);
    ASSERT_NE(h->getChildByName("Title"), nullptr);
    EXPECT_EQ(h->getChildByName("Title")->getPosition(), engine::Vec2(75, 200));
    // The hero already has a badge from his profile; setting it again must not leave two.
    h->setTitleIcon();
    int titles = 0;
    for (auto* c : h->getChildren())
        titles += c->getName() == "Title";
    EXPECT_EQ(titles, 1);
    h->specialEffect(0);
    EXPECT_EQ(h->getSpecialEffectKind(), 0);
}

TEST_F(PlayerTest, OnExitReleasesTheStateMachine) {
    Player* h = hero();
    FSM* fsm = h->getFSM();
    // The extra reference keeps the state machine alive after the hero is gone, so its count can
    // still be read; the release at the end balances it.
    fsm->retain();
    const unsigned before = fsm->getReferenceCount();
    h->removeFromParent();
    EXPECT_EQ(fsm->getReferenceCount(), before - 1);
    fsm->release();
}

} // namespace
