/*
 * Checks how enemy fighters get their statistics, choose and land their attacks, take damage and
 * die. Each test puts fighters into a shared test battle, then either calls onFrameEvent directly,
 * to try one attack without its animation, or starts a skill and steps frames, to try the whole
 * path from animation to hit. A boss's picture name decides its kind, and the kind decides its
 * attack rows, so many tests differ only in that name. Attacks that reach a whole side need
 * setBattleLists first; without it a boss knows nobody but itself. Hits, knocks and deaths play
 * out over time, so the tests step frames before reading the results.
 */
#include "game/actors/Monster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "ActorsTestSupport.h"
#include "engine/armature/Armature.h"
#include "engine/core/FileUtils.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/AvatarSeparate.h"

namespace {

using namespace actors_test;

class MonsterTest : public ActorsTest {
protected:
    // The picture alone chooses the boss's kind and with it the attack row. The id matters only
    // where a test looks at the defence.
    Monster* boss(const std::string& pic, int id = 1603, const engine::Vec2& at = {400, 150}) {
        const int kind = Monster::bossKindOfPicture(pic);
        return battle->addMonster(id, monsterRow("2", pic), strengthRow(1000, 100, 10), at, partnerRow(kind));
    }
    Monster* ordinary(const engine::Vec2& at = {400, 150}, int hp = 1000) {
        return battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(hp, 100, 0), at);
    }
    // Defence is set to 0 so that a hit costs the hero its full damage and the tests can compare
    // health with plain sums such as 10000 - 100.
    Player* hero(const engine::Vec2& at = {300, 150}) {
        HeroProfile p = testProfile();
        p.battleInfo["defense"] = 0;
        return battle->addHero(p, at);
    }
    // Counts every shown number, in the order shown.
    static std::vector<int> numbers(const AvatarBase* f) {
        std::vector<int> out;
        for (const auto& t : f->getShownDamageNumbers())
            out.push_back(std::stoi(t));
        return out;
    }
};

// The strength row holds 1000 health, 100 attack and 10 defence. A boss gets three times the
// health, 1.5 times the attack and 18 more defence, hence 3000, 150 and 28.
TEST_F(MonsterTest, BossStatisticsKindAndBossIndex) {
    Monster* m = boss("01bosslion");
    EXPECT_EQ(m->getAvatarType(), AvatarBase::AVATAR_BOSS);
    EXPECT_EQ(m->getMaxHealth(), 3000);
    EXPECT_EQ(m->getHealth(), 3000);
    EXPECT_EQ(m->getAttackDamage(), 150);
    EXPECT_EQ(m->getDefenceValue(), 28);
    EXPECT_EQ(m->getPartnerID(), 11); // "01bosslion" is not listed: the default kind
    EXPECT_EQ(m->getBossIndex(), 0);
    EXPECT_EQ(m->getSkill01Damage(), 255); // 150 x 1.7
    EXPECT_EQ(m->getSkill02Damage(), 225); // 150 x 1.5
    EXPECT_EQ(m->getName(), "BOSS");
    EXPECT_EQ(m->getPlayerName(), "BOSS");
    EXPECT_FLOAT_EQ(m->getAvatarSize(), 1.1f);
    EXPECT_FALSE(m->isHpBarVisible());
    EXPECT_FLOAT_EQ(m->getBody()->getScaleX(), -1.1f);

    // The chapter digit of a seven-digit id raises the defence; 9 counts as 0.
    EXPECT_EQ(boss("01bosslion", 9000000)->getDefenceValue(), 28);
    // Chapter digit 1 adds 2 to the defence: 28 becomes 30.
    EXPECT_EQ(boss("01bosslion", 1000000)->getDefenceValue(), 30);

    const std::pair<const char*, int> kinds[] = {
        {"01bosssheep", 12},   {"02bosssnake", 21}, {"02bossturtle", 22}, {"03bosspangolin", 31},
        {"03bosssixfish", 32}, {"04bosseagle", 41}, {"04bossbear", 42},   {"05bossbigface", 51},
        {"05bossgirl", 52},    {"anything", 11},
    };
    // The bosses above are listed in the order of their index, so the counter runs from 1 for kind
    // 12 to 9 for kind 52. The default kind 11 has index 0 and must not move the counter.
    int index = 1;
    for (const auto& [pic, kind] : kinds) {
        EXPECT_EQ(Monster::bossKindOfPicture(pic), kind) << pic;
        if (kind != 11) {
            EXPECT_EQ(BossAttackTable::bossIndexOf(kind), index++) << pic;
        }
    }
}

