// What the autoplayer reads of a scene: each shown node's class, place and state, the kinds of
// node told apart also when several classes are mixed in one tree and looked at twice, and a
// view kept from frame to frame that sees what a fresh one sees.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Widget.h"
#include "game/autoplay/SceneView.h"

namespace {

template <typename T> T* named(T* n, const std::string& name, float x, float y) {
    n->setName(name);
    n->setPosition(x, y);
    n->setContentSize(engine::Size(40.f, 20.f));
    return n;
}

} // namespace

TEST(SceneView, ReadsEveryShownNodesClassPlaceAndState) {
    engine::RefPtr<engine::Scene> root(engine::Scene::create());
    auto* layer = named(engine::Node::create(), "layer", 100.f, 50.f);
    root->addChild(layer);
    auto* off = named(engine::ui::Button::create(), "offBtn", 10.f, 10.f);
    off->setEnabled(false);
    layer->addChild(off);
    auto* bar = named(engine::ui::LoadingBar::create(), "hp", 200.f, 300.f);
    bar->setPercent(40.f);
    layer->addChild(bar);
    // A mirrored group (a fighter facing left) holding a dial and a button.
    auto* flipped = named(engine::Node::create(), "flipped", 400.f, 100.f);
    flipped->setScaleX(-1.f);
    layer->addChild(flipped);
    auto* dial = named(engine::ui::ProgressTimer::create(engine::Sprite::create()), "dial", 0.f, 0.f);
    dial->setPercentage(70.f);
    flipped->addChild(dial);
    flipped->addChild(named(engine::ui::Button::create(), "onBtn", 30.f, 0.f));
    // Hidden with all below it; and a node placed outside the screen.
    auto* hidden = named(engine::Node::create(), "hidden", 0.f, 0.f);
    hidden->setVisible(false);
    hidden->addChild(named(engine::ui::Button::create(), "underHidden", 0.f, 0.f));
    layer->addChild(hidden);
    layer->addChild(named(engine::Sprite::create(), "far", 2000.f, 0.f));

    for (int look = 0; look < 2; ++look) {
        SCOPED_TRACE(look);
        const SceneView v = SceneView::of(root.get());
        EXPECT_EQ(v.screenType(), "Node");
        struct Row {
            std::string name, type, parent;
            bool onScreen, enabled, mirrored;
            float fill;
        };
        const std::vector<Row> rows = {
            {"", "Scene", "", true, true, false, -1.f},
            {"layer", "Node", "", true, true, false, -1.f},
            {"offBtn", "Button", "layer", true, false, false, -1.f},
            {"hp", "LoadingBar", "layer", true, false, false, 40.f}, // a bar takes no touches
            {"flipped", "Node", "layer", true, true, true, -1.f},
            {"dial", "ProgressTimer", "flipped", true, true, true, 70.f},
            {"onBtn", "Button", "flipped", true, true, true, -1.f},
            {"far", "Sprite", "layer", false, true, false, -1.f},
        };
        ASSERT_EQ(v.nodes().size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            const SeenNode& n = v.nodes()[i];
            const Row& r = rows[i];
            SCOPED_TRACE(r.name);
            EXPECT_EQ(n.name, r.name);
            EXPECT_EQ(n.type, r.type);
            EXPECT_EQ(n.parent < 0 ? std::string() : v.nodes()[static_cast<size_t>(n.parent)].name, r.parent);
            EXPECT_EQ(n.onScreen, r.onScreen);
            EXPECT_EQ(n.enabled, r.enabled);
            EXPECT_EQ(n.mirrored, r.mirrored);
            EXPECT_FLOAT_EQ(n.fill, r.fill);
        }
        // Places on the screen: the button's centre is its box's middle, through both parents.
        const SeenNode* on = v.find("onBtn");
        ASSERT_NE(on, nullptr);
        const engine::Node* btn = flipped->getChildByName("onBtn");
        const engine::Vec2 mid = btn->convertToWorldSpace(engine::Vec2(20.f, 10.f));
        EXPECT_FLOAT_EQ(on->centre.x, mid.x);
        EXPECT_FLOAT_EQ(on->centre.y, mid.y);
        EXPECT_FLOAT_EQ(on->box.size.width, 40.f);
        EXPECT_EQ(v.findTappable("offBtn"), nullptr);
        EXPECT_EQ(v.find("underHidden"), nullptr);
        EXPECT_EQ(v.ofType("Button").size(), 2u);
    }

    // A view kept from frame to frame and looked again sees what a fresh one sees, after the
    // tree changed under it (its entries now hold other nodes: nothing of theirs may linger).
    SceneView kept = SceneView::of(root.get());
    off->setVisible(false);
    bar->setVisible(false);
    flipped->setScaleX(1.f);
    kept.refreshFrom(root.get());
    const SceneView fresh = SceneView::of(root.get());
    ASSERT_EQ(kept.nodes().size(), fresh.nodes().size());
    EXPECT_EQ(kept.nodes().size(), 6u);
    EXPECT_EQ(kept.screenType(), fresh.screenType());
    for (size_t i = 0; i < fresh.nodes().size(); ++i) {
        const SeenNode &a = kept.nodes()[i], &b = fresh.nodes()[i];
        SCOPED_TRACE(b.name);
        EXPECT_EQ(a.type, b.type);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.animation, b.animation);
        EXPECT_EQ(a.parent, b.parent);
        EXPECT_EQ(a.depth, b.depth);
        EXPECT_EQ(a.enabled, b.enabled);
        EXPECT_EQ(a.mirrored, b.mirrored);
        EXPECT_EQ(a.onScreen, b.onScreen);
        EXPECT_EQ(a.fill, b.fill);
        EXPECT_EQ(a.centre.x, b.centre.x);
        EXPECT_EQ(a.centre.y, b.centre.y);
        EXPECT_EQ(a.box.size.width, b.box.size.width);
    }
    EXPECT_FALSE(kept.nodes()[2].mirrored); // "flipped" where "offBtn" was
    EXPECT_TRUE(kept.nodes()[2].enabled);
    EXPECT_FLOAT_EQ(kept.nodes()[2].fill, -1.f);
    kept.refreshFrom(nullptr);
    EXPECT_TRUE(kept.nodes().empty());
    EXPECT_EQ(kept.screenType(), "");
}
