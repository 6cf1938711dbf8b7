#pragma once
// The formation's partners in a battle: built from the profile's formation at their saved levels
// (a second field gives them the health they left the first with), placed at their formation
// places off the left edge, with the first five portraits on the HUD; partner 51's passive
// strengthens the side; a revived partner takes its formation place again. Used by the battle
// scene, which keeps the fighting partners in its list.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/ui/Widget.h"

namespace engine {
class Node;
}
class BattleHud;
class Partner;
class Player;

class PartnerSquad {
public:
    // The partners that fight (health above 0), added to field; every formation partner up to
    // five gets its portrait under ui's "partnerUI", touched through onPortrait. Records the most
    // partners ever taken into a battle.
    static std::vector<engine::RefPtr<Partner>> build(engine::Node* field, BattleHud& hud, engine::Node* ui,
                                                      bool firstField,
                                                      const engine::ui::Widget::TouchCallback& onPortrait);
    // Partner 51 in the squad: the hero's and every partner's defence grow by its strength.
    static void strengthen(Player* hero, const std::vector<engine::RefPtr<Partner>>& partners);
    // A partner fell: it leaves the fighting list (nothing when it is not in it).
    static void remove(std::vector<engine::RefPtr<Partner>>& partners, Partner* fallen);
    // Every partner walks to its formation place beside the hero.
    static void walkToFormation(const Player& hero, const std::vector<engine::RefPtr<Partner>>& partners);
    // A revived partner's formation offset, from its place in the formation.
    static void placeRevived(Partner& partner);
    // The partner partnerId revived beside the hero (its portrait under ui's "partnerUI" coloured
    // again), tagged as a partner for the contacts and at its place; null when it is not in the
    // formation.
    [[nodiscard]] static Partner* revive(engine::Node* field, engine::Node* ui,
                                         const engine::Vec2& heroPosition, int partnerId);
    // Formation place i (0 to 8, three by three) as an offset from the hero.
    [[nodiscard]] static engine::Vec2 placeOffset(size_t i);
};