TEST_F(MonsterTest, OrdinaryMonstersAndTraps) {
    Monster* m = ordinary();
    EXPECT_EQ(m->getAvatarType(), AvatarBase::AVATAR_MONSTER);
    EXPECT_EQ(m->getName(), "ENEMY");
    EXPECT_EQ(m->getSkill01Damage(), 10);
    EXPECT_EQ(m->getLootMoney(), 30);
    EXPECT_EQ(m->getLootMonsterExp(), 12);
    EXPECT_EQ(m->getLootTreasureBox(), "1;2");
    EXPECT_TRUE(m->isHpBarVisible());
    // A type cell that is not a number falls back to an ordinary monster, and an empty strength
    // row is accepted.
    EXPECT_EQ(battle->addMonster(7, monsterRow("x", "01monster"), {}, {0, 0})->getAvatarType(),
              AvatarBase::AVATAR_MONSTER);

    Monster* trap = battle->addMonster(9001, monsterRow("3", "trap01"), strengthRow(100, 50, 0), {200, 100});
    EXPECT_EQ(trap->getAvatarType(), AvatarBase::AVATAR_TRAP);
    EXPECT_EQ(trap->getPlayerName(), "");
    EXPECT_GT(trap->getBody()->getScaleX(), 0.f);
    // A trap ignores the order to walk: it keeps both its place and the way its body faces.
    trap->walkTo({600, 200});
    seconds(1.f);
    EXPECT_EQ(trap->getPosition(), engine::Vec2(200, 100));
    EXPECT_GT(trap->getBody()->getScaleX(), 0.f);
}

TEST_F(MonsterTest, HitWithNumbersShowsThreeThirdsAndTakesTheirSum) {
    Monster* m = ordinary({400, 150}, 10000);
    // The seed is set again just before the second hit, so both hits draw the same spread and can
    // be compared number by number.
    engine::Random::seed(7);
    m->beHitWithNumEffect(300, false);
    const std::vector<int> plain = numbers(m);
    ASSERT_EQ(plain.size(), 3u);
    int sum = 0;
    // A hit of 300 is split into three numbers around 100, each up to ten percent more or less.
    for (int v : plain) {
        EXPECT_GE(v, -110);
        EXPECT_LE(v, -90);
        sum -= v;
    }
    EXPECT_EQ(m->getHealth(), 10000 - sum);

    // The same draws, critical: each number x1.5 before summing.
    Monster* c = ordinary({400, 150}, 10000);
    engine::Random::seed(7);
    c->beHitWithNumEffect(300, true);
    const std::vector<int> crit = numbers(c);
    ASSERT_EQ(crit.size(), 3u);
    int critSum = 0;
    for (size_t i = 0; i < 3; ++i) {
        // The fraction is cut off after multiplying: a plain 95 becomes 142.5 and is shown as
        // -142. Health then falls by the sum of the cut numbers, not by 1.5 times the plain sum.
        EXPECT_EQ(crit[i], -static_cast<int>(-plain[i] * 1.5));
        critSum -= crit[i];
    }
    EXPECT_EQ(c->getHealth(), 10000 - critSum);

    // With defence the numbers show what is taken after it.
    Monster* d = battle->addMonster(1101, monsterRow("1", "01monster"), strengthRow(10000, 1, 50), {0, 0});
    d->beHitWithNumEffect(600, false);
    int dsum = 0;
    for (int v : numbers(d))
        dsum -= v;
    EXPECT_NEAR(10000 - d->getHealth(), dsum, 1);
}

// The damage numbers on a fighter now (its children holding a number's label).
std::vector<engine::Node*> numberNodes(AvatarBase* f, const char* label) {
    std::vector<engine::Node*> out;
    for (engine::Node* c : f->getChildren())
        if (engine::ui::UIHelper::seekByNameOrNull<engine::ui::TextBMFont>(c, label)) out.push_back(c);
    return out;
}

