/*
 * Builds a small running battle for tests of the fighters. SetUp seeds the draws, registers the
 * armatures and runs a physics scene with an empty TestBattle; a test then adds fighters, and
 * calls startFight if the AI and the traps are to act. Time moves through step and seconds, which
 * drive the director with a fixed frame. Meanwhile physics contacts fill the fighters' attacker
 * lists, and notifications tell the battle of strikes and deaths, which it records in public
 * counters and vectors. Armatures have to be registered before a fighter is created.
 */
#pragma once
// What the fighters' tests share: armatures with the animation and frame-event names the
// fighters use (registered from text, all at 60 fps so one engine frame is one animation frame),
// profiles and rows given directly, and a small battle scene that owns a hero, partners and
// monsters, keeps their contacts the way the battle does and runs the AI every 0.5 s.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/actors/AI_Behavior.h"
#include "game/actors/BattleField.h"
#include "game/actors/HeroStrike.h"
#include "game/actors/Monster.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"

namespace actors_test {

inline constexpr float kFrame = 1.f / 60.f;

struct Anim {
    std::string name;
    int frames;
    int loop; // 0 forever
    std::vector<std::pair<int, std::string>> events;
};

// Names go into the text unescaped, so they must not hold quotes, ampersands or angle brackets.
// The result is a fragment; registerTestArmatures wraps the fragments in one skeleton element
// before parsing.
inline std::string armatureXml(const std::string& name, const std::vector<Anim>& anims) {
    std::string xml = "  <armature name=\"" + name + "\">\n    <bone name=\"root\"/>\n";
    for (const auto& a : anims) {
        xml += "    <animation name=\"" + a.name + "\" duration=\"" + std::to_string(a.frames) +
               "\" fps=\"60\" loop=\"" + std::to_string(a.loop) + "\">\n";
        for (const auto& [frame, ev] : a.events)
            xml += "      <event frame=\"" + std::to_string(frame) + "\" name=\"" + ev + "\"/>\n";
        xml += "    </animation>\n";
    }
    xml += "  </armature>\n";
    return xml;
}

// Every armature the fighters build, with short animations: attacks 30 frames with their frame
// events, "hit" 12, "death" 30; stand, walk and the lightning ball loop.
inline void registerTestArmatures() {
    const std::vector<Anim> common = {
        {"stand", 20, 0, {}},
        {"walk", 20, 0, {}},
        {"hit", 12, 1, {}},
        {"death", 30, 1, {}},
    };
    std::vector<Anim> fighter = common;
    fighter.push_back({"act01", 30, 1, {{15, "attack1_1"}}});
    // Two events make this a two-step attack, at frames 10 and 20, so one sixth and one third of a
    // second after it starts.
    fighter.push_back({"act02", 30, 1, {{10, "attack2_1"}, {20, "attack2_2"}}});
    fighter.push_back({"act03", 30, 1, {{15, "attack3_1"}}});

    // Starts from the common list again and not from fighter, because the steps differ: here act02
    // has one event and act03 two, the reverse of the other bodies.
    std::vector<Anim> panda = common;
    panda.push_back({"act01", 30, 1, {{15, "attack1_1"}}});
    panda.push_back({"act02", 30, 1, {{15, "attack2_1"}}});
    panda.push_back({"act03", 30, 1, {{10, "attack3_1"}, {20, "attack3_2"}}});
    panda.push_back({"act04",
                     36,
                     1,
                     {{5, "attack4_1"},
                      {10, "attack4_2"},
                      {15, "attack4_3"},
                      {20, "attack4_4"},
                      {25, "attack4_5"},
                      {30, "attack4_6"}}});
    panda.push_back({"act05", 30, 1, {{5, "attack5_1"}, {15, "attack5_2"}, {25, "attack5_3"}}});
    panda.push_back({"act06", 30, 1, {{5, "attack6_1"}, {15, "attack6_2"}, {25, "attack6_3"}}});
    panda.push_back(
        {"act07",
         36,
         1,
         {{5, "attack7_1"}, {10, "attack7_2"}, {15, "attack7_3"}, {20, "attack7_4"}, {25, "attack7_5"}}});

    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skeleton name=\"fighters\">\n";
    xml += armatureXml("panda", panda);
    // The layers get the same list as the panda body, so a movement that exists on the body exists
    // on them too, with the same length.
    for (const char* layer : {"panda_weapon_top", "panda_weapon_bottom", "panda_shadow", "panda_effect"})
        xml += armatureXml(layer, panda);
    for (const char* body :
         {"01monster", "01bosslion", "01bosssheep", "02bosssnake", "02bossturtle", "03bosspangolin",
          "03bosssixfish", "04bosseagle", "04bossbear", "05bossbigface", "05bossgirl", "trap01"})
        xml += armatureXml(body, fighter);
    xml += armatureXml("effect_hit", {{"effect_hit", 10, 1, {}}});
    xml += armatureXml("effect_Giddy", {{"effect_Giddy", 20, 0, {}}});
    xml += armatureXml("effect/current", {{"effect_current", 20, 0, {}}});
    xml += armatureXml("01sheepeffect/Ext_Vain_Stab", {{"Ext_Vain_Stab", 10, 1, {}}});
    xml += armatureXml("01sheepeffect/Ext_Heal_F", {{"Ext_Heal_F", 10, 1, {}}});
    xml += armatureXml("01sheepeffect/Ext_Heal_B", {{"Ext_Heal_B", 10, 1, {}}});
    xml += "</skeleton>\n";
    // ASSERT_TRUE returns from the enclosing function on failure, which is why this one has to
    // return void.
    ASSERT_TRUE(engine::ArmatureDataManager::getInstance()->addSkeletonText(xml, "fighters", "test"));
}

// A hero profile with round numbers: 10,000 health, 1,000 damage, defence 20, every skill at
// level 0 with 100 % / 200 % / 300 % / 400 % damage.
inline HeroProfile testProfile() {
    HeroProfile p;
    p.battleInfo = {{"hp", 10000},  {"damage", 1000}, {"defense", 20}, {"damageP", 0}, {"recoveryHP", 0},
                    {"skillCD", 0}, {"noSkillCD", 0}, {"sleep", 0},    {"repel", 0}};
    // The last two of the six entries are -1, not 0, and skillPercents has only four pairs, for
    // indexes 0 to 3.
    p.skillLevels = {0, 0, 0, 0, -1, -1};
    p.skillPercents = {{100, 110}, {200, 220}, {300, 330}, {400, 440}};
    p.level = 5;
    p.exp = 10;
    p.nextLevelExp = 3000;
    p.armourSet = 1;
    p.weaponSet = 1;
    return p;
}

// The tests pass type 1 for a plain monster, 2 for one whose healing is reported as a boss's, and
// addTrap passes 3. Experience, boxes and money are the same for every row made here.
inline Monster::Row monsterRow(const std::string& type, const std::string& pic) {
    return {{"type", type},       {"strength", "1"},      {"monsterPic", pic},
            {"monsterExp", "12"}, {"treasureBox", "1;2"}, {"money", "30"}};
}

inline Monster::Row strengthRow(int hp, int atk, int def) {
    return {{"mHP", std::to_string(hp)}, {"mATK", std::to_string(atk)}, {"mDEF", std::to_string(def)}};
}

inline const std::map<int, std::string>& partnerArmatures() {
    static const std::map<int, std::string> names = {
        {11, "01bosslion"},     {12, "01bosssheep"},   {21, "02bosssnake"}, {22, "02bossturtle"},
        {31, "03bosspangolin"}, {32, "03bosssixfish"}, {41, "04bosseagle"}, {42, "04bossbear"},
        {51, "05bossbigface"},  {52, "05bossgirl"},
    };
    return names;
}

// Strength1 / Strength2 of the partner rows the tests use (as in the catalogue).
inline Partner::Row partnerRow(int id) {
    static const std::map<int, std::pair<int, int>> strengths = {
        {11, {70, 50}}, {12, {100, 30}}, {21, {180, 60}}, {22, {150, 100}}, {31, {150, 20}},
        {32, {80, 30}}, {41, {85, 70}},  {42, {100, 30}}, {51, {200, 30}},  {52, {100, 100}},
    };
    // An id outside the tables still gives a usable row, with strengths 0 and 0 and the 01bosslion
    // armature. Id 21 gives 02bosssnake with 180 and 60.
    auto s = strengths.count(id) ? strengths.at(id) : std::make_pair(0, 0);
    return {{"PartnerDB", partnerArmatures().count(id) ? partnerArmatures().at(id) : "01bosslion"},
            {"Strength1", std::to_string(s.first)},
            {"Strength2", std::to_string(s.second)}};
}

// A battle scene for the fighters: the hero, partners and monsters it owns, the contacts of the
// battle (hero or partner with a monster), the AI every 0.5 s, and the hero's attack steps
// resolved on "attackDelay".
class TestBattle : public engine::Layer, public BattleField, public AI_Behavior {
public:
    // The new layer is autoreleased, so the caller has to give it a parent or retain it; SetUp
    // adds it to the scene at once.
    static TestBattle* create() {
        auto* b = new TestBattle();
        b->init();
        b->autorelease();
        return b;
    }
    // Gives back the references taken in addPartner and addMonster for fighters still listed.
    // Those reported dead were erased and released in enemyDead, so none is released twice.
    ~TestBattle() override {
        for (auto* p : _partners)
            p->release();
        for (auto* m : _enemies)
            m->release();
    }

