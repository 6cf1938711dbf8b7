// The fighters against the game's own assets: every armature, animation, frame event and layout
// they ask for by name is there, so in a real battle their attacks fire and end.

#include <gtest/gtest.h>

#include <filesystem>

#include "ActorsTestSupport.h"
#include "engine/armature/Armature.h"
#include "engine/core/FileUtils.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIHelper.h"

namespace {

using namespace actors_test;

// Points the engine at the built assets and registers each armature found there, then builds a
// test battle. Without built assets the tests are skipped instead of failing.
class FighterAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = PANDA_ASSETS_DIR;
        if (!std::filesystem::exists(root + "/armatures/panda/skeleton.xml"))
            GTEST_SKIP() << "assets not built";
        // The root is remembered and put back in TearDown, so tests that run later in the same
        // process find their own files.
        oldRoot = engine::FileUtils::getInstance()->getAssetsRoot();
        engine::FileUtils::getInstance()->setAssetsRoot(root);
        auto* data = engine::ArmatureDataManager::getInstance();
        for (const auto& dir : std::filesystem::directory_iterator(root + "/armatures")) {
            if (!dir.is_directory()) continue;
            for (const auto& file : std::filesystem::directory_iterator(dir.path())) {
                const std::string name = file.path().filename().string();
                const std::string folder = dir.path().filename().string();
                // rfind from position 0 is a test for the beginning of the name, so a folder may
                // have several skeleton files and each of them is registered.
                if (name.rfind("skeleton", 0) == 0 && file.path().extension() == ".xml")
                    data->addSkeletonFile("armatures/" + folder + "/" + name);
                if (name == "texture.xml") data->addTextureAtlas("armatures/" + folder + "/" + name, folder);
            }
        }
        scene = engine::Scene::createWithPhysics();
        battle = TestBattle::create();
        scene->addChild(battle);
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        // A skip leaves SetUp before the battle is built, yet TearDown still runs. At that point
        // the asset root has not been changed, so there is nothing to undo.
        if (!battle) return;
        engine::Director::getInstance()->reset();
        engine::ArmatureDataManager::getInstance()->clear();
        engine::FileUtils::getInstance()->setAssetsRoot(oldRoot);
    }
    // A failed ASSERT leaves only this helper, not the calling test, so one missing armature does
    // not hide the results for those after it. Missing movements are reported one by one with the
    // armature's name.
    static void expectMovements(engine::Armature* a, const std::vector<std::string>& names) {
        ASSERT_NE(a, nullptr);
        ASSERT_TRUE(a->hasData()) << a->getArmatureName();
        for (const auto& n : names)
            EXPECT_TRUE(a->getAnimation()->hasMovement(n)) << a->getArmatureName() << " " << n;
    }
    std::string root, oldRoot;
    engine::Scene* scene = nullptr;
    TestBattle* battle = nullptr;
};

