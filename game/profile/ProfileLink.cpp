/*
 * Keeps the one installed link as a plain pointer, null at start.
 */
#include "game/profile/ProfileLink.h"

namespace {
ProfileLink* g_link = nullptr;
}

ProfileLink* ProfileLink::get() {
    return g_link;
}

void ProfileLink::set(ProfileLink* link) {
    g_link = link;
}
