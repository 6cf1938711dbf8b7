// The autoplayer in the hub: the menu's spending and claims, the hero house (wearing and
// strengthening), the partner house, and the stage and raid selection screens.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>

#include "engine/core/Log.h"

#include "game/autoplay/Autoplayer.h"

namespace {
constexpr int kChapters = 5;
} // namespace

namespace {
// How good a piece is, read from its id (tier, kind, quality, strengthening level: 5 digits).
// A 9xxxx piece (the tutorial's armour) has a leading 9 but the statistics of a first-tier piece
// of the second quality: it ranks between the first tier and the second, not above the fifth.
int pieceValue(int id) {
    const int tier = id / 10000;
    return (tier == 9 ? 1500 : tier * 1000) + (id / 100 % 10) * 100 + id % 100;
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

std::vector<int> Autoplayer::piecesToSell(const ProfileSnapshot& s, int sparesKept) {
    const int wear = betterPiece(s);
    // Per kind, the worse pieces by value, best first.
    std::map<int, std::vector<std::pair<int, int>>> worse; // kind -> (value, place)
    int place = 0;
    for (int id : s.backpack) {
        if (id == 0) continue;
        const int kind = pieceKind(id);
        const bool equipment = id >= 10000 && id <= 99999 && kind >= 1 && kind <= 4;
        const int worn = equipment && kind - 1 < static_cast<int>(s.equips.size()) ? s.equips[kind - 1] : 0;
        if (equipment && worn != 0 && place != wear && pieceValue(id) <= pieceValue(worn))
            worse[kind].emplace_back(pieceValue(id), place);
        ++place;
    }
    std::vector<int> out;
    for (auto& [kind, pieces] : worse) {
        std::stable_sort(pieces.begin(), pieces.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (size_t i = static_cast<size_t>(std::max(0, sparesKept)); i < pieces.size(); ++i)
            out.push_back(pieces[i].second);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::pair<int, int> Autoplayer::nextPlacing(const ProfileSnapshot& s) {
    const int filled = static_cast<int>(
        std::count_if(s.formation.begin(), s.formation.end(), [](int id) { return id != 0; }));
    if (filled >= s.formationCapacity) return {0, 0};
    int best = 0, bestLevel = 0;
    for (const auto& [id, level] : s.partners)
        if (level > bestLevel && std::find(s.formation.begin(), s.formation.end(), id) == s.formation.end()) {
            best = id;
            bestLevel = level;
        }
    if (best == 0) return {0, 0};
    for (size_t i = 0; i < s.formation.size(); ++i)
        if (s.formation[i] == 0) return {best, static_cast<int>(i) + 1};
    return {0, 0};
}

bool Autoplayer::savingForAssists(const ProfileSnapshot& s, const AutoplayPolicy& policy) {
    if (policy.saveForAssistsFromLevel <= 0 || s.level < policy.saveForAssistsFromLevel) return false;
    for (int item : policy.assists)
        if (std::find(s.storeBought.begin(), s.storeBought.end(), item) == s.storeBought.end()) return true;
    return false;
}

int Autoplayer::assistToBuy(const ProfileSnapshot& s, const std::vector<StoreGood>& goods,
                            const AutoplayPolicy& policy) {
    for (int item : policy.assists) {
        auto good =
            std::find_if(goods.begin(), goods.end(), [item](const StoreGood& g) { return g.itemId == item; });
        if (good == goods.end()) continue;
        const bool bought =
            good->once && std::find(s.storeBought.begin(), s.storeBought.end(), item) != s.storeBought.end();
        const int reserve = savingForAssists(s, policy) ? 0 : policy.goldReserve;
        if (!bought && s.gold - good->price >= reserve) return item;
    }
    return 0;
}

void Autoplayer::newHubRound() {
    _hubRound = _report.rows().size();
    _houseVisits = 0;
    _sellStep = 0;
    _sellStopped = false;
    _formationTried = false;
    _storeTried = false;
}

void Autoplayer::startDrag(const engine::Vec2& from, const engine::Vec2& to, bool sidewaysFirst) {
    _dragFrom = from;
    _dragTo = to;
    _dragStep = 0;
    _dragSideways = sidewaysFirst;
}

// Down on the first frame, then along the way in even steps (the first one sideways when asked,
// so a list takes it for a drag of its entry and not for a scroll), up on the last.
bool Autoplayer::dragStep() {
    constexpr int kSteps = 10;
    if (_dragStep < 0) return false;
    const int k = _dragStep++;
    auto at = [&](float t) {
        return engine::Vec2(_dragFrom.x + (_dragTo.x - _dragFrom.x) * t,
                            _dragFrom.y + (_dragTo.y - _dragFrom.y) * t);
    };
    if (k == 0) {
        engine::log("autoplay: frame %lld drags from %.0f,%.0f to %.0f,%.0f", _frame,
                    static_cast<double>(_dragFrom.x), static_cast<double>(_dragFrom.y),
                    static_cast<double>(_dragTo.x), static_cast<double>(_dragTo.y));
        _input.touchBegan(kTapTouchId, _dragFrom);
    } else if (k == 1 && _dragSideways) {
        const float side = _dragTo.x >= _dragFrom.x ? 24.f : -24.f;
        _input.touchMoved(kTapTouchId, engine::Vec2(_dragFrom.x + side, _dragFrom.y));
    } else if (k < kSteps) {
        _input.touchMoved(kTapTouchId, at(static_cast<float>(k) / kSteps));
    } else {
        _input.touchMoved(kTapTouchId, _dragTo);
        _input.touchEnded(kTapTouchId, _dragTo);
        _dragStep = -1;
        _nextTap = _frame + _policy.tapEvery;
    }
    return true;
}

void Autoplayer::menu(const SceneView& v) {
    _toMenu = false;
    if (dragStep()) return;
    if (_hubRound != _report.rows().size()) newHubRound();
    if (_frame < _nextTap) return;
    // An achievement row that can be claimed (a greyed-out row takes no touch), before the list
    // is closed.
    if (!_policy.achievementClaimPrefix.empty() && !v.ofType("Achievement").empty())
        for (const auto& n : v.nodes())
            if (n.onScreen && n.enabled && n.name.rfind(_policy.achievementClaimPrefix, 0) == 0 &&
                n.name.size() > _policy.achievementClaimPrefix.size())
                return tap(n);
    if (!v.ofType("OldHouse_Partner").empty()) return partnerHouse(v);
    if (!v.ofType("Formation").empty()) return formation(v);
    if (!v.ofType("Store").empty()) return store(v);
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
    // The day's gifts, whenever offered.
    for (const auto& name : _policy.giftButtons)
        if (const SeenNode* b = v.findTappable(name)) return tap(*b);
    const ProfileSnapshot s = GameView::read();
    // An assist the gold buys with the reserve left: to the store once after each battle,
    // before the gold goes into strengthening (the hero house strengthens on every visit) and
    // partners.
    if (!_storeTried && assistToBuy(s, GameView::storeGoods(), _policy) != 0)
        if (const SeenNode* b = v.findTappable("shop")) {
            _storeTried = true;
            _buying = 0;
            return tap(*b);
        }
    // Better gear in the backpack, or pieces to sell: to the hero house (a few visits between
    // battles).
    const bool toSell =
        _policy.sellWorsePieces && !_sellStopped && !piecesToSell(s, _policy.sparesKept).empty();
    if (_houseVisits < 3 && (betterPiece(s) >= 0 || toSell))
        if (const SeenNode* h = v.findTappable("heroHouse")) {
            ++_houseVisits;
            _wearPlace = -1;
            return tap(*h);
        }
    // The partners: to the partner house once after each battle (not while saving for an assist).
    if (_policy.raisePartners && !_partnersTried && !savingForAssists(s, _policy))
        if (const SeenNode* h = v.findTappable("partnerHouse")) {
            _partnersTried = true;
            _partnerIndex = 0;
            _partnerStep = 0;
            return tap(*h);
        }
    // Unlocked partners with a free place: to the formation once after each battle.
    if (_policy.fillFormation && !_formationTried && nextPlacing(s).first != 0)
        if (const SeenNode* b = v.findTappable("setFighting")) {
            _formationTried = true;
            _formationDragged = false;
            _formationScrolls = 0;
            return tap(*b);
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
    if (_toMenu) {
        if (const SeenNode* back = v.findTappable("back_btn")) tap(*back);
        return;
    }
    const int next = stageToPlay(GameView::read());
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

// Raid selection: the raid of the next stage opened by its button (its panel selects the next
// stage of that raid itself), the stage touched to be sure, then the panel's battle button; the
// combat panel's fight button is on the tap list. A raid with no entries left today cannot be
// entered (a player waits for the next day): the run ends there.
void Autoplayer::raids(const SceneView& v) {
    if (overlays(v) || _frame < _nextTap) return;
    const ProfileSnapshot s = GameView::read();
    const int next = stageToPlay(s);
    if (_toMenu || next / 10000 <= kChapters) {
        if (const SeenNode* back = v.findTappable("Button_2")) tap(*back);
        return;
    }
    const int raid = next / 10000 - 5, stage = next / 100 % 100;
    const SeenNode* panel = v.find("Panel_" + std::to_string(raid - 1));
    if (!panel) {
        // Another raid's panel is open: back out of it first.
        for (int r = 1; r <= 3; ++r)
            if (r != raid && v.find("Panel_" + std::to_string(r - 1)))
                if (const SeenNode* back = v.findTappable("back_btn")) return tap(*back);
        if (raid - 1 < static_cast<int>(s.raidEntries.size()) && s.raidEntries[raid - 1] <= 0)
            return raidsOutOfEntries(next);
        if (const SeenNode* open = v.findTappable("col_spec_in" + std::to_string(raid - 1)))
            return tap(*open);
        return;
    }
    const auto& all = v.nodes();
    const int panelIndex = static_cast<int>(panel - all.data());
    auto inPanel = [&](const SeenNode& n) {
        for (int i = n.parent; i >= 0; i = all[static_cast<size_t>(i)].parent)
            if (i == panelIndex) return true;
        return false;
    };
    if (!_targetChosen || _target != next) {
        for (const auto& n : all)
            if (n.name == "special_stage" + std::to_string(stage) && n.onScreen && n.enabled && inPanel(n)) {
                _target = next;
                _targetChosen = true;
                return tap(n);
            }
        return;
    }
    for (const auto& n : all)
        if (n.name == "battle_btn" && n.onScreen && n.enabled && inPanel(n)) {
            _targetChosen = false;
            return tap(n);
        }
}

// A player comes back the next day: the clock moves on and the way back to the menu is taken,
// whose first showing on a new day gives the raids their three entries again.
void Autoplayer::raidsOutOfEntries(int stage) {
    if (_daysWaited >= _policy.raidDays || !_input.waitUntilTomorrow())
        return finish("no raid entries left today", stage);
    ++_daysWaited;
    _toMenu = true;
    engine::logInfo("autoplay: no entries left for raid stage %d; day %d", stage, _daysWaited + 1);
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
constexpr int kFirstSkillPlace = 11; // strengthen places 11 to 14 are skills 1 to 4
constexpr int kMaxSkillLevel = 10;
} // namespace

// What a strengthen place's taps change (the worn id, or the skill's level; 0 for nothing there)
// and whether it can go one level further now (below the top, and a skill below the hero's share).
int Autoplayer::strengthValue(const ProfileSnapshot& s, int place) const {
    if (place >= kFirstSkillPlace) {
        const size_t i = static_cast<size_t>(place - kFirstSkillPlace);
        return i < s.skillLevels.size() && s.skillLevels[i] >= 0 ? s.skillLevels[i] + 1 : 0;
    }
    return place - 1 < static_cast<int>(s.equips.size()) ? s.equips[place - 1] : 0;
}

bool Autoplayer::canRaise(const ProfileSnapshot& s, int place) const {
    const int value = strengthValue(s, place);
    if (value == 0 || s.gold <= 0) return false;
    if (place < kFirstSkillPlace) return value % 100 < kMaxPieceLevel && !savingForAssists(s, _policy);
    const int level = value - 1;
    const int share =
        _policy.heroLevelsPerSkillLevel > 0 ? s.level / _policy.heroLevelsPerSkillLevel : kMaxSkillLevel;
    return level < kMaxSkillLevel && level < share;
}

bool Autoplayer::canStrengthen(const ProfileSnapshot& s) const {
    for (int place : _policy.strengthenPlaces)
        if (canRaise(s, place)) return true;
    return false;
}

// One worn piece raised through the house's widgets: the piece, the screen's strengthen button,
// then the panel's strengthen button once a level while the id goes up (an unchanged id means the
// gold ran short or the top level is reached), then the panel's close button.
bool Autoplayer::strengthen(const SceneView& v) {
    const ProfileSnapshot s = GameView::read();
    const int k = _strengthenPlace;
    const int id = strengthValue(s, k);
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
        if (!canRaise(s, k)) return done();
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
    if (pointerShown(v)) {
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
    // What the next tap costs (the price the house shows); a partner the gold does not reach,
    // or at the hero's level, is not selected at all.
    auto affordable = [&](const SeenNode* b) {
        const int cost = GameView::partnerCost(std::atoi(b->name.c_str() + 6));
        return cost > 0 && cost <= gold;
    };
    if (_partnerStep == 0) {
        while (_partnerIndex < partners.size() && !affordable(partners[_partnerIndex]))
            ++_partnerIndex;
        if (_partnerIndex >= partners.size()) return;
        _partnerStep = 1;
        return tap(*partners[_partnerIndex]);
    }
    if (_partnerStep == 2 && gold == _partnerGold) return nextPartner();
    if (!affordable(partners[_partnerIndex])) return nextPartner();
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
    const bool pointer = pointerShown(v);
    if (!pointer && _strengthenPlace > 0 && strengthen(v)) return;
    if (!pointer && _sellStep > 0 && sell(v)) return;
    if (overlays(v, false)) return; // its first-visit pointers first
    const int place = betterPiece(GameView::read());
    if (place >= 0) {
        if (const SeenNode* item = v.findTappable("bagItem_" + std::to_string(place))) {
            _wearPlace = _wearPlace == place ? -1 : place;
            return tap(*item);
        }
    }
    if (sell(v)) return;
    const ProfileSnapshot s = GameView::read();
    for (int k : _policy.strengthenPlaces) {
        if (std::find(_strengthenDone.begin(), _strengthenDone.end(), k) != _strengthenDone.end()) continue;
        if (!canRaise(s, k)) continue;
        const std::string widget = k >= kFirstSkillPlace ? "skill_" + std::to_string(k - kFirstSkillPlace)
                                                         : "equipItem_" + std::to_string(k);
        if (const SeenNode* worn = v.findTappable(widget)) {
            _strengthenPlace = k;
            _strengthenStep = 0;
            return tap(*worn);
        }
        _strengthenDone.push_back(k);
    }
    if (const SeenNode* close = v.findTappable("close_btn")) tap(*close);
}

namespace {
int piecesIn(const ProfileSnapshot& s) {
    return static_cast<int>(
        std::count_if(s.backpack.begin(), s.backpack.end(), [](int id) { return id != 0; }));
}
// Whether node n lies inside a node named `ancestor`.
bool inside(const SceneView& v, const SeenNode& n, const std::string& ancestor) {
    const auto& all = v.nodes();
    for (int i = n.parent; i >= 0; i = all[static_cast<size_t>(i)].parent)
        if (all[static_cast<size_t>(i)].name == ancestor) return true;
    return false;
}
} // namespace

// Selling in the hero house, one piece at a time: the piece (a first touch selects it), the
// house's sale button (it sells at once, or for a quality 4 piece opens the confirmation, whose
// sell button sells). A step after which the backpack holds as many pieces as before ends the
// selling for this round. True while it acts.
bool Autoplayer::sell(const SceneView& v) {
    if (!_policy.sellWorsePieces || _sellStopped) return false;
    const ProfileSnapshot s = GameView::read();
    const int count = piecesIn(s);
    auto stop = [&] {
        _sellStep = 0;
        _sellStopped = true;
        engine::log("autoplay: frame %lld stops selling", _frame);
        return false;
    };
    switch (_sellStep) {
    case 1: // selected: the sale button
        if (const SeenNode* b = v.findTappable("btn_sale")) {
            _sellStep = 2;
            tap(*b);
            return true;
        }
        return stop();
    case 2: // sold at once, or asked to confirm
        if (count < _sellCount) break;
        if (const SeenNode* confirm = topTappable(v, "sell_btn")) {
            _sellStep = 3;
            tap(*confirm);
            return true;
        }
        return stop();
    case 3:
        if (count < _sellCount) break;
        return stop();
    default:
        break;
    }
    _sellStep = 0;
    const std::vector<int> places = piecesToSell(s, _policy.sparesKept);
    if (places.empty()) return false;
    const SeenNode* item = v.findTappable("bagItem_" + std::to_string(places.front()));
    if (!item) return stop(); // on a page not shown
    _sellCount = count;
    _sellStep = 1;
    _wearPlace = -1;
    tap(*item);
    return true;
}

// The formation: the tutorial's pointers first; then each partner that waits is dragged from the
// list onto the first free place, as a player does; closed when nobody waits, the places are
// full, or a drag changed nothing.
void Autoplayer::formation(const SceneView& v) {
    if (pointerShown(v)) {
        overlays(v, false);
        return;
    }
    const ProfileSnapshot s = GameView::read();
    auto close = [&] {
        if (const SeenNode* c = topTappable(v, "Close_btn")) tap(*c);
    };
    if (_formationDragged && s.formation == _formationBefore) return close();
    const auto [id, place] = nextPlacing(s);
    if (id == 0) return close();
    const SeenNode* entry = nullptr;
    const SeenNode* spot = nullptr;
    const SeenNode* list = v.find("ScrollView_2");
    for (const auto& n : v.nodes()) {
        if (!n.enabled) continue;
        if (!entry && n.type == "Button" && n.name == std::to_string(id) && inside(v, n, "ScrollView_2"))
            entry = &n;
        if (!spot && n.onScreen && n.name == "hand_icon" + std::to_string(place) &&
            !inside(v, n, "ScrollView_2"))
            spot = &n;
    }
    if (!entry || !spot || !list) return close();
    // An entry outside the list's window: the list is dragged up or down to show it (a few tries).
    const engine::Rect& shown = list->box;
    constexpr float kMargin = 30.f;
    if (entry->centre.y < shown.getMinY() + kMargin || entry->centre.y > shown.getMaxY() - kMargin) {
        if (++_formationScrolls > 6) return close();
        const float reach = shown.size.height * 0.5f;
        const float dy = std::clamp(shown.getMidY() - entry->centre.y, -reach, reach);
        const engine::Vec2 from(shown.getMidX(), shown.getMidY() - dy * 0.5f);
        startDrag(from, engine::Vec2(from.x, from.y + dy), false);
        dragStep();
        return;
    }
    _formationBefore = s.formation;
    _formationDragged = true;
    startDrag(entry->centre, spot->centre, true);
    dragStep();
}

// The store: the policy's next assist bought through its slot's buy button (its tab selected
// first); closed when none is left to buy or a touch bought nothing.
void Autoplayer::store(const SceneView& v) {
    if (pointerShown(v)) {
        overlays(v, false);
        return;
    }
    const ProfileSnapshot s = GameView::read();
    const std::vector<StoreGood> goods = GameView::storeGoods();
    auto close = [&] {
        if (const SeenNode* c = topTappable(v, "close_btn")) tap(*c);
    };
    const int item = assistToBuy(s, goods, _policy);
    if (item == 0 || (item == _buying && s.gold == _buyGold)) return close();
    const StoreGood& good =
        *std::find_if(goods.begin(), goods.end(), [item](const StoreGood& g) { return g.itemId == item; });
    static const char* const kTabs[] = {"btn_gold", "btn_strengthen", "btn_hot"};
    const std::string pageView = "PageView_" + std::to_string(good.tab);
    if (!v.find(pageView)) {
        if (const SeenNode* t = good.tab < 3 ? v.findTappable(kTabs[good.tab]) : nullptr) return tap(*t);
        return close();
    }
    const std::string page = "Panel_" + std::to_string(good.index / 4);
    const std::string slot = "item_" + std::to_string(good.index % 4);
    for (const auto& n : v.nodes())
        if (n.name == "btn_buy" && n.onScreen && n.enabled && inside(v, n, slot) && inside(v, n, page) &&
            inside(v, n, pageView)) {
            _buying = item;
            _buyGold = s.gold;
            return tap(n);
        }
    close();
}