    Player* getPlayer() const override { return _hero.get(); }
    // Both lists are returned by value, so a caller can walk its copy while enemyDead erases from
    // the original. The copied pointers hold no reference of their own.
    std::vector<Partner*> getpartners() const override { return _partners; }
    std::vector<Monster*> getEnemys() const override { return _enemies; }
    void lootItemEvent(Monster* monster) override { looted.push_back(monster->getMonsterID()); }

    Player* addHero(const HeroProfile& profile, const engine::Vec2& at) {
        _hero.reset(Player::createWithProfile(0, profile));
        _hero->setPosition(at);
        addChild(_hero.get(), 10, _hero->getTag());
        return _hero.get();
    }
    Partner* addPartner(int id, int blood, int attack, int defence, const engine::Vec2& at) {
        Partner* p = Partner::createWithData(id, partnerRow(id), blood, attack, defence);
        p->setPosition(at);
        addChild(p, 10, p->getTag());
        // The battle's own reference, besides the layer's: it keeps the partner valid after it
        // leaves the layer. Code that erases from _partners must release it as well.
        p->retain();
        _partners.push_back(p);
        return p;
    }
    Monster* addMonster(int id, const Monster::Row& row, const Monster::Row& strength, const engine::Vec2& at,
                        const Partner::Row& bossRow = {}) {
        Monster* m = Monster::createWithData(id, row, strength, bossRow);
        m->setTarget(nullptr);
        m->setPosition(at);
        addChild(m, 10, m->getTag());
        m->retain();
        _enemies.push_back(m);
        return m;
    }

