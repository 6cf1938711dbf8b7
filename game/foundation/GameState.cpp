#include "game/foundation/GameState.h"

#include <algorithm>
#include <vector>

namespace {

struct Live {
    const void* key;
    void (*destroy)();
};

// The live state singletons, oldest first.
std::vector<Live>& live() {
    static std::vector<Live> all;
    return all;
}

} // namespace

void GameState::track(const void* key, void (*destroy)()) {
    untrack(key);
    live().push_back({key, destroy});
}

void GameState::untrack(const void* key) {
    auto& all = live();
    all.erase(std::remove_if(all.begin(), all.end(), [key](const Live& l) { return l.key == key; }),
              all.end());
}

int GameState::liveStateCount() {
    return static_cast<int>(live().size());
}

void GameState::reset() {
    // A destructor may reach another singleton (and so create it again): drop until none is left.
    for (int round = 0; round < 4 && !live().empty(); ++round) {
        auto now = live();
        for (auto it = now.rbegin(); it != now.rend(); ++it)
            it->destroy();
    }
}
