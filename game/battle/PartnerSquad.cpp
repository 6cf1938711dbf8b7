/*
 * Turns the saved formation into the partners of one battle. build creates them, puts the living
 * ones on the field and returns these as the list that strengthen, remove and walkToFormation work
 * on. placeRevived and revive go back to the saved formation instead. Nothing is stored here
 * between calls, so the caller's list and the offset kept in each partner carry the state.
 */
#include "game/battle/PartnerSquad.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/battle/BattleHud.h"
#include "game/battle/ResurrectLayer.h"
#include "game/partners/PartnerData.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/partners/ProfileFormation.h"
#include "game/profile/PlayerInfoMgr.h"

using engine::Vec2;

namespace {
// Unit steps of a three by three grid, the row with y 1 first: place 0 is {-1, 1}, place 4 the
// centre and place 8 {1, -1}.
const Vec2 kPlaceOffsets[9] = {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {0, 0}, {1, 0}, {-1, -1}, {0, -1}, {1, -1}};
} // namespace

// The remainder keeps every index inside the table: 10 wraps to place 1, which gives (0, 70).
Vec2 PartnerSquad::placeOffset(size_t i) {
    return kPlaceOffsets[i % 9] * 70.f;
}

std::vector<engine::RefPtr<Partner>>
PartnerSquad::build(engine::Node* field, BattleHud& hud, engine::Node* ui, bool firstField,
                    const engine::ui::Widget::TouchCallback& onPortrait) {
    auto* partnerInfo = PartnerInfoManager::getInstance();
    const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
    // Only partners that exist, are unlocked and fit the capacity fight; the rest is logged.
    auto formation = ProfileFormation::read("BattleScene").places;
    engine::Node* partnerUI = ui ? engine::ui::UIHelper::seekNodeByName(ui, "partnerUI") : nullptr;
    std::vector<engine::RefPtr<Partner>> fighting;
    int n = 0;
    for (size_t i = 0; i < formation.size(); ++i) {
        const int id = formation[i];
        // An empty place is skipped while i still moves on, so the partners behind it keep their
        // own grid places.
        if (id <= 0) continue;
        Partner* partner = Partner::create(id, partnerInfo->getPartnerLv(id));
        if (!partner) continue;
        const Vec2 place = kPlaceOffsets[i % 9];
        partner->setFormationOffset(place * 70.f);
        // Only the height differs at the start: with a visible area from 0 to 640, the row with y
        // 1 starts at 320 and the middle row at 0.
        partner->setPosition(Vec2(-100.f, visible.getMinY() + place.y * visible.size.height * 0.5f));
        // Must come before the health test: a partner that ended the first field at 0 then stays
        // out of both the field and the list.
        if (!firstField) partner->setHealth(partnerInfo->getPartnerHp(id));
        if (partner->getHealth() > 0) {
            field->addChild(partner, 10);
            fighting.emplace_back(partner);
        }
        // n rises only here, so it counts portraits, fallen partners included, and stops at 5. The
        // record below is taken from the same number.
        if (n < 5) hud.addPortrait(partnerUI, ++n, *partner, onPortrait);
    }
    hud.hidePortraitsAfter(partnerUI, n);

    // The most partners ever taken into a battle.
    auto* store = engine::UserDefault::getInstance();
    const std::string key = PlayerInfoMgr::getInstance()->getSaveFileStr("addPartnerBigestNum");
    int best = store->getIntegerForKey(key.c_str(), 0);
    if (best >= 0 && best < n) store->setIntegerForKey(key.c_str(), n);
    return fighting;
}

void PartnerSquad::strengthen(Player* hero, const std::vector<engine::RefPtr<Partner>>& partners) {
    const bool has51 =
        std::any_of(partners.begin(), partners.end(), [](const auto& p) { return p->getPartnerID() == 51; });
    if (!has51) return;
    // atoi gives 0 for text that does not start with a number, and the bonus then changes nothing.
    const int bonus = std::atoi(PartnerData::getInstance()->getPartnerInfo(51)["Strength2"].c_str());
    if (hero) hero->setDefenceValue(hero->getDefenceValue() + bonus);
    // The bonus is added to the present value, partner 51's own included, so a second call would
    // add it again.
    for (auto& p : partners)
        p->setDefenceValue(p->getDefenceValue() + bonus);
}

void PartnerSquad::placeRevived(Partner& partner) {
    const auto formation = PlayerInfoMgr::getInstance()->getPartnerFormation();
    for (size_t i = 0; i < formation.size() && i < 9; ++i)
        if (formation[i] == partner.getPartnerID()) partner.setFormationOffset(kPlaceOffsets[i] * 70.f);
}

void PartnerSquad::remove(std::vector<engine::RefPtr<Partner>>& partners, Partner* fallen) {
    // The index is logged before erase makes the iterator invalid. Erasing gives up the list's
    // reference to the partner.
    auto it = std::find(partners.begin(), partners.end(), fallen);
    if (it == partners.end()) return;
    engine::log("onPartnerDead:%zd", static_cast<ptrdiff_t>(it - partners.begin()));
    partners.erase(it);
}

// The target is worked out once from the hero's present position: a hero at (400, 200) sends place
// 3 to (330, 200).
void PartnerSquad::walkToFormation(const Player& hero, const std::vector<engine::RefPtr<Partner>>& partners) {
    for (auto& p : partners)
        p->walkTo(hero.getPosition() + p->getFormationOffset());
}

Partner* PartnerSquad::revive(engine::Node* field, engine::Node* ui, const engine::Vec2& heroPosition,
                              int partnerId) {
    engine::Node* partnerUI = ui ? engine::ui::UIHelper::seekNodeByNameOrNull(ui, "partnerUI") : nullptr;
    Partner* partner = ResurrectLayer::revivePartner(field, heroPosition, partnerId, partnerUI);
    if (!partner) return nullptr;
    partner->setTag(1);
    placeRevived(*partner);
    return partner;
}