// The game's own assets for one test (its layouts), and the test files' root back after it.
class GameAssets {
public:
    // The old root is saved before it is replaced. The layout cache is cleared both here and in
    // the destructor, since a layout read from one root would otherwise be handed out again under
    // the other.
    GameAssets() : _old(engine::FileUtils::getInstance()->getAssetsRoot()) {
        engine::FileUtils::getInstance()->setAssetsRoot(PANDA_ASSETS_DIR);
        engine::ui::LayoutReader::clearCache();
    }
    ~GameAssets() {
        engine::FileUtils::getInstance()->setAssetsRoot(_old);
        engine::ui::LayoutReader::clearCache();
    }
    // A copy would restore the root a second time, perhaps in the middle of a test that still
    // needs the game's assets.
    GameAssets(const GameAssets&) = delete;
    GameAssets& operator=(const GameAssets&) = delete;

private:
    std::string _old;
};

TEST_F(MonsterTest, ADamageNumberThatHasPlayedIsShownAgainAsIfNew) {
    if (!std::filesystem::exists(std::string(PANDA_ASSETS_DIR) + "/effect/battle_num2.json"))
        GTEST_SKIP() << "assets not built";
    GameAssets assets;
    Player* h = hero();
    // The health is so large that none of the hits below can kill the hero and stop its numbers
    // from being shown.
    h->setMaxHealth(1 << 30);
    h->setHealth(1 << 30);
    auto label = [](engine::Node* number) {
        return engine::ui::UIHelper::seekByName<engine::ui::TextBMFont>(number, "battle_num2");
    };
    h->beHit(120);
    ASSERT_EQ(numberNodes(h, "battle_num2").size(), 1u);
    engine::Node* first = numberNodes(h, "battle_num2")[0];
    // Taken before any frame has run, so these are the values a reused number has to return to.
    const engine::Vec2 startAt = label(first)->getPosition();
    const float startScale = label(first)->getScale();
    // After 20 frames the first number is still on its way. It must keep its text "-120" while the
    // second hit shows its own.
    step(20);
    // One still playing is not taken: the second hit gets a number of its own.
    h->beHit(7);
    ASSERT_EQ(numberNodes(h, "battle_num2").size(), 2u);
    EXPECT_EQ(label(first)->getString(), "-120");
    step(40);
    ASSERT_TRUE(numberNodes(h, "battle_num2").empty());

    // Played numbers come back, from their first frame, and go again.
    std::set<engine::Node*> used;
    for (int i = 0; i < 5; ++i) {
        // Each pass lasts 12 + 30 = 42 frames, enough for a number to finish before the next hit
        // asks for one. The texts run from "-75" to "-79".
        h->beHit(75 + i);
        ASSERT_EQ(numberNodes(h, "battle_num2").size(), 1u);
        engine::Node* again = numberNodes(h, "battle_num2")[0];
        used.insert(again);
        EXPECT_EQ(again->getLocalZOrder(), 15000);
        auto* text = label(again);
        EXPECT_EQ(text->getString(), "-" + std::to_string(75 + i));
        EXPECT_EQ(text->getPosition(), startAt);
        EXPECT_FLOAT_EQ(text->getScale(), startScale);
        EXPECT_EQ(text->getOpacity(), 255);
        step(12);
        EXPECT_GT(text->getPositionY(), startAt.y); // it rises as it plays
        step(30);
        EXPECT_TRUE(numberNodes(h, "battle_num2").empty());
    }
    // Five hits in a row were served by one node, so finished numbers are reused and not built
    // anew.
    EXPECT_EQ(used.size(), 1u);
    EXPECT_EQ(h->getShownDamageNumbers().back(), "-79");

    // A critical hit never borrows a plain number, nor a plain hit a critical one.
    Monster* m = ordinary({400, 150}, 1 << 30);
    m->beHitWithNumEffect(300, false);
    const std::vector<engine::Node*> plain = numberNodes(m, "battle_num2");
    ASSERT_EQ(plain.size(), 3u);
    // The three plain numbers must have finished first. Only then are they free to be taken, and
    // the critical hit could borrow them by mistake.
    step(40);
    m->beHitWithNumEffect(300, true);
    EXPECT_TRUE(numberNodes(m, "battle_num2").empty());
    const std::vector<engine::Node*> critical = numberNodes(m, "battle_num1");
    ASSERT_EQ(critical.size(), 3u);
    for (engine::Node* c : critical)
        EXPECT_EQ(std::count(plain.begin(), plain.end(), c), 0);
}