TEST_F(FighterAssetsTest, EveryCreatureHasItsAnimationsAndEffects) {
    const std::vector<std::string> moves = {"stand", "walk", "hit", "death", "act01", "act02", "act03"};
    for (const char* pic : {"01bosslion", "01bosssheep", "02bosssnake", "02bossturtle", "03bosspangolin",
                            "03bosssixfish", "04bosseagle", "04bossbear", "05bossbigface", "05bossgirl"}) {
        // The same id serves for each creature, because the rows are passed in directly and the
        // picture name is what changes the armature.
        Monster* m = battle->addMonster(1603, monsterRow("2", pic), strengthRow(1000, 10, 0), {400, 150},
                                        partnerRow(Monster::bossKindOfPicture(pic)));
        expectMovements(m->getBody(), moves);
        expectMovements(m->getHitEffect(), {"effect_hit"});
        expectMovements(m->getGiddyEffect(), {"effect_Giddy"});
    }
    Player* h = battle->addHero(testProfile(), {200, 150});
    // The hero is drawn in several layers, and each needs the full set of movements, since a move
    // has to be played on all of them.
    for (auto* layer : h->getLayers())
        expectMovements(layer, {"stand", "walk", "hit", "death", "act01", "act02", "act03", "act04", "act05",
                                "act06", "act07"});
    for (auto [armature, movement] : {std::pair{"effect/current", "effect_current"},
                                      std::pair{"01sheepeffect/Ext_Vain_Stab", "Ext_Vain_Stab"},
                                      std::pair{"01sheepeffect/Ext_Heal_F", "Ext_Heal_F"},
                                      std::pair{"01sheepeffect/Ext_Heal_B", "Ext_Heal_B"}}) {
        // These effects are created by name here instead of being taken from a fighter, so a
        // missing one shows up as an armature without data.
        auto* a = engine::Armature::create(armature);
        expectMovements(a, {movement});
    }
    for (auto [layout, widget] :
         {std::pair{"effect/battle_num1", "battle_num1"}, std::pair{"effect/battle_num2", "battle_num2"}}) {
        // A layout is only useful if the named number widget can be found inside it, so the search
        // result is tested and not just the node.
        engine::Node* n = engine::ui::LayoutReader::createNode(layout);
        EXPECT_NE(engine::ui::UIHelper::seekWidgetByNameOrNull(n, widget), nullptr) << layout;
    }
}

TEST_F(FighterAssetsTest, TheHerosStepsFireInOrderAndEveryAttackEnds) {
    // Keeps the battle from resolving the hero's strikes, so the test sees only the frame events
    // and the end of each move.
    battle->resolveStrikes = false;
    Player* h = battle->addHero(testProfile(), {200, 150});
    std::vector<std::string> events;
    // The notification is only the signal; the step's name is read from the hero at that moment.
    // The callback refers to local variables, so it has to be removed before this test returns.
    engine::NotificationCenter::getInstance()->addObserver(
        this, "attackDelay", [&](engine::Ref*) { events.push_back(h->getLastFrameEvent()); });
    // Pairs each move with the exact steps it must fire, in order. A missing, extra or swapped
    // event makes the lists differ.
    const std::pair<void (Player::*)(), std::vector<std::string>> moves[] = {
        {&Player::attack, {"attack1_1"}},
        {&Player::skill01, {"attack4_1", "attack4_2", "attack4_3", "attack4_4", "attack4_5", "attack4_6"}},
        {&Player::skill02, {"attack5_1", "attack5_2", "attack5_3"}},
        {&Player::skill03, {"attack6_1", "attack6_2", "attack6_3"}},
        {&Player::XPAttack, {"attack7_1", "attack7_2", "attack7_3", "attack7_4", "attack7_5"}},
    };
    for (const auto& [fn, expected] : moves) {
        events.clear();
        (h->*fn)();
        // The limit of 600 frames, ten seconds at 1/60 s, turns an attack that never ends into a
        // failed check instead of an endless loop.
        for (int f = 0; f < 600 && h->getState() == "attacking"; ++f)
            engine::Director::getInstance()->mainLoop(kFrame);
        EXPECT_EQ(events, expected);
        // Returning to "idle" also matters for the next move in the table, which has to start from
        // a hero that is not attacking.
        EXPECT_EQ(h->getState(), "idle");
    }
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(FighterAssetsTest, EveryPartnersAttacksEnd) {
    for (int id : {11, 12, 21, 22, 31, 32, 41, 42, 51, 52}) {
        Partner* p = battle->addPartner(id, 1000, 10, 0, {100, 150});
        // Each attack runs to its end before the next begins, so a failure belongs to the partner
        // whose id is printed and not to an overlap of two moves.
        for (auto fn : {&Partner::attack, &Partner::skill01, &Partner::skill02}) {
            (p->*fn)();
            for (int f = 0; f < 600 && p->getState() == "attacking"; ++f)
                engine::Director::getInstance()->mainLoop(kFrame);
            EXPECT_EQ(p->getState(), "idle") << id;
        }
        // Takes the partner out before the next is added, so they do not gather on the same spot.
        // The pointer is not used after this.
        p->removeFromParent();
    }
}

} // namespace
