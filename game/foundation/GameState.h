#pragma once
// The game's state as one thing that can be started afresh. The state singletons (the profile,
// the partner levels, the battle record, the save store, sound, the host channel) are held by
// SharedInstance as SharedKind::State and tracked here when they are created; reset() drops them
// all, newest first, so the next getInstance() of each starts as in a new process. The
// catalogues (SharedKind::Catalogue) are filled once and stay. A benchmark or a scenario test
// that plays several games in one process resets between them; the engine's own state (the
// running scene, the settings store's contents) is the caller's to reset.

enum class SharedKind { Catalogue, State };

class GameState {
public:
    static void reset();
    // How many state singletons exist now.
    [[nodiscard]] static int liveStateCount();

    // Called by SharedInstance: a state singleton (known by key) was created, and destroy drops it;
    // it was dropped.
    static void track(const void* key, void (*destroy)());
    static void untrack(const void* key);
};
