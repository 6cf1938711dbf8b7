#include "game/autoplay/Autoplayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/autoplay/BattleTactics.h"

namespace {

constexpr float kFrameSeconds = 1.f / 60.f;
// Where a thumb puts the joystick down: low on the left, clear of the portraits and panels.
const engine::Vec2 kStickOrigin{110.f, 170.f};
// A battle this long (ten minutes of game time) is taken as stuck.
constexpr long long kLongestBattleFrames = 60LL * 600;
constexpr int kTutorial = 90000;
constexpr int kChapters = 5;
constexpr int kStages = 6;
constexpr int kRaids = 3;

int storyKey(int chapter, int stage) {
    return chapter * 10000 + stage * 100;
}

bool won(const std::map<int, int>& stars, int key) {
    auto it = stars.find(key);
    return it != stars.end() && it->second > 0;
}

} // namespace

Autoplayer::Autoplayer(AutoplayInput& input, AutoplayPolicy policy, Options options)
    : _input(input), _policy(std::move(policy)), _options(options) {}

int Autoplayer::nextStage(const ProfileSnapshot& s, bool playRaids) {
    for (int c = 1; c <= kChapters; ++c)
        for (int st = 1; st <= kStages; ++st)
            if (!won(s.stars, storyKey(c, st))) return storyKey(c, st);
    if (!playRaids) return 0;
    for (int r = 1; r <= kRaids && r <= s.raidsOpen; ++r) {
        auto it = s.raids.find(r);
        for (int st = 1; st <= kStages; ++st) {
            const int key = storyKey(r + 5, st);
            if (it == s.raids.end() || !won(it->second, key)) return key;
        }
    }
    return 0;
}

namespace {
// How good a piece is, read from its id (tier, kind, quality, strengthening level: 5 digits).
int pieceValue(int id) {
    return (id / 10000) * 1000 + (id / 100 % 10) * 100 + id % 100;
}
int pieceKind(int id) {
    return id / 1000 % 10;
}
} // namespace

int Autoplayer::betterPiece(const ProfileSnapshot& s) {
    int place = 0, best = -1, bestGain = 0;
    for (int id : s.backpack) {
        if (id == 0) continue;
        const bool equipment = id >= 10000 && id <= 99999 && pieceKind(id) >= 1 && pieceKind(id) <= 4;
        if (equipment) {
            const int kind = pieceKind(id);
            const int worn = kind - 1 < static_cast<int>(s.equips.size()) ? s.equips[kind - 1] : 0;
            const int gain = pieceValue(id) - (worn ? pieceValue(worn) : 0);
            if (gain > bestGain) {
                bestGain = gain;
                best = place;
            }
        }
        ++place;
    }
    return best;
}

AutoplayReport Autoplayer::report() const {
    AutoplayReport r = _report;
    r.summary.playSeconds = static_cast<double>(_frame) * kFrameSeconds;
    r.summary.attempts = static_cast<int>(r.rows().size());
    if (r.summary.endReason.empty()) r.summary.endReason = "frames";
    return r;
}

Autoplayer::Screen Autoplayer::classify(const SceneView& v) const {
    const std::string& t = v.screenType();
    if (t == "BattleScene") return Screen::Battle;
    if (t == "LoadBattleScene") return Screen::Loading;
    if (t == "StartScene") return Screen::Start;
    if (t == "MenuScene") return v.ofType("House").empty() ? Screen::Menu : Screen::HubLayer;
    if (t == "SelectStageScene") return Screen::Stages;
    if (t == "SelectRaidScene") return Screen::Raids;
    return Screen::Unknown;
}

void Autoplayer::tap(const SeenNode& n) {
    engine::log("autoplay: frame %lld taps %s at %.0f,%.0f", _frame, n.name.c_str(),
                static_cast<double>(n.centre.x), static_cast<double>(n.centre.y));
    _input.touchBegan(kTapTouchId, n.centre);
    _input.touchEnded(kTapTouchId, n.centre);
    _nextTap = _frame + _policy.tapEvery;
}

