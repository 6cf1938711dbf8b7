/*
 * Turns a field's catalogue row into levels of waves and tracks the place reached in them. load
 * fills three lists that share the same level and wave indices, and wave() picks the current entry
 * from the level given and the running wave number. Levels count from 0, wave numbers from 1.
 * afterWaveCleared moves the wave number on by itself, while a change of level waits for
 * enterNextLevel. The static functions hold no state here: they place nodes, edit the caller's
 * lists, or pass health, combo and frames from one field to the next through the shared managers.
 */
#include "game/battle/WaveDirector.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutReader.h"
#include "game/actors/AvatarBase.h"
#include "game/actors/Monster.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/BattleRules.h"
#include "game/battle/FighterList.h"
#include "game/battle/MapInfoMgr.h"
#include "game/foundation/Qeb_Utility.h"
#include "game/foundation/SoundManager.h"
#include "game/foundation/StageId.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/PlayerInfoMgr.h"

void WaveDirector::load(int stageId) {
    load(stageId, MapInfoMgr::getInstance()->getFubenMaxStage());
}

void WaveDirector::load(int stageId, int levels) {
    auto* map = MapInfoMgr::getInstance();
    auto row = map->getFBData(stageId);
    auto trapRow = map->getFBTrapData(stageId);
    _curLevelIndex = 0;
    _waveNumber = 1;
    // With levels 0 this is -1, and afterWaveCleared then answers FIELD_END at once.
    _lastLevelIndex = levels - 1;
    _levels.clear();
    _levelMonsters.clear();
    _levelPositions.clear();

    // Appends one entry per member to all three lists, so they stay equally long and a second call
    // can add traps behind the monsters. For example "11|12" with the places "300;200" puts 11 at
    // (300, 200) and 12, which has no place, at (800, 150).
    auto appendWave = [map](int waveId, Wave& into) {
        auto group = map->getMonsterGroup(waveId);
        auto members = Qeb_Utility::split_i(group["monsterID"], "|");
        auto places = Qeb_Utility::split(group["pos"], "|");
        for (size_t i = 0; i < members.size(); ++i) {
            auto xy = i < places.size() ? Qeb_Utility::split_i(places[i], ";") : std::vector<int>{};
            // Each coordinate falls back by itself: a place of just "300" becomes (300, 150).
            into.positions.emplace_back(xy.size() > 0 ? static_cast<float>(xy[0]) : 800.f,
                                        xy.size() > 1 ? static_cast<float>(xy[1]) : 150.f);
            into.monsters.push_back(members[i]);
            const std::string type = map->getMonsterData(members[i])["type"];
            into.kinds.push_back(type == "1"   ? AvatarBase::AVATAR_MONSTER
                                 : type == "2" ? AvatarBase::AVATAR_BOSS
                                 : type == "3" ? AvatarBase::AVATAR_TRAP
                                               : -1);
        }
    };

    for (int k = 1; k <= levels; ++k) {
        // The columns count from 1, so level index 0 is read from "stage1".
        const std::string column = "stage" + std::to_string(k);
        std::vector<Wave> waves;
        for (int waveId : Qeb_Utility::split_i(row[column], ";")) {
            // An id of 0 takes no slot, which keeps the wave numbers consecutive.
            if (waveId == 0) continue;
            Wave w;
            appendWave(waveId, w);
            // True until the first wave is stored, so the traps join the first wave whose id is
            // not 0: in "0;7" that is wave 7. Just the first id of the trap column is used.
            if (waves.empty()) {
                auto trapWaves = Qeb_Utility::split_i(trapRow[column], ";");
                if (!trapWaves.empty()) appendWave(trapWaves[0], w);
            }
            waves.push_back(std::move(w));
        }
        // The ids and positions are copied out for the getters before waves is moved away below.
        std::vector<std::vector<int>> ids;
        std::vector<std::vector<engine::Vec2>> points;
        for (const auto& w : waves) {
            ids.push_back(w.monsters);
            points.push_back(w.positions);
        }
        _levelMonsters.push_back(std::move(ids));
        _levelPositions.push_back(std::move(points));
        _levels.push_back(std::move(waves));
    }
}

int WaveDirector::getWaveCount(int levelIndex) const {
    if (levelIndex < 0 || levelIndex >= static_cast<int>(_levels.size())) return 0;
    return static_cast<int>(_levels[levelIndex].size());
}