    // A trap stands where it is put and attacks every 3 s once the fight has started.
    Monster* addTrap(int id, const Monster::Row& strength, const engine::Vec2& at) {
        Monster* t = Monster::createWithData(id, monsterRow("3", "trap01"), strength);
        t->setPosition(at);
        addChild(t, 5, t->getTag());
        // Traps stay out of _enemies, so getEnemys, the AI and the hero's strikes are not given
        // them, and enemyDead does not record them. Their z-order of 5 puts them beneath the
        // fighters at 10.
        _traps.emplace_back(t);
        return t;
    }

    // Starts the AI tick and the trap tick (as the battle does once its intro ends).
    void startFight() {
        // At 60 fps the first AI tick is due after about 30 steps and the first trap attack after
        // about 180.
        schedule([this](float) { enemyAIMove(); }, 0.5f, "enemyAIMove");
        schedule([this](float) { trapAttack(); }, 3.f, "trapAttack");
        fighting = true;
    }
    void trapAttack() {
        for (auto& t : _traps) {
            // Target and lists are handed over anew before each attack, because enemyDead may have
            // erased fighters since the last one.
            t->setTarget(_hero.get());
            t->setBattleLists(_hero.get(), _partners, _enemies);
            t->attack();
        }
    }
    void enemyAIMove() {
        // Without a hero, or with a dead one, the tick is neither run nor counted, so aiTicks
        // stops growing when the hero dies.
        if (!_hero || _hero->getDeathFlag()) return;
        ++aiTicks;
        AIMove(_hero.get(), _partners, _enemies);
    }

    void onEnter() override {
        engine::Layer::onEnter();
        auto* center = engine::NotificationCenter::getInstance();
        // The observers are registered under this, so onExit can drop them in one call. The
        // lambdas hold a bare this and must not outlive the layer.
        center->addObserver(this, "enemyDead", [this](engine::Ref* who) { enemyDead(who); });
        center->addObserver(this, "attackDelay", [this](engine::Ref*) { attackDelay(); });
        center->addObserver(this, "playerDead", [this](engine::Ref*) { ++heroDeaths; });
        // In a scene without physics the battle still works, but no contacts arrive and the
        // attacker lists hold only what is added by hand.
        if (auto* world = getScene() ? getScene()->getPhysicsWorld() : nullptr) {
            auto* listener = engine::PhysicsContactListener::create();
            listener->onContactBegin = [this](engine::PhysicsContact& c) {
                contact(c, true);
                return true;
            };
            listener->onContactSeparate = [this](engine::PhysicsContact& c) { contact(c, false); };
            world->addContactListener(listener, 10, this);
            _listener = listener;
        }
    }
    void onExit() override {
        // Done before the base onExit, while getScene still leads to the world the listener was
        // added to. The pointer is not retained, so it is cleared once the listener is removed.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        if (_listener && getScene() && getScene()->getPhysicsWorld())
            getScene()->getPhysicsWorld()->removeContactListener(_listener);
        _listener = nullptr;
        engine::Layer::onExit();
    }