void Autoplayer::stickTowards(const engine::Vec2& dir) {
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    if (len <= 0.f) return stickRelease();
    const engine::Vec2 d(dir.x / len, dir.y / len);
    const engine::Vec2 at(kStickOrigin.x + d.x * _policy.stickReach,
                          kStickOrigin.y + d.y * _policy.stickReach);
    if (!_stickDown) {
        _input.touchBegan(kStickTouchId, kStickOrigin);
        _stickDown = true;
        _stickMovedAt = _frame;
        _stickDir = engine::Vec2();
    }
    if (std::abs(d.x - _stickDir.x) > 0.05f || std::abs(d.y - _stickDir.y) > 0.05f) {
        _input.touchMoved(kStickTouchId, at);
        _stickDir = d;
    }
}

void Autoplayer::stickRelease() {
    if (!_stickDown) return;
    _input.touchEnded(kStickTouchId, engine::Vec2(kStickOrigin.x + _stickDir.x * _policy.stickReach,
                                                  kStickOrigin.y + _stickDir.y * _policy.stickReach));
    _stickDown = false;
    _stickDir = engine::Vec2();
}

void Autoplayer::finish(const std::string& reason, int gaveUpAt) {
    stickRelease();
    _finished = true;
    _report.summary.endReason = reason;
    _report.summary.gaveUpAt = gaveUpAt;
    engine::logInfo("autoplay: %s%s", reason.c_str(),
                    gaveUpAt ? (" at stage " + std::to_string(gaveUpAt)).c_str() : "");
}

void Autoplayer::beginAttempt(int stage) {
    const ProfileSnapshot s = GameView::read();
    StageAttempt a;
    a.stage = stage;
    a.attempt = ++_attempts[stage];
    a.heroLevel = s.level;
    a.fightPoint = s.fightPoint;
    a.recommendedFightPoint = stage == kTutorial ? 0 : GameView::recommendedFightPoint(stage);
    a.goldBefore = s.gold;
    _attempt = a;
    _attemptStart = _frame;
    _deadShown = false;
    _strengthenTried = false;
    _claimsOpened.clear();
    _partnersTried = false;
}

void Autoplayer::endAttempt(bool wonIt) {
    if (!_attempt) return;
    const ProfileSnapshot s = GameView::read();
    StageAttempt a = *_attempt;
    _attempt.reset();
    a.won = wonIt;
    a.battleSeconds = static_cast<double>(_frame - _attemptStart) * kFrameSeconds;
    a.goldAfter = s.gold;
    if (wonIt) {
        const bool raid = a.stage / 10000 > kChapters && a.stage != kTutorial;
        const std::map<int, int>* stars = &s.stars;
        if (raid) {
            auto it = s.raids.find(a.stage / 10000 - 5);
            if (it != s.raids.end()) stars = &it->second;
        }
        auto st = stars->find(a.stage);
        a.stars = st == stars->end() ? 0 : st->second;
        _lossesInRow[a.stage] = 0;
        ++_report.summary.stagesWon;
    } else {
        ++_lossesInRow[a.stage];
    }
    _report.add(a);
    engine::logInfo("autoplay: stage %d attempt %d %s (%d stars, %.0f s, level %d, fight point %d of %d)",
                    a.stage, a.attempt, wonIt ? "won" : "lost", a.stars, a.battleSeconds, a.heroLevel,
                    a.fightPoint, a.recommendedFightPoint);
    _report.summary.storyFinished = nextStage(s, false) == 0;
    int raidsDone = 0;
    for (int r = 1; r <= kRaids; ++r) {
        auto it = s.raids.find(r);
        bool all = it != s.raids.end();
        for (int st = 1; all && st <= kStages; ++st)
            all = won(it->second, storyKey(r + 5, st));
        raidsDone += all ? 1 : 0;
    }
    _report.summary.raidsFinished = raidsDone;
    if (wonIt && a.stage == _options.untilStage) return finish("until reached");
    if (!wonIt && _lossesInRow[a.stage] >= _policy.attemptsPerStage) return finish("gave up", a.stage);
    if (nextStage(s, _policy.playRaids) == 0 && s.stars.count(kTutorial)) return finish("campaign finished");
}

