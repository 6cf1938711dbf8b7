/*
 * Holds one set of partner callbacks and guards each call with ready, so the profile can ask
 * before the partners' side has installed them.
 */
#include "game/profile/ProfilePartners.h"

#include "engine/core/Log.h"

namespace {

ProfilePartners::Hooks& hooks() {
    static ProfilePartners::Hooks installed;
    return installed;
}

// True when the hook is there; the first miss is a log line.
template <class F> bool ready(const F& hook) {
    if (hook) return true;
    // One flag per hook type: level and price share a signature and so share it, while readSlot
    // and levelUp have their own.
    static bool told = false;
    if (!told) {
        told = true;
        engine::log("PlayerInfoMgr: no partners installed; the profile counts none");
    }
    return false;
}

} // namespace

void ProfilePartners::install(Hooks h) {
    // Replaces the whole set; a hook left empty in h becomes unavailable.
    hooks() = std::move(h);
}

bool ProfilePartners::isInstalled() {
    // Judged by the level hook alone.
    return static_cast<bool>(hooks().level);
}

void ProfilePartners::readSlot() {
    if (ready(hooks().readSlot)) hooks().readSlot();
}

int ProfilePartners::level(int id) {
    return ready(hooks().level) ? hooks().level(id) : 0;
}

void ProfilePartners::levelUp(int id) {
    if (ready(hooks().levelUp)) hooks().levelUp(id);
}

int ProfilePartners::price(int id) {
    return ready(hooks().price) ? hooks().price(id) : 0;
}
