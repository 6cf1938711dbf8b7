// The autoplayer in the hub: the menu's spending and claims, the hero house (wearing and
// strengthening), the partner house, and the stage and raid selection screens.
#include <algorithm>
#include <cctype>

#include "game/autoplay/Autoplayer.h"

namespace {
constexpr int kChapters = 5;
} // namespace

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