// Dialogues, pointers, the revive offer, the result's buttons: whatever a player taps through.
// The layer drawn on top takes the touch, so the candidates of the topmost layer come first;
// within a layer the policy's order holds (pointers, then the tap list, then the close buttons).
const SeenNode* Autoplayer::topmost(const SceneView& v, bool withClose) const {
    const auto& all = v.nodes();
    auto layerOf = [&](const SeenNode* n) {
        int i = static_cast<int>(n - all.data());
        while (i >= 0 && all[static_cast<size_t>(i)].depth > 2)
            i = all[static_cast<size_t>(i)].parent;
        return i;
    };
    const SeenNode* best = nullptr;
    int bestLayer = -1;
    auto offer = [&](const SeenNode* n) {
        if (!n) return;
        const int layer = layerOf(n);
        if (layer > bestLayer) {
            best = n;
            bestLayer = layer;
        }
    };
    for (const auto& prefix : _policy.pointerPrefixes)
        offer(v.findPrefix(prefix));
    for (const auto& name : _policy.alwaysTap)
        offer(v.findTappable(name));
    if (withClose)
        for (const auto& name : _policy.closeButtons)
            offer(v.findTappable(name));
    return best;
}

bool Autoplayer::overlays(const SceneView& v, bool withClose) {
    if (_frame < _nextTap) return false;
    if (const SeenNode* n = topmost(v, withClose)) {
        tap(*n);
        return true;
    }
    return false;
}