const WaveDirector::Wave* WaveDirector::wave(int levelIndex) const {
    // Wave number 1 is index 0. The check below also covers a level outside the field, whose wave
    // count is 0.
    const int w = _waveNumber - 1;
    if (w < 0 || w >= getWaveCount(levelIndex)) return nullptr;
    return &_levels[levelIndex][w];
}

// With two waves the first call goes from 1 to 2 and gives NEXT_WAVE; the second finds 2 < 2 false
// and looks at the level instead. That branch changes nothing, so asking again gives the same
// answer until enterNextLevel.
WaveDirector::Next WaveDirector::afterWaveCleared() {
    if (_waveNumber < getWaveCount(_curLevelIndex)) {
        ++_waveNumber;
        return Next::NEXT_WAVE;
    }
    return _curLevelIndex >= _lastLevelIndex ? Next::FIELD_END : Next::NEXT_LEVEL;
}

// Meant to follow NEXT_LEVEL: the index is not held at the last level, and beyond it wave() gives
// null.
void WaveDirector::enterNextLevel() {
    _waveNumber = 1;
    ++_curLevelIndex;
}

WaveDirector::Placed WaveDirector::placeMonster(int monsterId, const engine::Vec2& position, int levelIndex,
                                                engine::Node* field, engine::Node* background) {
    Monster* monster = Monster::create(monsterId);
    if (!monster) return {};
    monster->setTarget(nullptr);
    if (monster->getAvatarType() == AvatarBase::AVATAR_TRAP) {
        engine::Vec2 at = position;
        // A trap given x 300 in level index 2 stands at 300 + 2 * 500 = 1300. Monsters and bosses
        // get no such shift, as they go on field instead of background.
        if (levelIndex > 0) at.x += 500.f * static_cast<float>(levelIndex);
        monster->setPosition(at);
        monster->setPos(at);
        if (background) background->addChild(monster, 90000);
        monster->onIdle();
        return {monster, true};
    }
    if (monster->getAvatarType() != AvatarBase::AVATAR_MONSTER &&
        monster->getAvatarType() != AvatarBase::AVATAR_BOSS)
        return {};
    monster->setPosition(position);
    field->addChild(monster, 10);
    return {monster, false};
}

bool WaveDirector::storyDue(int stageId, int level) {
    const auto times = MapInfoMgr::getInstance()->getStoryConversationAppearTime(stageId);
    int best = PlayerInfoMgr::getInstance()->getNowMaxFubenID();
    // Progress is compared by plain stage number. Without this reset, a tutorial id at or above
    // stageId would hide the talk of a stage not yet won.
    if (StageId(best).isTutorial()) best = 0;
    return times.count(level) && best < stageId;
}

engine::Vec2 WaveDirector::endField() {
    auto* map = MapInfoMgr::getInstance();
    // Fetched before the stage is set to 0, so the reset cannot affect the answer.
    const auto point = map->getTransPointPos();
    map->setCurStage(0);
    return point;
}

engine::Node* WaveDirector::addTransPoint(engine::Node* field, const engine::Vec2& point) {
    engine::Node* transPoint = engine::ui::LayoutReader::createNode("effect/TransPoint");
    engine::Size size = transPoint->getContentSize();
    if (size.width <= 0.f || size.height <= 0.f) {
        // Without its picture the point must still be enterable.
        engine::log("createTransPoint: \"effect/TransPoint\" has no size; using 150 x 200");
        size = engine::Size(150.f, 200.f);
        transPoint->setContentSize(size);
    }
    // For the fallback size of 150 x 200 this is a box of 50 x 50, reaching from 45 to 95 below
    // the middle.
    auto* body = engine::PhysicsBody::createBox(engine::Size(size.width / 3.f, size.height / 4.f),
                                                engine::PHYSICSBODY_MATERIAL_DEFAULT, engine::Vec2(0, -70));
    // A mask of -1 has every bit set, so contact with any body can be reported, while collision
    // mask 0 keeps the point from blocking the hero who has to step onto it.
    body->setContactTestBitmask(-1);
    body->setCollisionBitmask(0);
    body->setGravityEnable(false);
    body->setDynamic(false);
    transPoint->setPhysicsBody(body);
    transPoint->setTag(-1);
    // The position is that of the middle, hence the half sizes: the point (1000, 100) with 150 x
    // 200 gives (1075, 200).
    transPoint->setPosition(engine::Vec2(point.x + size.width / 2.f, point.y + size.height / 2.f));
    field->addChild(transPoint, 10, -1);
    auto* timeline = engine::ui::LayoutReader::createTimeline("effect/TransPoint");
    transPoint->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
    return transPoint;
}

