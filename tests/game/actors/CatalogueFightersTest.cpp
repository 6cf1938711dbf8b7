// Fighters built from the real catalogues and a loaded profile.

#include <gtest/gtest.h>

#include "ActorsTestSupport.h"
#include "game/actors/MonsterInfoMgr.h"
#include "game/battle/MapInfoMgr.h"
#include "game/profile/SkillData.h"
#include "support/ProfileFixture.h"

namespace {

using namespace actors_test;

// Puts a test battle on top of the profile fixture. The base class is set up first and torn down
// last, so a profile can be used for as long as the fighters exist.
class CatalogueFightersTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // The catalogues are singletons that outlive each fixture object, so a static flag loads
        // them once per process. The armatures are registered for each test instead, because
        // TearDown clears them.
        static bool loaded = false;
        if (!loaded) {
            loaded = true;
            MapInfoMgr::getInstance()->init();
            MonsterInfoMgr::getInstance()->init();
            SkillData::getInstance()->init();
        }
        registerTestArmatures();
        scene = engine::Scene::createWithPhysics();
        battle = TestBattle::create();
        scene->addChild(battle);
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::ArmatureDataManager::getInstance()->clear();
        ProfileFixture::TearDown();
    }
    // Reads a table cell as a number. A missing key gives 0, and so does text that does not start
    // with a number, so an absent column counts as nothing in the sums below.
    static int num(const std::map<std::string, std::string>& row, const char* key) {
        auto it = row.find(key);
        return it == row.end() ? 0 : std::atoi(it->second.c_str());
    }
    engine::Scene* scene = nullptr;
    TestBattle* battle = nullptr;
};

TEST_F(CatalogueFightersTest, ABossFromTheMonsterTable) {
    const auto row = MapInfoMgr::getInstance()->getMonsterData(1603);
    ASSERT_EQ(row.at("type"), "2");
    // The monster row does not hold the fighting values itself. Its "strength" cell is the key to
    // a second table, which supplies health, attack and defence.
    const auto strength = MonsterInfoMgr::getInstance()->getMosterStrengthLvDict(num(row, "strength"));
    Monster* m = Monster::create(1603);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getAvatarType(), AvatarBase::AVATAR_BOSS);
    EXPECT_EQ(m->getPartnerID(), Monster::bossKindOfPicture(row.at("monsterPic")));
    // A boss has three times the health of its strength row.
    EXPECT_EQ(m->getMaxHealth(), static_cast<int>(num(strength, "mHP") * 3.0));
    // One and a half times the table's attack with the fraction dropped: 101 gives 151.
    const int attack = static_cast<int>(num(strength, "mATK") * 1.5);
    EXPECT_EQ(m->getAttackDamage(), attack);
    EXPECT_EQ(m->getDefenceValue(), num(strength, "mDEF") + 18);
    const auto partner = PartnerData::getInstance()->getPartnerInfo(m->getPartnerID());
    // The skill bonus is a percentage on top of the attack that was already cut to a whole number.
    // With attack 151 and Strength1 20 the product is 181.2, so 181 is expected.
    EXPECT_EQ(m->getSkill01Damage(), static_cast<int>(attack * (1 + num(partner, "Strength1") / 100.0)));
    EXPECT_EQ(m->getLootMoney(), num(row, "money"));
}

TEST_F(CatalogueFightersTest, AMonsterWithoutARowDiesAtItsFirstHit) {
    Monster* m = Monster::create(4242);
    ASSERT_NE(m, nullptr);
    battle->addChild(m);
    // create still returns a monster for an unknown id, but with no health, so a hit of 1 is
    // enough to kill it.
    EXPECT_EQ(m->getMaxHealth(), 0);
    m->beHit(1);
    EXPECT_EQ(m->getState(), "dead");
}

TEST_F(CatalogueFightersTest, ThePangolinPartnerAtItsSavedLevel) {
    newProfile();
    // Two level-ups move the saved level away from its starting value before the partner is
    // created.
    PartnerInfoManager::getInstance()->partnerLvUp(31);
    PartnerInfoManager::getInstance()->partnerLvUp(31);
    auto* levels = PartnerInfoManager::getInstance();
    Partner* p = Partner::create(31, 5);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getMaxHealth(), levels->getBlood(31, 0));
    EXPECT_EQ(p->getAttackDamage(), levels->getAttack(31, 0));
    EXPECT_EQ(p->getDefenceValue(), levels->getDefence(31, 0) + 20);
    EXPECT_NE(levels->getBlood(31, 0), levels->getBlood(31, 3)); // the 5 given was not used
    EXPECT_EQ(p->getArmatureName(), "03bosspangolin");
}

TEST_F(CatalogueFightersTest, TheHeroFromTheLoadedProfile) {
    PlayerInfoMgr* profile = newProfile();
    // This is a copy of the values as they stand now, which matters after the level gain at the
    // end.
    auto info = profile->getPlayerBattleInfo();
    Player* h = Player::create(0, "ignored");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->getMaxHealth(), info["hp"]);
    EXPECT_EQ(h->getHealth(), info["hp"]);
    // damageP is a percentage added to the base damage: 200 with damageP 10 gives 220.
    EXPECT_EQ(h->getAttackDamage(), static_cast<int>(info["damage"] * (1 + info["damageP"] / 100.0)));
    EXPECT_EQ(h->getDefenceValue(), info["defense"]);
    EXPECT_EQ(h->getPlayerLV(), profile->getPlayerLV());
    const auto skills = profile->getSkillLVList();
    // A negative skill level means the skill is not available, and its damage must be -1.
    // Otherwise the level is the index into that skill's list of percentages: attack 220 with an
    // entry of 150 gives 330. An index past the list makes at() throw, which fails the test.
    for (int i = 0; i < 4; ++i) {
        const int expected =
            skills[size_t(i)] < 0
                ? -1
                : static_cast<int>(h->getAttackDamage() *
                                   SkillData::getInstance()->getSkillInfo(i).at(size_t(skills[size_t(i)])) /
                                   100.0);
        // The fourth entry of the skill list belongs to the XP attack, which has a getter of its
        // own.
        const int actual = i == 0   ? h->getSkill01Damage()
                           : i == 1 ? h->getSkill02Damage()
                           : i == 2 ? h->getSkill03Damage()
                                    : h->getXpAttackDamage();
        EXPECT_EQ(actual, expected) << "skill " << i + 1;
    }
    // A level gained in the profile shows after updatePlayerState.
    h->setGainEXP(PlayerInfoMgr::getLvExp(profile->getPlayerLV()));
    h->updatePlayerState(2);
    EXPECT_EQ(h->getPlayerLV(), profile->getPlayerLV());
    // Read from the profile again, because info still holds the health from before the level gain.
    EXPECT_EQ(h->getMaxHealth(), profile->getPlayerBattleInfo()["hp"]);
}

} // namespace