void Autoplayer::battle(const SceneView& v) {
    if (_resultSeen) {
        stickRelease();
        overlays(v);
        return;
    }
    // The stage is the one chosen in stage selection, or, when a tutorial pointer led into it
    // (the combat panel's pointer after the hero house), the one being played.
    if (!_attempt) {
        const int playing = GameView::currentStageKey();
        beginAttempt(_target ? _target : playing ? playing : kTutorial);
    }
    if (_frame - _attemptStart > kLongestBattleFrames) return finish("stuck", _attempt->stage);

    // The outcome, once the result shows it.
    if (v.find("upHeroBtn") || (v.find("mins") && v.find("second"))) {
        stickRelease();
        _resultSeen = true;
        endAttempt(!v.find("upHeroBtn"));
        return;
    }
    // Dying: the revive offer counts a death; taking it counts a revive.
    const bool offer = !v.ofType("ResurrectLayer").empty();
    if (offer && !_deadShown && _attempt) ++_attempt->deaths;
    _deadShown = offer;
    if (offer) {
        stickRelease();
        if (_frame < _nextTap) return;
        if (const SeenNode* take = v.findTappable("enter_btn");
            take && _attempt && _attempt->revives < _attempt->deaths) {
            ++_attempt->revives;
            tap(*take);
        } else if (const SeenNode* close = v.findTappable("Close_btn")) {
            tap(*close);
        }
        return;
    }
    if (overlays(v)) return;

    const SeenNode* attack = v.findTappable("attackBtn");
    std::vector<const SeenNode*> heroes = v.ofType("Player");
    if (heroes.empty()) {
        stickRelease();
        return;
    }
    const engine::Vec2 hero = heroes.front()->anchor;
    // A stick held for a while without the hero moving was put down while the battle was not
    // yet taking touches (its intro): lift the finger, the next frame puts it down again.
    if (_stickDown && (std::abs(hero.x - _heroAt.x) > 0.5f || std::abs(hero.y - _heroAt.y) > 0.5f))
        _stickMovedAt = _frame;
    _heroAt = hero;
    if (_stickDown && _frame - _stickMovedAt > 30) {
        stickRelease();
        _stickMovedAt = _frame;
    }
    const auto& all = v.nodes();

    // Health first.
    if (const SeenNode* hp = v.find("hpProgress");
        hp && hp->fill >= 0.f && hp->fill < _policy.drinkBelow && _frame >= _nextDrink) {
        if (const SeenNode* bottle = v.findTappable("Button_2")) {
            tap(*bottle);
            _nextDrink = _frame + _policy.drinkEvery;
        }
    }

    // The living enemies (not the traps, which stand in the scenery), and the tactics' move.
    BattleTactics::Fight fight;
    fight.hero = hero;
    fight.bossAbout = v.find("boss_hp_bar") != nullptr;
    const int heroIndex = static_cast<int>(heroes.front() - all.data());
    for (const auto& n : all)
        if (n.parent == heroIndex && n.type == "Armature") {
            fight.facingRight = !n.mirrored;
            fight.striking = n.animation.rfind("act", 0) == 0;
            break;
        }
    for (size_t i = 0; i < all.size(); ++i) {
        const SeenNode& n = all[i];
        if (n.type != "Monster") continue;
        if (n.parent >= 0 && all[static_cast<size_t>(n.parent)].type == "Background") continue;
        // Dead: its death animation plays, or its health bar ran out.
        bool alive =
            n.animation.find("death") == std::string::npos && n.animation.find("dead") == std::string::npos;
        for (size_t j = i + 1; j < all.size() && all[j].depth > n.depth; ++j)
            if (all[j].parent == static_cast<int>(i) && all[j].type == "LoadingBar")
                alive = alive && all[j].fill > 0.f;
        if (alive) fight.foes.push_back({n.anchor});
    }
    if (!fight.foes.empty()) {
        const BattleTactics::Move move = BattleTactics::decide(fight, _policy);
        if (move.stick.x != 0.f || move.stick.y != 0.f)
            stickTowards(move.stick);
        else
            stickRelease();
        if (!move.strike || !attack) return;
        // The XP attack at a boss or a crowd, a skill at a crowd, else the attack button.
        if (_frame >= _nextSkill && !fight.striking) {
            const SeenNode* b = nullptr;
            if (!_policy.xpButton.empty() && (fight.bossAbout || move.inReach >= _policy.xpCrowd))
                b = v.findTappable(_policy.xpButton);
            for (size_t k = 0; !b && k < _policy.skills.size(); ++k) {
                if (!fight.bossAbout && move.inReach < _policy.skillCrowd) break;
                const std::string& name = _policy.skills[(_skillTurn + k) % _policy.skills.size()];
                if ((b = v.findTappable(name))) _skillTurn = (_skillTurn + k + 1) % _policy.skills.size();
            }
            if (b) {
                _input.touchBegan(kTapTouchId, b->centre);
                _input.touchEnded(kTapTouchId, b->centre);
                _nextSkill = _frame + _policy.skillEvery;
                _nextAttack = _frame + _policy.attackEvery;
                return;
            }
        }
        if (_frame >= _nextAttack) {
            _input.touchBegan(kTapTouchId, attack->centre);
            _input.touchEnded(kTapTouchId, attack->centre);
            _nextAttack = _frame + _policy.attackEvery;
        }
        return;
    }
    // No enemy: what lies on the ground, then on to the next level.
    if (_policy.collectLoot) {
        const SeenNode* loot = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const SeenNode* n : v.ofType("LootItem")) {
            const float dx = n->anchor.x - hero.x, dy = n->anchor.y - hero.y;
            if (n->onScreen && dx * dx + dy * dy < best) {
                best = dx * dx + dy * dy;
                loot = n;
            }
        }
        if (loot) {
            const float dx = loot->anchor.x - hero.x, dy = loot->anchor.y - hero.y;
            stickTowards(engine::Vec2(std::abs(dx) > 10.f ? dx : 0.f, std::abs(dy) > 10.f ? dy : 0.f));
            return;
        }
    }
    // The way to the second field, once it opens.
    if (const SeenNode* portal = v.find("TransPoint")) {
        const float dx = portal->anchor.x - hero.x, dy = portal->anchor.y - 70.f - hero.y;
        stickTowards(engine::Vec2(dx, std::abs(dy) > 10.f ? dy : 0.f));
        return;
    }
    // On to the next level once its sign shows; until then wait mid-field for the next wave.
    const float dy = hero.y < 150.f ? 0.3f : (hero.y > 260.f ? -0.3f : 0.f);
    if (v.find("goItem") || hero.x < _policy.waitX - 20.f)
        stickTowards(engine::Vec2(1.f, dy));
    else if (hero.x > _policy.waitX + 20.f)
        stickTowards(engine::Vec2(-1.f, dy));
    else
        stickRelease();
}