void WaveDirector::recordProgress(int frames, const Player* hero, int combo) {
    auto* battle = BattleInfoMgr::getInstance();
    battle->setCurPassFPSs(frames);
    // Without a hero the health from the last record stays, while frames and combo are still
    // overwritten.
    if (hero) {
        battle->setCurHP(hero->getHealth());
        battle->setMaxHP(hero->getMaxHealth());
    }
    battle->setComboNum(combo);
}

void WaveDirector::enterSecondField(const std::vector<Partner*>& partners) {
    auto* partnerInfo = PartnerInfoManager::getInstance();
    // Cleared first, so a partner who is not in this list keeps no health from an earlier field.
    // The storing must be done before enterTransFB starts the second field.
    partnerInfo->clearPartnerHp();
    for (Partner* p : partners)
        partnerInfo->setPartnerHp(p->getPartnerID(), p->getHealth());
    MapInfoMgr::getInstance()->enterTransFB();
}

WaveDirector::CarryOver WaveDirector::carryOver(Player* hero) {
    auto* battle = BattleInfoMgr::getInstance();
    CarryOver carry;
    carry.combo = battle->getComboNum();
    carry.frames = battle->getCurPassFPSs();
    // Frames above 0 are the sign that recordProgress has run for an earlier field. On a first
    // field the recorded health means nothing and the hero keeps his own.
    if (carry.frames > 0 && hero) hero->setHealth(battle->getCurHP());
    return carry;
}

// The bosses are looked up in enemies, so call this before removeFallen takes the fallen one out,
// or it is not recorded.
void WaveDirector::bossDefeated(int stageId, const std::vector<engine::RefPtr<Monster>>& enemies) {
    int music = BattleRules::stageMusic(stageId);
    // A negative number means there is no track to go back to, and the current music plays on.
    if (music >= 0) SoundManager::getInstance()->playBGM(static_cast<SoundManager::BACKGROUND>(music));
    auto* profile = PlayerInfoMgr::getInstance();
    for (auto& e : enemies)
        if (e->getAvatarType() == AvatarBase::AVATAR_BOSS) profile->setBossDeadTimes(e->getMonsterID());
}

void WaveDirector::trapsAttack(const std::vector<engine::RefPtr<Monster>>& traps, Player* const& hero,
                               const std::vector<engine::RefPtr<Partner>>& partners,
                               const std::vector<engine::RefPtr<Monster>>& enemies) const {
    // The copy holds its own references, so a trap dropped from the field's list during the loop
    // stays alive until the loop ends.
    std::vector<engine::RefPtr<Monster>> striking = traps;
    for (auto& trap : striking) {
        trap->setTarget(hero);
        // hero is a reference to the caller's pointer and the raw lists are rebuilt on each pass,
        // so changes made by the previous strike are seen here.
        trap->setBattleLists(hero, rawList(partners), rawList(enemies));
        trap->setWave(_curLevelIndex);
        trap->attack();
    }
}

bool WaveDirector::fights(const std::vector<engine::RefPtr<Monster>>& enemies, const Monster& monster) {
    // Compares addresses, not monster ids, as a wave may bring several monsters of the same id.
    return std::any_of(enemies.begin(), enemies.end(), [&](const auto& e) { return e.get() == &monster; });
}

void WaveDirector::removeFallen(std::vector<engine::RefPtr<Monster>>& enemies, const Monster& monster) {
    auto it =
        std::find_if(enemies.begin(), enemies.end(), [&](const auto& e) { return e.get() == &monster; });
    if (it == enemies.end()) return;
    // Taken before erase, which invalidates the iterator. Erasing also drops the list's reference,
    // so a caller that still needs the monster must hold one of its own.
    const ptrdiff_t index = it - enemies.begin();
    enemies.erase(it);
    engine::log("onEnemyDead:%zd", index);
}
