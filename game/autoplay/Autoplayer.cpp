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
// A battle this long (ten minutes of game time) is given up through the pause menu, as a player
// who can neither win nor lose it would (a loss); still in it half a minute later, it is stuck.
constexpr long long kLongestBattleFrames = 60LL * 600;
constexpr long long kGivingUpFrames = 60LL * 30;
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

int Autoplayer::stageToPlay(const ProfileSnapshot& s, const AutoplayPolicy& policy,
                            const std::map<int, int>& lossesInRow, int replaysSinceLoss) {
    const int next = nextStage(s, policy.playRaids);
    auto losses = [&](int key) {
        auto it = lossesInRow.find(key);
        return it == lossesInRow.end() ? 0 : it->second;
    };
    const int wall = losses(next);
    if (next == 0 || policy.grindAfterLosses <= 0 || wall <= 0 || wall % policy.grindAfterLosses != 0 ||
        replaysSinceLoss >= policy.grindReplays)
        return next;
    auto enterable = [&](int raid) {
        return raid <= s.raidsOpen && (raid - 1 >= static_cast<int>(s.raidEntries.size()) ||
                                       s.raidEntries[static_cast<size_t>(raid - 1)] > 0);
    };
    auto raidStars = [&](int key) {
        auto it = s.raids.find(key / 10000 - 5);
        if (it == s.raids.end()) return 0;
        auto st = it->second.find(key);
        return st == it->second.end() ? 0 : st->second;
    };
    if (next / 10000 <= kChapters) {
        // A story wall: the raids are progress too, and their first ones are far weaker than the
        // story's walls. First the next stage of an open raid that can be entered today, unless
        // it was lost at its last try; then the strongest raid stage won with `grindStars` or more
        // that can be entered today; else one of those tomorrow, when the entries come back (the
        // clock moves on a day); the story stage before it last.
        if (policy.playRaids) {
            int tomorrow = 0;
            for (int r = 1; r <= kRaids && r <= s.raidsOpen; ++r)
                for (int st = 1; st <= kStages; ++st) {
                    const int key = storyKey(r + 5, st);
                    if (raidStars(key) > 0) continue;
                    if (losses(key) == 0) {
                        if (enterable(r)) return key;
                        if (tomorrow == 0) tomorrow = key;
                    }
                    break;
                }
            for (int r = std::min(kRaids, s.raidsOpen); r >= 1; --r)
                for (int st = kStages; st >= 1; --st)
                    if (const int key = storyKey(r + 5, st);
                        raidStars(key) >= std::max(1, policy.grindStars)) {
                        if (enterable(r)) return key;
                        if (tomorrow == 0) tomorrow = key;
                    }
            if (tomorrow != 0) return tomorrow;
        }
        // ... or else the story stage before it (the chapter before's last one at a chapter's first).
        const int chapter = next / 10000, stage = next / 100 % 100;
        const int before = stage > 1     ? storyKey(chapter, stage - 1)
                           : chapter > 1 ? storyKey(chapter - 1, kStages)
                                         : 0;
        return before != 0 && won(s.stars, before) ? before : next;
    }
    // A raid wall: the last stage before it in the campaign's order that can be entered today and
    // was won with `grindStars` or more (the raid's stage before, else an earlier raid's, else the
    // story's last): won well once, it is won again, and a raid pays more than any story stage.
    // With none such, the last one won at all.
    std::vector<int> order;
    for (int c = 1; c <= kChapters; ++c)
        for (int st = 1; st <= kStages; ++st)
            order.push_back(storyKey(c, st));
    for (int r = 1; r <= kRaids; ++r)
        for (int st = 1; st <= kStages; ++st)
            order.push_back(storyKey(r + 5, st));
    auto starsOf = [&](int key) {
        const std::map<int, int>* stars = &s.stars;
        if (key / 10000 > kChapters) {
            if (!enterable(key / 10000 - 5)) return 0;
            auto it = s.raids.find(key / 10000 - 5);
            if (it == s.raids.end()) return 0;
            stars = &it->second;
        }
        auto st = stars->find(key);
        return st == stars->end() ? 0 : st->second;
    };
    const auto wallAt = std::find(order.begin(), order.end(), next);
    for (const int least : {std::max(1, policy.grindStars), 1})
        for (auto at = wallAt; at != order.begin();) {
            const int key = *--at;
            if (starsOf(key) >= least) return key;
        }
    return next;
}

int Autoplayer::stageToPlay(const ProfileSnapshot& s) const {
    return stageToPlay(s, _policy, _lossesInRow, _replaysSinceLoss);
}

