/*
 * Turns contacts of the physics world into the fighters' lists of attackers. A contact's two
 * shapes lead through their bodies to nodes; a begin first tries the hero's way out and the drops,
 * and what remains goes to touch(), which a parting also calls with the opposite flag. Nothing is
 * stored here: the state lives in the fighters.
 */
#include "game/battle/FighterContacts.h"

#include <utility>

#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsContactListener.h"
#include "engine/physics/PhysicsShape.h"
#include "game/actors/AvatarBase.h"
#include "game/actors/Player.h"
#include "game/battle/LootField.h"
#include "game/battle/LootItem.h"

// Ordered by avatar type, a pair needs one test whichever way it arrives: (monster, hero) becomes
// (hero, monster). With the hero, the list changes on his side and the monster just gets its
// can-attack flag; a partner and a monster list each other.
void FighterContacts::touch(engine::Node* a, engine::Node* b, bool touching) {
    auto* fa = dynamic_cast<AvatarBase*>(a);
    auto* fb = dynamic_cast<AvatarBase*>(b);
    if (!fa || !fb) return;
    if (fa->getAvatarType() > fb->getAvatarType()) std::swap(fa, fb);
    const int ka = fa->getAvatarType(), kb = fb->getAvatarType();
    // The higher type is below monster, so neither of the two is an enemy.
    if (kb < AvatarBase::AVATAR_MONSTER) return;
    if (ka == AvatarBase::AVATAR_PLAYER) {
        fb->setIsCanAttack(touching);
        if (touching)
            fa->addAttacker(fb);
        else
            fa->removeAttacker(fb);
    } else if (ka == AvatarBase::AVATAR_PARTNER) {
        if (touching) {
            fa->addAttacker(fb);
            fb->addAttacker(fa);
        } else {
            fa->removeAttacker(fb);
            fb->removeAttacker(fa);
        }
    }
}

bool FighterContacts::begin(engine::PhysicsContact& contact, Player* hero, engine::Node* transPoint) {
    engine::Node* a = contact.getShapeA()->getBody()->getNode();
    engine::Node* b = contact.getShapeB()->getBody()->getNode();
    if (!a || !b) return false;
    if (a->getTag() > b->getTag()) std::swap(a, b); // the lower tag first: -1, 0, 1, 2, 3
    const int ta = a->getTag(), tb = b->getTag();
    auto* heroA = dynamic_cast<Player*>(a);
    auto* heroB = dynamic_cast<Player*>(b);
    if (ta == -1 && heroB && b == hero && a == transPoint) return true;
    // The hero is looked for in a alone, which relies on his tag being lower than those of the
    // drops.
    if (heroA && a == hero && (tb == LootItem::kGoldTag || tb == LootItem::kItemTag)) {
        LootField::pickUp(b);
        return false;
    }
    touch(a, b, true);
    return false;
}

void FighterContacts::part(engine::PhysicsContact& contact) {
    engine::Node* a = contact.getShapeA()->getBody()->getNode();
    engine::Node* b = contact.getShapeB()->getBody()->getNode();
    if (!a || !b) return;
    if (a->getTag() == LootItem::kGoldTag || b->getTag() == LootItem::kGoldTag) return;
    touch(a, b, false);
}

engine::RefPtr<engine::PhysicsContactListener>
FighterContacts::createListener(std::function<bool(engine::PhysicsContact&)> onBegin,
                                std::function<void(engine::PhysicsContact&)> onSeparate) {
    engine::RefPtr<engine::PhysicsContactListener> listener;
    listener.reset(engine::PhysicsContactListener::create());
    listener->onContactBegin = std::move(onBegin);
    listener->onContactSeparate = std::move(onSeparate);
    return listener;
}
