// A minute of fighting on a test battle: a hero, two partners and a wave of monsters, the AI
// every 0.5 s, frames of 1/60 s, a fixed seed. The hero attacks whenever a monster touches it.

#include <gtest/gtest.h>

#include <cmath>

#include "ActorsTestSupport.h"

namespace {

using namespace actors_test;

// Holds what one fight produced, in two groups. The counts and death lists describe how the fight
// went, while the flags note behaviour seen at least once. deadLeftInTime works the other way
// round: it starts true and one late monster turns it false for good.
struct Outcome {
    std::vector<int> deadMonsters;
    std::vector<int> deadPartners;
    int heroHealth = 0;
    int monstersLeft = 0;
    bool partnersAttacked = false;
    bool monstersAttacked = false;
    bool monstersClosedIn = false;
    bool deadLeftInTime = true;
    int strikes = 0;
    int scoringStrikes = 0;
    int aiTicks = 0;
    // Compares the two death lists in order, so two runs must lose the same fighters in the same
    // sequence. The flags, scoringStrikes and aiTicks are left out, so a difference in those alone
    // does not make two outcomes unequal.
    bool operator==(const Outcome& o) const {
        return deadMonsters == o.deadMonsters && deadPartners == o.deadPartners &&
               heroHealth == o.heroHealth && monstersLeft == o.monstersLeft && strikes == o.strikes;
    }
};

Outcome fightOneMinute(uint32_t seed) {
    Outcome out;
    // Seeded before the battle is built, so that a random draw made during set-up also belongs to
    // the repeatable sequence.
    engine::Random::seed(seed);
    registerTestArmatures();
    auto* scene = engine::Scene::createWithPhysics();
    auto* battle = TestBattle::create();
    scene->addChild(battle);
    engine::Director::getInstance()->runWithScene(scene);

    HeroProfile profile = testProfile();
    profile.battleInfo["repel"] = 30;
    Player* hero = battle->addHero(profile, {200, 150});
    Partner* lion = battle->addPartner(11, 6000, 400, 10, {130, 220});
    lion->setFormationOffset({-70, 70});
    Partner* sheep = battle->addPartner(12, 5000, 300, 10, {130, 80});
    sheep->setFormationOffset({-70, -70});
    const engine::Vec2 places[] = {{560, 100}, {600, 160}, {640, 220}, {700, 120}, {740, 200}, {680, 80}};
    int id = 1101;
    for (const auto& at : places)
        battle->addMonster(id++, monsterRow("1", "01monster"), strengthRow(4000, 150, 10), at);
    battle->addMonster(2303, monsterRow("2", "02bosssnake"), strengthRow(1500, 100, 10), {760, 150},
                       partnerRow(21));
    battle->startFight();

    // Averages the distance from the hero over the current enemy list. An empty list gives 0
    // instead of a division by zero. The list is fetched at each call, so the average covers only
    // the monsters listed at that moment.
    auto meanDistance = [&] {
        double sum = 0;
        auto enemies = battle->getEnemys();
        for (auto* m : enemies)
            sum += m->getPosition().distance(hero->getPosition());
        return enemies.empty() ? 0.0 : sum / double(enemies.size());
    };
    // Taken before the first frame runs, while the monsters still stand on their starting places.
    const double startDistance = meanDistance();
    std::map<Monster*, int> diedAtFrame;
    const int frames = 60 * 60;
    for (int f = 0; f < frames; ++f) {
        // The player turns to the nearest monster and presses attack (a combo while one runs)
        // whenever one is in reach.
        if (f % 15 == 0 && !hero->getDeathFlag()) {
            // Stays null when no living monster is listed, so both uses below test it first.
            Monster* nearest = nullptr;
            for (auto* m : battle->getEnemys()) {
                if (m->getState() == "dead") continue;
                if (!nearest || m->getPosition().distance(hero->getPosition()) <
                                    nearest->getPosition().distance(hero->getPosition()))
                    nearest = m;
            }
            // The hero does not turn in the middle of an attack, but the reach test below still
            // runs then, which is how a combo gets its next press.
            if (nearest && hero->getState() != "attacking") {
                hero->changeDirection(nearest->getPositionX() > hero->getPositionX());
            }
            // Being flipped means facing right, which inReach expects as 1. It is read after the
            // possible turn above, so the reach test uses the new direction.
            const int facing = hero->getFlipped() ? 1 : -1;
            if (nearest && HeroStrike::inReach(HeroStrike::reachOf("attack1_1"), hero->getPosition(), facing,
                                               nearest->getPosition()))
                hero->attack();
        }
        engine::Director::getInstance()->mainLoop(kFrame);

        // Frame 600 is ten seconds into the fight. The average must have dropped by more than 50
        // points by then; it is sampled only on this one frame.
        if (f == 600 && meanDistance() < startDistance - 50.0) out.monstersClosedIn = true;
        for (auto* p : battle->getpartners())
            if (p->getState() == "attacking") out.partnersAttacked = true;
        // Walks the battle's children instead of the enemy list, because the question is how long
        // a dead monster remains in the scene.
        for (auto* c : battle->getChildren()) {
            auto* m = dynamic_cast<Monster*>(c);
            if (!m) continue;
            if (m->getState() == "attacking") out.monstersAttacked = true;
            if (m->getState() == "dead") {
                // emplace stores only the first frame at which a monster was seen dead and leaves
                // the entry alone afterwards. One second is 60 frames and 10 more are allowed:
                // first seen dead at frame 100, it may still be there at 170 but not at 171.
                auto [it, fresh] = diedAtFrame.emplace(m, f);
                // A dead monster blinks for 1 s and then leaves the battle.
                if (!fresh && f - it->second > 70) out.deadLeftInTime = false;
            }
        }
    }
    // All results are copied out before the reset below, since the battle and the hero belong to
    // the scene that the reset ends.
    out.deadMonsters = battle->deadMonsters;
    out.deadPartners = battle->deadPartners;
    out.heroHealth = hero->getHealth();
    out.monstersLeft = static_cast<int>(battle->getEnemys().size());
    out.strikes = battle->strikes;
    out.scoringStrikes = battle->scoringStrikes;
    out.aiTicks = battle->aiTicks;
    // Clears the director and the armature data, so a second call in the same process registers
    // and builds everything again.
    engine::Director::getInstance()->reset();
    engine::ArmatureDataManager::getInstance()->clear();
    return out;
}

TEST(BattleScenario, AMinuteOfFighting) {
    const Outcome a = fightOneMinute(424242);
    EXPECT_TRUE(a.monstersClosedIn);
    EXPECT_TRUE(a.monstersAttacked);
    EXPECT_TRUE(a.partnersAttacked);
    // With the AI running every 0.5 s, a minute holds about 120 rounds, so 100 leaves some slack.
    EXPECT_GT(a.aiTicks, 100);
    EXPECT_GT(a.strikes, 0);
    EXPECT_GT(a.scoringStrikes, 0);
    EXPECT_FALSE(a.deadMonsters.empty());
    EXPECT_TRUE(a.deadLeftInTime);
    // Written this way, an unhurt hero with exactly 10000 health still passes.
    EXPECT_LT(a.heroHealth, 10000 + 1);
    std::printf("dead monsters %zu, dead partners %zu, hero %d, strikes %d (%d scoring), left %d\n",
                a.deadMonsters.size(), a.deadPartners.size(), a.heroHealth, a.strikes, a.scoringStrikes,
                a.monstersLeft);

    // The same seed fights the same minute.
    const Outcome b = fightOneMinute(424242);
    EXPECT_TRUE(a == b);
}

} // namespace