void Autoplayer::startScreen(const SceneView& v) {
    if (_frame < _nextTap) return;
    const std::string slot = _options.slot == 2 ? "savebtn02" : "savebtn01";
    const std::string used = _options.slot == 2 ? "savespe02" : "savespe01";
    for (const std::string& name : {slot, used, std::string("startBtn")})
        if (const SeenNode* n = v.findTappable(name)) return tap(*n);
}

void Autoplayer::menu(const SceneView& v) {
    if (_frame < _nextTap) return;
    // An achievement row that can be claimed (a greyed-out row takes no touch), before the list
    // is closed.
    if (!_policy.achievementClaimPrefix.empty() && !v.ofType("Achievement").empty())
        for (const auto& n : v.nodes())
            if (n.onScreen && n.enabled && n.name.rfind(_policy.achievementClaimPrefix, 0) == 0 &&
                n.name.size() > _policy.achievementClaimPrefix.size())
                return tap(n);
    if (!v.ofType("OldHouse_Partner").empty()) return partnerHouse(v);
    // A pointer at the fight button waits until the hub's spending is done (it points where the
    // autoplayer goes last anyway); any other pointer or dialogue first.
    const SeenNode* next = topmost(v, true);
    if (next && next->name.rfind(_policy.battlePointer, 0) != 0) return tap(*next);
    // Tasks and achievements: each looked into once after a battle (the tap list claims a task).
    for (const auto& name : _policy.claimScreens)
        if (std::find(_claimsOpened.begin(), _claimsOpened.end(), name) == _claimsOpened.end())
            if (const SeenNode* b = v.findTappable(name)) {
                _claimsOpened.push_back(name);
                return tap(*b);
            }
    // Better gear in the backpack: to the hero house to wear it (a few visits between battles).
    if (_houseVisits < 3 && betterPiece(GameView::read()) >= 0)
        if (const SeenNode* h = v.findTappable("heroHouse")) {
            ++_houseVisits;
            _wearPlace = -1;
            return tap(*h);
        }
    // The partners: to the partner house once after each battle.
    if (_policy.raisePartners && !_partnersTried)
        if (const SeenNode* h = v.findTappable("partnerHouse")) {
            _partnersTried = true;
            _partnerIndex = 0;
            _partnerStep = 0;
            return tap(*h);
        }
    // Gold to spend on the worn weapon and armour: to the hero house once after each battle.
    if (!_strengthenTried && canStrengthen(GameView::read()))
        if (const SeenNode* h = v.findTappable("heroHouse")) {
            _strengthenTried = true;
            _strengthenDone.clear();
            _strengthenPlace = 0;
            _wearPlace = -1;
            return tap(*h);
        }
    if (next) return tap(*next);
    if (const SeenNode* b = v.findTappable("battle")) tap(*b);
}

