// One way to hold a shared instance: created on first use, dropped by destroy() or (for state) by
// GameState::reset(), newest first, through the destroyer the instance gave.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/foundation/GameState.h"
#include "game/foundation/SharedInstance.h"

namespace {

std::vector<std::string> gone;

struct Profile {
    ~Profile() { gone.push_back("profile"); }
};
struct Record {
    ~Record() { gone.push_back("record"); }
};
struct Catalogue {
    ~Catalogue() { gone.push_back("catalogue"); }
};
int uninstalls = 0;
void dropRecord() {
    ++uninstalls;
    SharedInstance<Record>::destroy();
}

} // namespace

TEST(SharedInstance, StateIsDroppedByTheResetNewestFirstAndCataloguesStay) {
    gone.clear();
    Profile* p = SharedInstance<Profile>::get(SharedKind::State, [] { return new Profile(); });
    EXPECT_EQ(SharedInstance<Profile>::get(SharedKind::State, [] { return new Profile(); }), p);
    SharedInstance<Record>::get(
        SharedKind::State, [] { return new Record(); }, &dropRecord);
    SharedInstance<Catalogue>::get(SharedKind::Catalogue, [] { return new Catalogue(); });
    EXPECT_EQ(GameState::liveStateCount(), 2);

    GameState::reset();
    EXPECT_EQ(gone, (std::vector<std::string>{"record", "profile"}));
    EXPECT_EQ(uninstalls, 1);
    EXPECT_FALSE(SharedInstance<Profile>::exists());
    EXPECT_TRUE(SharedInstance<Catalogue>::exists());
    EXPECT_EQ(GameState::liveStateCount(), 0);

    // Destroyed by hand, a state instance is no longer the reset's to drop.
    SharedInstance<Profile>::get(SharedKind::State, [] { return new Profile(); });
    SharedInstance<Profile>::destroy();
    EXPECT_EQ(GameState::liveStateCount(), 0);
    GameState::reset();
    EXPECT_EQ(gone.size(), 3u);
}