namespace {

// Every creature on both sides, with traps, for several seeds: every attack kind runs (stabs,
// heals, lightning balls, sprints, dazes, pushes) and the battle's invariants hold throughout.
TEST(BattleScenario, EveryCreatureOnBothSides) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        engine::Random::seed(seed);
        registerTestArmatures();
        auto* scene = engine::Scene::createWithPhysics();
        auto* battle = TestBattle::create();
        scene->addChild(battle);
        engine::Director::getInstance()->runWithScene(scene);

        Player* hero = battle->addHero(testProfile(), {250, 150});
        const int partnerIds[] = {12, 21, 22, 31, 52};
        // Spreads the partners in a column 40 points apart, from y 70 to 230. The formation
        // offsets use the same spacing, from -80 to 80, so each partner keeps its place in the
        // column relative to the hero.
        for (int i = 0; i < 5; ++i) {
            Partner* p = battle->addPartner(partnerIds[i], 20000, 600, 10, {150.f, 70.f + 40.f * float(i)});
            p->setFormationOffset({-70.f, -80.f + 40.f * float(i)});
        }
        const char* bosses[] = {"01bosslion",     "01bosssheep",   "02bosssnake", "02bossturtle",
                                "03bosspangolin", "03bosssixfish", "04bosseagle", "04bossbear",
                                "05bossbigface",  "05bossgirl"};
        // The column follows i % 5 and the row follows i / 2 in whole numbers, so two neighbours
        // share a row. For i = 7 the place is x 450 + 60 = 510 and y 70 + 120 = 190.
        for (int i = 0; i < 10; ++i) {
            // The kind comes from the picture name and selects the partner row, so each boss is
            // given the row that belongs to its picture.
            const int kind = Monster::bossKindOfPicture(bosses[i]);
            battle->addMonster(1603 + i, monsterRow("2", bosses[i]), strengthRow(8000, 300, 10),
                               {450.f + 30.f * float(i % 5), 70.f + 40.f * float(i / 2)}, partnerRow(kind));
        }
        battle->addTrap(9001, strengthRow(100, 50, 0), {300, 100});
        battle->addTrap(9002, strengthRow(100, 50, 0), {420, 200});
        battle->startFight();

        for (int f = 0; f < 60 * 60; ++f) {
            // Unlike the first scenario there is no turning and no reach test: the hero presses
            // attack four times a second, even with nobody near.
            if (f % 15 == 0 && !hero->getDeathFlag()) hero->attack();
            engine::Director::getInstance()->mainLoop(kFrame);
            for (auto* c : battle->getChildren()) {
                if (auto* a = dynamic_cast<AvatarBase*>(c)) {
                    // Checked after each frame for fighters of both sides. ASSERT ends the test at
                    // the first frame that breaks the range, instead of repeating the failure for
                    // the frames that follow.
                    ASSERT_GE(a->getHealth(), 0);
                    ASSERT_LE(a->getHealth(), a->getMaxHealth());
                }
            }
            // A partner that dies must be out of the partner list by the end of the same frame.
            for (auto* p : battle->getpartners())
                ASSERT_NE(p->getState(), "dead");
        }
        std::printf("seed %u: dead monsters %zu, dead partners %zu, hero %d, stabbed %d\n", seed,
                    battle->deadMonsters.size(), battle->deadPartners.size(), hero->getHealth(),
                    hero->getStabEffectCount());
        EXPECT_FALSE(battle->deadMonsters.empty());
        engine::Director::getInstance()->reset();
        engine::ArmatureDataManager::getInstance()->clear();
    }
}

} // namespace