void Autoplayer::stages(const SceneView& v) {
    if (overlays(v) || _frame < _nextTap) return;
    const int next = nextStage(GameView::read(), _policy.playRaids);
    if (next == 0) return;
    if (next / 10000 > kChapters) {
        if (const SeenNode* r = v.findTappable("specialstage_btn")) tap(*r);
        return;
    }
    if (_targetChosen && _target == next) {
        if (const SeenNode* go = v.findTappable("battle_btn")) {
            _targetChosen = false;
            return tap(*go);
        }
    }
    const std::string name = "stage" + std::to_string(next / 10000) + "_" + std::to_string(next / 100 % 100);
    if (const SeenNode* b = v.findTappable(name)) {
        _target = next;
        _targetChosen = true;
        return tap(*b);
    }
    if (const SeenNode* right = v.findTappable("right_btn")) return tap(*right);
    if (const SeenNode* left = v.findTappable("left_btn")) return tap(*left);
}

void Autoplayer::raids(const SceneView& v) {
    if (overlays(v) || _frame < _nextTap) return;
    const int next = nextStage(GameView::read(), _policy.playRaids);
    if (next / 10000 <= kChapters) {
        if (const SeenNode* back = v.findTappable("back_btn")) tap(*back);
        return;
    }
    _target = next;
    const std::string name =
        "raid" + std::to_string(next / 10000 - 5) + "_" + std::to_string(next / 100 % 100);
    if (const SeenNode* b = v.findTappable(name)) return tap(*b);
    if (const SeenNode* go = v.findTappable("battle_btn")) return tap(*go);
}

namespace {
// The topmost shown, touchable widget of that name (a panel's button over the screen's own).
const SeenNode* topTappable(const SceneView& v, const std::string& name) {
    const auto& all = v.nodes();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->name == name && it->onScreen && it->enabled) return &*it;
    return nullptr;
}
constexpr int kMaxPieceLevel = 12;
} // namespace

bool Autoplayer::canStrengthen(const ProfileSnapshot& s) const {
    if (s.gold <= 0) return false;
    for (int place : _policy.strengthenPlaces) {
        const int id = place - 1 < static_cast<int>(s.equips.size()) ? s.equips[place - 1] : 0;
        if (id != 0 && id % 100 < kMaxPieceLevel) return true;
    }
    return false;
}

// One worn piece raised through the house's widgets: the piece, the screen's strengthen button,
// then the panel's strengthen button once a level while the id goes up (an unchanged id means the
// gold ran short or the top level is reached), then the panel's close button.
bool Autoplayer::strengthen(const SceneView& v) {
    const ProfileSnapshot s = GameView::read();
    const int k = _strengthenPlace;
    const int id = k - 1 < static_cast<int>(s.equips.size()) ? s.equips[k - 1] : 0;
    auto done = [&] {
        _strengthenDone.push_back(k);
        _strengthenPlace = 0;
        if (const SeenNode* close = topTappable(v, "Close_btn")) tap(*close);
        return true;
    };
    switch (_strengthenStep) {
    case 0: // the piece is selected: open the panel
        if (const SeenNode* open = v.findTappable("btn_strong")) {
            _strengthenStep = 1;
            tap(*open);
            return true;
        }
        return done();
    default: // the panel is open: one more level, or stop
        if (_strengthenStep > 1 && id == _strengthenId) return done();
        if (id == 0 || id % 100 >= kMaxPieceLevel) return done();
        if (const SeenNode* up = topTappable(v, "btn_strong")) {
            _strengthenStep = 2;
            _strengthenId = id;
            tap(*up);
            return true;
        }
        return done();
    }
}

