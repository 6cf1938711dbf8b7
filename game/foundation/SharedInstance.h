#pragma once
// The one way a game singleton is held. Each manager's getInstance() is
//     return SharedInstance<X>::get(SharedKind::State, [] { return new X(); });
// (the creator runs inside X, so X's constructor can stay private), and its destroyInstance() is
// SharedInstance<X>::destroy(). The instance is created on first use and lives until destroyed;
// a state singleton is also dropped by GameState::reset(), through its own destroyInstance()
// when it passes one (to undo what it installed). Main thread only.

#include <memory>

#include "game/foundation/GameState.h"

template <class T> class SharedInstance {
public:
    template <class Create>
    static T* get(SharedKind kind, Create&& create, void (*destroyInstance)() = &SharedInstance::destroy) {
        auto& held = slot();
        if (!held) {
            held.reset(create());
            if (kind == SharedKind::State) GameState::track(key(), destroyInstance);
        }
        return held.get();
    }

    [[nodiscard]] static bool exists() { return slot() != nullptr; }

    static void destroy() {
        GameState::untrack(key());
        // Moved out first: the destructor may ask for the instance and must get a fresh one.
        std::unique_ptr<T> gone = std::move(slot());
    }

private:
    static std::unique_ptr<T>& slot() {
        static std::unique_ptr<T> held;
        return held;
    }
    static const void* key() { return &slot(); }
};