    std::vector<int> looted;
    std::vector<int> deadPartners;
    std::vector<int> deadMonsters;
    int aiTicks = 0;
    int heroDeaths = 0;
    int strikes = 0;
    // Counts the strikes whose result was marked as scoring, so it never exceeds strikes.
    int scoringStrikes = 0;
    bool fighting = false;
    bool resolveStrikes = true; // resolve the hero's attack steps on "attackDelay"

private:
    void enemyDead(engine::Ref* who) {
        if (auto* p = dynamic_cast<Partner*>(who)) {
            auto it = std::find(_partners.begin(), _partners.end(), p);
            // A fighter not in the list, such as one reported a second time, is ignored, so each
            // death is recorded and released once. The id is read before the release, which may
            // drop the last reference.
            if (it == _partners.end()) return;
            deadPartners.push_back(p->getPartnerID());
            _partners.erase(it);
            p->release();
        } else if (auto* m = dynamic_cast<Monster*>(who)) {
            auto it = std::find(_enemies.begin(), _enemies.end(), m);
            if (it == _enemies.end()) return;
            deadMonsters.push_back(m->getMonsterID());
            _enemies.erase(it);
            m->release();
        }
    }
    void attackDelay() {
        if (!_hero || !resolveStrikes) return;
        ++strikes;
        // A flipped fighter faces right, so 1 points towards larger x and -1 towards smaller x,
        // the same signs the attack boxes use.
        const int facing = _hero->getFlipped() ? 1 : -1;
        auto r = HeroStrike::resolve(_hero.get(), _enemies, _hero->getAttackDamage(), facing, false,
                                     _hero->getProfile().stat("repel"));
        if (r.scoring) ++scoringStrikes;
    }
    void contact(engine::PhysicsContact& c, bool begin) {
        auto* a = dynamic_cast<AvatarBase*>(c.getShapeA()->getBody()->getNode());
        auto* b = dynamic_cast<AvatarBase*>(c.getShapeB()->getBody()->getNode());
        if (!a || !b) return;
        // The pair can come either way round. After the swap a has the lower type, so the checks
        // below need one order only; they rely on the hero and partner types lying below
        // AVATAR_MONSTER. A hero touching a partner is dropped by the next check, and two monsters
        // match neither branch.
        if (a->getAvatarType() > b->getAvatarType()) std::swap(a, b);
        const int ka = a->getAvatarType(), kb = b->getAvatarType();
        if (kb < AvatarBase::AVATAR_MONSTER) return;
        if (ka == AvatarBase::AVATAR_PLAYER) {
            // Only the hero's list changes here; the monster gets a flag that is true from begin
            // to separate. With a partner both lists change.
            b->setIsCanAttack(begin);
            if (begin)
                a->addAttacker(b);
            else
                a->removeAttacker(b);
        } else if (ka == AvatarBase::AVATAR_PARTNER) {
            if (begin) {
                a->addAttacker(b);
                b->addAttacker(a);
            } else {
                a->removeAttacker(b);
                b->removeAttacker(a);
            }
        }
    }

    engine::RefPtr<Player> _hero;
    std::vector<engine::RefPtr<Monster>> _traps;
    std::vector<Partner*> _partners; // retained
    std::vector<Monster*> _enemies;  // retained
    engine::PhysicsContactListener* _listener = nullptr;
};

// A running physics scene holding a TestBattle, with seeded draws and the fighters' armatures.
class ActorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed seed, set before anything draws, gives each test the same random sequence
        // whichever tests ran before it.
        engine::Random::seed(20261222);
        registerTestArmatures();
        scene = engine::Scene::createWithPhysics();
        battle = TestBattle::create();
        scene->addChild(battle);
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        // The director is reset first, so the scene is no longer running when the data its
        // armatures were built from is cleared.
        engine::Director::getInstance()->reset();
        engine::ArmatureDataManager::getInstance()->clear();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine::Director::getInstance()->mainLoop(kFrame);
    }
    // Rounds to the nearest whole frame: 1.05 s becomes 63 frames. Without the added half, a
    // product just under a whole number would lose a frame.
    void seconds(float s) { step(static_cast<int>(s * 60.f + 0.5f)); }

    engine::Scene* scene = nullptr;
    TestBattle* battle = nullptr;
};

} // namespace actors_test