// Being hit costs health but does not break off the attack: the state and the animation stay as
// they were, and only the end of the animation leads back to idle.
TEST_F(MonsterTest, AnAttackingMonsterTakesTheHitAndKeepsAttacking) {
    Monster* m = ordinary();
    m->attack();
    ASSERT_EQ(m->getState(), "attacking");
    EXPECT_EQ(m->getBody()->getAnimation()->getCurrentMovementID(), "act01");
    m->beHit(100);
    EXPECT_EQ(m->getHealth(), 900);
    EXPECT_EQ(m->getState(), "attacking");
    EXPECT_EQ(m->getBody()->getAnimation()->getCurrentMovementID(), "act01");
    step(31); // the attack ends: back to idle
    EXPECT_EQ(m->getState(), "idle");
}

TEST_F(MonsterTest, AnOrdinaryMonsterHitsItsTargetWithoutARangeTest) {
    Player* h = hero({50, 250});
    // The target is 650 points away, far beyond the reach of any close attack, and is still hit.
    // The death flag is what stops the second hit.
    Monster* m = ordinary({700, 100});
    m->setTarget(h);
    m->onFrameEvent("attack1_1");
    EXPECT_EQ(h->getHealth(), 10000 - 100);
    h->setDeathFlag(true);
    m->onFrameEvent("attack1_1");
    EXPECT_EQ(h->getHealth(), 9900);
}