// The partner house: each partner's button in turn, then its unlock or level-up button while a
// tap still costs gold (an unchanged purse means it is short or the partner is at the hero's
// level), then the next partner; the house's own pointers first; closed at the end.
void Autoplayer::partnerHouse(const SceneView& v) {
    if (_frame < _nextTap) return;
    for (const auto& prefix : _policy.pointerPrefixes)
        if (v.findPrefix(prefix)) {
            overlays(v, false);
            return;
        }
    std::vector<const SeenNode*> partners;
    for (const auto& n : v.nodes())
        if (n.onScreen && n.enabled && n.name.size() > 6 && n.name.rfind("Button", 0) == 0 &&
            std::isdigit(static_cast<unsigned char>(n.name[6])))
            partners.push_back(&n);
    if (_partnerIndex >= partners.size()) {
        if (const SeenNode* close = topTappable(v, "Close_btn")) tap(*close);
        return;
    }
    const int gold = GameView::read().gold;
    auto nextPartner = [&] {
        ++_partnerIndex;
        _partnerStep = 0;
    };
    if (_partnerStep == 0) {
        _partnerStep = 1;
        return tap(*partners[_partnerIndex]);
    }
    if (_partnerStep == 2 && gold == _partnerGold) return nextPartner();
    const SeenNode* up = v.findTappable("unlock_btn");
    if (!up) up = v.findTappable("Lv_up_btn");
    if (!up) return nextPartner();
    _partnerStep = 2;
    _partnerGold = gold;
    tap(*up);
}

// The hero house: wear the best piece that beats the worn one (tap it, tap it again), then
// strengthen the worn pieces the policy names while the gold lasts, then leave.
void Autoplayer::house(const SceneView& v) {
    if (_frame < _nextTap) return;
    bool pointer = false;
    for (const auto& prefix : _policy.pointerPrefixes)
        pointer = pointer || v.findPrefix(prefix) != nullptr;
    if (!pointer && _strengthenPlace > 0 && strengthen(v)) return;
    if (overlays(v, false)) return; // its first-visit pointers first
    const int place = betterPiece(GameView::read());
    if (place >= 0) {
        if (const SeenNode* item = v.findTappable("bagItem_" + std::to_string(place))) {
            _wearPlace = _wearPlace == place ? -1 : place;
            return tap(*item);
        }
    }
    const ProfileSnapshot s = GameView::read();
    for (int k : _policy.strengthenPlaces) {
        if (std::find(_strengthenDone.begin(), _strengthenDone.end(), k) != _strengthenDone.end()) continue;
        const int id = k - 1 < static_cast<int>(s.equips.size()) ? s.equips[k - 1] : 0;
        if (id == 0 || id % 100 >= kMaxPieceLevel || s.gold <= 0) continue;
        if (const SeenNode* worn = v.findTappable("equipItem_" + std::to_string(k))) {
            _strengthenPlace = k;
            _strengthenStep = 0;
            return tap(*worn);
        }
        _strengthenDone.push_back(k);
    }
    if (const SeenNode* close = v.findTappable("close_btn")) tap(*close);
}

void Autoplayer::step() {
    if (_finished) return;
    ++_frame;
    const SceneView v = SceneView::look();
    const Screen screen = classify(v);
    if (screen != _lastScreen) {
        if (_lastScreen == Screen::Battle && screen != Screen::Loading) {
            // Left a battle without a result seen (a second field comes through the loading
            // screen and keeps the attempt).
            stickRelease();
            if (_attempt && screen != Screen::Battle) endAttempt(false);
        }
        if (screen != Screen::Battle) _resultSeen = false;
        _lastScreen = screen;
        _screenSince = _frame;
    }
    if (screen != Screen::Battle && _frame - _screenSince > _policy.stuckFrames)
        return finish("stuck", _target);
    switch (screen) {
    case Screen::Battle:
        return battle(v);
    case Screen::Start:
        return startScreen(v);
    case Screen::Menu:
        return menu(v);
    case Screen::Stages:
        return stages(v);
    case Screen::Raids:
        return raids(v);
    case Screen::HubLayer:
        return house(v);
    default:
        return;
    }
}