AutoplayReport Autoplayer::report() const {
    AutoplayReport r = _report;
    r.summary.playSeconds = static_cast<double>(_frame) * kFrameSeconds;
    r.summary.attempts = static_cast<int>(r.rows().size());
    r.summary.daysWaited = _daysWaited;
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

// A battle button pressed and let go at once (not logged: the battle presses many a second).
void Autoplayer::pressButton(const SeenNode& n) {
    _input.touchBegan(kTapTouchId, n.centre);
    _input.touchEnded(kTapTouchId, n.centre);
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
    a.heroFightPoint = s.heroFightPoint;
    a.recommendedFightPoint = stage == kTutorial ? 0 : GameView::recommendedFightPoint(stage);
    a.goldBefore = s.gold;
    _replaying = stage != kTutorial && stage != nextStage(s, _policy.playRaids);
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
    if (_replaying)
        ++_replaysSinceLoss;
    else if (!wonIt)
        _replaysSinceLoss = 0;
    _report.add(a);
    engine::logInfo(
        "autoplay: stage %d attempt %d %s (%d stars, %.0f s, level %d, fight point %d, own %d of %d)",
        a.stage, a.attempt, wonIt ? "won" : "lost", a.stars, a.battleSeconds, a.heroLevel, a.fightPoint,
        a.heroFightPoint, a.recommendedFightPoint);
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

bool Autoplayer::pointerShown(const SceneView& v) const {
    for (const auto& prefix : _policy.pointerPrefixes)
        if (v.findPrefix(prefix)) return true;
    return false;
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
    if (_frame - _attemptStart > kLongestBattleFrames) {
        stickRelease();
        if (_frame - _attemptStart > kLongestBattleFrames + kGivingUpFrames)
            return finish("stuck", _attempt->stage);
        if (_frame < _nextTap) return;
        if (const SeenNode* home = v.findTappable("back_town")) {
            tap(*home);
            _resultSeen = true;
            return endAttempt(false);
        }
        if (const SeenNode* pause = v.findTappable("pauseBtn")) return tap(*pause);
        return;
    }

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
        _nextDrink = _frame + _policy.drinkEvery;
        const SeenNode* bottle = v.findTappable("Button_2");
        if (bottle && GameView::read().healingBottles > 0) tap(*bottle);
    }

    // The living enemies (not the traps, which stand in the scenery), and the tactics' move.
    BattleTactics::Fight fight;
    fight.hero = hero;
    fight.bossAbout = v.find("boss_hp_bar") != nullptr;
    // In the tutorial the hero cannot be hurt and its pointers hold the stick at times: no
    // standing off there, it walks up and strikes.
    fight.unhurt = _attempt && _attempt->stage == kTutorial;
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
        // Once a second in the verbose log: where the fight stands.
        if (_frame % 60 == 0) {
            const SeenNode* hp = v.find("hpProgress");
            engine::log("autoplay: frame %lld hero %.0f,%.0f health %.0f%% foes %zu front %d in reach %d%s%s",
                        _frame, static_cast<double>(hero.x), static_cast<double>(hero.y),
                        hp ? static_cast<double>(hp->fill) : -1.0, fight.foes.size(), move.front,
                        move.inReach, move.backingOff ? " backing off" : "", fight.bossAbout ? " boss" : "");
        }
        if (move.stick.x != 0.f || move.stick.y != 0.f)
            stickTowards(move.stick);
        else
            stickRelease();
        // Cornered with a foe touching: the dash carries the hero through to open ground.
        if (move.cornered && !fight.striking && _frame >= _nextSkill)
            if (const SeenNode* dash = v.findTappable(_policy.sprintSkill)) {
                pressButton(*dash);
                _nextSkill = _frame + _policy.skillEvery;
                return;
            }
        if (!move.strike || !attack) return;
        // The XP attack at a boss or a crowd, a skill at a crowd, else the attack button.
        if (_frame >= _nextSkill && (!fight.striking || fight.unhurt)) {
            const SeenNode* b = nullptr;
            if (!_policy.xpButton.empty() &&
                (fight.bossAbout || fight.unhurt || move.inReach >= _policy.xpCrowd))
                b = v.findTappable(_policy.xpButton);
            for (size_t k = 0; !b && k < _policy.skills.size(); ++k) {
                if (!fight.bossAbout && !fight.unhurt && move.inReach < _policy.skillCrowd) break;
                const std::string& name = _policy.skills[(_skillTurn + k) % _policy.skills.size()];
                if (name == _policy.sprintSkill && !move.sprintFits) continue;
                if ((b = v.findTappable(name))) _skillTurn = (_skillTurn + k + 1) % _policy.skills.size();
            }
            if (b) {
                pressButton(*b);
                _nextSkill = _frame + _policy.skillEvery;
                _nextAttack = _frame + _policy.attackEvery;
                return;
            }
        }
        if (_frame >= _nextAttack) {
            pressButton(*attack);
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
    if (v.find("goItem") || hero.x < _policy.waitX - 20.f || fight.unhurt)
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

void Autoplayer::step() {
    if (_finished) return;
    ++_frame;
    _view.refresh();
    const SceneView& v = _view;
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