TEST_F(MonsterTest, DeathDropsLootAtOnceAndLeavesAfterOneSecond) {
    Monster* m = ordinary({400, 150}, 10);
    int posted = 0;
    // The notice is sent when the monster leaves and not when its health runs out, so the count is
    // still 0 at 0.9 s and is 1 at 1.1 s.
    engine::NotificationCenter::getInstance()->addObserver(this, "enemyDead", [&](engine::Ref* who) {
        EXPECT_EQ(who, m);
        ++posted;
    });
    m->beHit(1000);
    EXPECT_EQ(m->getState(), "dead");
    EXPECT_TRUE(m->getDeathFlag());
    EXPECT_FALSE(m->getIsCanAttack());
    // The loot is already recorded in the same call that killed the monster.
    EXPECT_EQ(battle->looted, std::vector<int>{1101});
    EXPECT_FALSE(m->isHpBarVisible());
    EXPECT_FLOAT_EQ(m->getHpBarPercent(), 0.f);
    // Death is final: none of the machine's ordinary events leads out of it.
    for (const char* ev : {"walk", "attack", "beHit", "stop"}) {
        m->getFSM()->doEvent(ev);
        EXPECT_EQ(m->getState(), "dead");
    }
    seconds(0.9f);
    EXPECT_EQ(posted, 0);
    seconds(0.2f);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(battle->getEnemys().size(), 0u);
    EXPECT_EQ(battle->getChildByName("ENEMY"), nullptr);
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

// Boss attacks: which rows and kinds a frame event selects. The boss stands at (400, 150)
// facing left; the hero stands at the given offset from it.
struct BossCase {
    const char* picture;
    const char* event;
    // The boss faces left, so a negative x is in front of it and a positive x behind it.
    engine::Vec2 heroOffset;
    bool hit;
    // Filled in for misses as well, but used only when a hit is expected.
    int damageOf; // 0 attack, 1 skill 1, 2 skill 2
    float knockX; // where the hero ends up, relative to where it stood, once actions have run
};

TEST_F(MonsterTest, BossAttackTablesSelectTheRightAttack) {
    // Pairs of rows one point apart mark the edge of a reach, which is itself outside: with a
    // front of 200, a hero 199 away is hit and one 200 away is not. The same goes for the back
    // reach of 40.
    const BossCase cases[] = {
        // attack 1: kind 1, front 200, a 5-point knock
        {"01bosslion", "attack1_1", {-199, 0}, true, 0, -5},
        {"01bosslion", "attack1_1", {-200, 0}, false, 0, 0},
        {"01bosslion", "attack1_1", {39, 0}, true, 0, -5},
        {"01bosslion", "attack1_1", {40, 0}, false, 0, 0},
        {"02bosssnake", "attack1_1", {150, 0}, true, 0, -5}, // the snake's back reach is 200
        // attack 2
        {"01bosslion", "attack2_1", {-150, 0}, true, 1, -5},    // kind 1: the push column is not used
        {"02bossturtle", "attack2_1", {-150, 90}, true, 1, -5}, // kind 5, up 100, push 5
        {"02bossturtle", "attack2_1", {-150, 100}, false, 1, 0},
        {"05bossgirl", "attack2_1", {150, 110}, true, 1, -5}, // kind 5, back 200, up 120
        {"04bossbear", "attack2_1", {-201, 0}, false, 1, 0},
        // attack 3
        {"01bosslion", "attack3_1", {-100, 0}, true, 2, -10},   // kind 5 push 10
        {"04bosseagle", "attack3_1", {-100, 0}, true, 2, -100}, // kind 5 push 100
        {"02bossturtle", "attack3_1", {-100, 0}, true, 2, -5},  // kind 1
        {"03bosssixfish", "attack3_1", {-100, 0}, false, 2, 0}, // kind 0: nothing
        {"04bossbear", "attack3_1", {-100, 0}, false, 2, 0},
        // unknown actions do nothing
        {"01bosslion", "attack9_1", {-100, 0}, false, 0, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " " + c.event + " #" + std::to_string(n++));
        Monster* b = boss(c.picture);
        const engine::Vec2 heroAt = b->getPosition() + c.heroOffset;
        Player* h = hero(heroAt);
        // This flag does not spare the hero from these attacks: the health check below still
        // expects the full damage.
        h->setInvincibleInOne(true);
        b->setBattleLists(h, {}, {b});
        b->onFrameEvent(c.event);
        // With 100 in the strength row, a boss does 150 with attack 1, 255 with skill 1 and 225
        // with skill 2, so a hit leaves 9850, 9745 or 9775.
        const int damage = c.damageOf == 0   ? b->getAttackDamage()
                           : c.damageOf == 1 ? b->getSkill01Damage()
                                             : b->getSkill02Damage();
        EXPECT_EQ(h->getHealth(), c.hit ? 10000 - damage : 10000);
        // The knock is an action and moves the hero over several frames, so its place is read only
        // after it has run.
        seconds(0.2f);
        EXPECT_NEAR(h->getPositionX() - heroAt.x, c.knockX, 0.5f);
        // Both leave the battle, so that no fighter from one case is standing there in the next.
        b->removeFromParent();
        h->removeFromParent();
    }
}

// The six-fish's third attack has kind 0, which hits nothing, so its second skill plays the first
// attack's animation instead.
TEST_F(MonsterTest, SkillTwoPlaysAttackThreeOnlyWhenTheBossHasOne) {
    Monster* fish = boss("03bosssixfish");
    fish->skill02();
    EXPECT_EQ(fish->getBody()->getAnimation()->getCurrentMovementID(), "act01");
    Monster* eagle = boss("04bosseagle", 1603, {100, 100});
    eagle->skill02();
    EXPECT_EQ(eagle->getBody()->getAnimation()->getCurrentMovementID(), "act03");
}

TEST_F(MonsterTest, TheSheepStabsEveryoneWhereverTheyStand) {
    Monster* sheep = boss("01bosssheep");
    // The three targets stand far right, far left and on the boss itself, so a range test of any
    // usual size would miss at least one. Each loses 255: the hero has no defence here and neither
    // do the partners.
    Player* h = hero({750, 60});
    Partner* p1 = battle->addPartner(11, 1000, 10, 0, {10, 250});
    Partner* p2 = battle->addPartner(22, 1000, 10, 0, {400, 150});
    sheep->setBattleLists(h, {p1, p2}, {sheep});
    sheep->onFrameEvent("attack2_1");
    const int dmg = sheep->getSkill01Damage();
    EXPECT_EQ(h->getHealth(), 10000 - dmg);
    EXPECT_EQ(p1->getHealth(), 1000 - dmg);
    EXPECT_EQ(p2->getHealth(), 1000 - dmg);
    EXPECT_EQ(p1->getStabEffectCount(), 1);
    EXPECT_EQ(h->getStabEffectCount(), 1);
}

TEST_F(MonsterTest, TheSheepHealsItselfUntilItKnowsItsSide) {
    Monster* sheep = boss("01bosssheep");
    Monster* other = ordinary({100, 100});
    sheep->setHealth(100);
    other->setHealth(100);
    // No lists have been set yet, so the other monster gets nothing although it is in the same
    // battle.
    sheep->onFrameEvent("attack3_1");
    EXPECT_EQ(sheep->getHealth(), 100 + 600);
    EXPECT_EQ(other->getHealth(), 100);
    sheep->setBattleLists(hero(), {}, {sheep, other});
    sheep->onFrameEvent("attack3_1");
    // Each one gets back a fifth of its own full health: 600 of 3000 for the sheep and 200 of 1000
    // for the other, which goes from 100 to 300.
    EXPECT_EQ(sheep->getHealth(), 700 + 600);
    EXPECT_EQ(other->getHealth(), 300);
}

TEST_F(MonsterTest, TheSnakeSendsALightningBall) {
    Monster* snake = boss("02bosssnake");
    Player* h = hero({100, 150});
    snake->setBattleLists(h, {}, {snake});
    snake->onFrameEvent("attack2_1");
    AvatarSeparate* ball = nullptr;
    // The attack returns nothing, so the ball is looked for by type among the battle's children.
    for (auto* child : battle->getChildren()) {
        if (auto* b = dynamic_cast<AvatarSeparate*>(child)) ball = b;
    }
    ASSERT_NE(ball, nullptr);
    EXPECT_FALSE(ball->getIsPartnerSide());
    EXPECT_EQ(ball->getDirection(), -1);
    EXPECT_EQ(ball->getDamage(), snake->getSkill01Damage());
    // The ball starts where the snake stands and carries the damage of its first skill. From there
    // it flies 800 points to the left, past the edge of the screen.
    EXPECT_EQ(ball->getPosition(), snake->getPosition());
    EXPECT_EQ(h->getHealth(), 10000); // no hit step of its own
    seconds(1.5f);
    EXPECT_NEAR(ball->getPositionX(), 400.f - 800.f, 1.f);
}

TEST_F(MonsterTest, ThePangolinSprintsAndHitsEveryTick) {
    Monster* pangolin = boss("03bosspangolin", 1603, {700, 150});
    Player* h = hero({430, 150});
    h->setInvincibleInOne(true);
    pangolin->setBattleLists(h, {}, {pangolin});
    // Started through the skill and not by a direct event, because the sprint begins at the
    // animation's frame event and ends when that animation completes.
    pangolin->skill01();
    ASSERT_EQ(pangolin->getBody()->getAnimation()->getCurrentMovementID(), "act02");
    step(11); // the frame event at frame 10
    EXPECT_TRUE(pangolin->isSprinting());
    step(5);
    EXPECT_NEAR(pangolin->getPositionX(), 400.f, 1.f); // 300 forward in 0.1 s
    // The pangolin has already covered its whole distance here, yet the hero at 430 is hit again
    // in the next frames: hits go on until the animation ends, not just while it moves.
    const int after = h->getHealth();
    EXPECT_LT(after, 10000);
    step(3);
    EXPECT_LT(h->getHealth(), after); // hit again on later ticks
    step(20);                         // the animation completes: the sprint ends
    EXPECT_FALSE(pangolin->isSprinting());
}

// The hero is hit 40 points to the left and 40 to the right of the trap, so its facing does not
// matter, and is missed at 51 points. The damage is the row's 50, unchanged.
TEST_F(MonsterTest, TrapsHitInASmallBoxAroundThemOnTheBackground) {
    Monster* trap = battle->addMonster(9001, monsterRow("3", "trap01"), strengthRow(100, 50, 0), {200, 100});
    Player* h = hero({160, 140});
    trap->setTarget(h);
    trap->setBattleLists(h, {}, {});
    trap->onFrameEvent("attack1_1");
    EXPECT_EQ(h->getHealth(), 10000 - 50);
    EXPECT_GT(trap->getBody()->getScaleX(), 0.f); // it does not turn toward the hero
    h->setPosition(240, 140);
    trap->onFrameEvent("attack1_1");
    EXPECT_EQ(h->getHealth(), 9950 - 50);
    h->setPosition(251, 100);
    trap->onFrameEvent("attack1_1");
    EXPECT_EQ(h->getHealth(), 9900);
}

} // namespace
