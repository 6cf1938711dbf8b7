#include "game/battle/FighterContacts.h"

#include <utility>

#include "game/actors/AvatarBase.h"

void FighterContacts::touch(engine::Node* a, engine::Node* b, bool touching) {
    auto* fa = dynamic_cast<AvatarBase*>(a);
    auto* fb = dynamic_cast<AvatarBase*>(b);
    if (!fa || !fb) return;
    if (fa->getAvatarType() > fb->getAvatarType()) std::swap(fa, fb);
    const int ka = fa->getAvatarType(), kb = fb->getAvatarType();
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
