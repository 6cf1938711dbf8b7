// The cooldown dials: a locked dial runs down at its rate and opens its button when it is done;
// an open dial does not move; the portraits remember which partners are greyed.
#include "game/battle/BattleHud.h"

#include <gtest/gtest.h>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

TEST(BattleHud, ALockedDialOpensItsButtonWhenItHasRunDown) {
    // No frame runs here: the pool the nodes were handed to is drained at the end by hand.
    struct DrainPool {
        ~DrainPool() { engine::AutoreleasePool::getInstance()->clear(); }
    } drain;
    engine::RefPtr<engine::Node> scene(engine::Node::create());
    BattleHud hud(scene.get(), nullptr);
    engine::RefPtr<engine::ui::Button> skill(engine::ui::Button::create());
    hud.buildDials({skill.get(), nullptr, nullptr, nullptr, nullptr});
    hud.setDialRate(0, 25.f);

    hud.stepCoolDown(0); // open: nothing moves
    EXPECT_TRUE(hud.isDialEnabled(0));
    EXPECT_FLOAT_EQ(hud.getDialPercent(0), 0.f);

    hud.setDialEnabled(0, false);
    hud.startCoolDown(0);
    EXPECT_FALSE(skill->isEnabled());
    EXPECT_FLOAT_EQ(hud.getDialPercent(0), 100.f);
    int frames = 0;
    while (!hud.isDialEnabled(0) && frames < 100) {
        hud.stepCoolDown(0);
        ++frames;
    }
    EXPECT_EQ(frames, 5); // four steps down, then the empty dial opens
    EXPECT_TRUE(skill->isEnabled());
    // A dial without a button locks and opens all the same.
    hud.setDialEnabled(1, false);
    EXPECT_FALSE(hud.isDialEnabled(1));
}
