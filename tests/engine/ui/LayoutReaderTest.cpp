// The layout reader: the tree it builds from a file, finding widgets by name, path and tag, and
// what missing, broken, over-deep and self-embedding files give.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Sprite.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"

using namespace engine;
using namespace engine::ui;

// Builds widget trees from fixture layouts and from literal JSON text, then checks them through
// the UIHelper lookups and the collected log lines. The class adds nothing to the shared fixture:
// the inherited SetUp points the assets root at the UI fixtures and empties the layout cache, so
// each test parses its files anew. Log lines pile up during a test, which is why several tests
// clear them just before the call they want to judge.
class Reader : public uitest::UiTest {};

TEST_F(Reader, BuildsTheTreeWithTypesAndProperties) {
    Node* root = LayoutReader::createNode("SceneUI/TestScene");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->getContentSize(), Size(800, 480));
    EXPECT_NE(dynamic_cast<Layout*>(root), nullptr);

    // The layout holds two buttons named startBtn, with tags 11 and 12, so it takes the path to
    // pick this one.
    auto* start = UIHelper::seekByPath<Button>(root, "startNode/startBtn");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getTag(), 11);
    EXPECT_EQ(start->getLocalZOrder(), 2);
    EXPECT_EQ(start->getPressedFile(), "ui/btn_down.png");
    EXPECT_EQ(start->getTitleText(), "开始");
    EXPECT_EQ(start->getTitleColor(), Color3B(255, 255, 0));
    EXPECT_EQ(start->getContentSize(), Size(100, 40));

    auto* title = UIHelper::seekByName<Text>(root, "titleTxt");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "熊猫人");
    // The title starts fully transparent and its timeline track fades it in later. Being invisible
    // must not keep it from being measured, as the width check below shows.
    EXPECT_EQ(title->getOpacity(), 0);
    EXPECT_GT(title->getContentSize().width, 0.f);

    auto* bar = UIHelper::seekByName<LoadingBar>(root, "hpProgress");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::RIGHT);
    EXPECT_FLOAT_EQ(bar->getPercent(), 50.f);
    EXPECT_FLOAT_EQ(bar->getScaleX(), 0.5f);

    auto* slider = UIHelper::seekByName<Slider>(root, "Slider_1");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), 20);

    auto* pv = UIHelper::seekByName<PageView>(root, "PageView");
    ASSERT_NE(pv, nullptr);
    // Pages count from 0, so Panel_2 is page 1. The count is asserted, not just expected, because
    // the lines below dereference pages 0 and 1.
    ASSERT_EQ(pv->getPageCount(), 3);
    EXPECT_EQ(pv->getPage(1)->getName(), "Panel_2");
    EXPECT_NE(UIHelper::seekWidgetByName(pv->getPage(0), "stage1_1"), nullptr);

    auto* num = UIHelper::seekByName<TextBMFont>(root, "battle_num2");
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->getContentSize(), Size(39, 16));

    auto* icon = UIHelper::seekByName<ImageView>(root, "icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getColor(), Color3B(100, 100, 100));

    // The cast gives null both when no node has tag 99 and when that node is not a Sprite, so one
    // check covers both.
    EXPECT_NE(dynamic_cast<Sprite*>(UIHelper::seekNodeByTag(root, 99)), nullptr);
    EXPECT_NE(UIHelper::seekByName<ParticleSystem>(root, "coins"), nullptr);
    // The embedded layout: its root takes the embedding node's name and place.
    Node* finger = UIHelper::seekNodeByName(root, "finger");
    ASSERT_NE(finger, nullptr);
    EXPECT_NE(dynamic_cast<Sprite*>(finger), nullptr);
    EXPECT_EQ(finger->getPosition(), Vec2(300, 300));
    // The test starts no action itself, so the one counted here came with the embedded layout when
    // the tree was built.
    EXPECT_EQ(finger->getNumberOfRunningActions(), 1u);
    // An unknown type is a plain node, logged.
    EXPECT_NE(UIHelper::seekNodeByNameOrNull(root, "oddOne"), nullptr);
    EXPECT_TRUE(logged("unknown node type 'Gizmo'"));
}

TEST_F(Reader, LookupsByNameAndPathAndTheirLogLines) {
    Node* root = LayoutReader::createNode("SceneUI/TestScene");
    // By name: the first depth first; by path: the one under the named node.
    EXPECT_EQ(UIHelper::seekWidgetByName(root, "startBtn")->getTag(), 12);
    // The depth-first walk meets the button under otherNode first, so the bare name gives tag 12.
    // Code that wants the other one has to name its parent in the path.
    EXPECT_EQ(UIHelper::seekWidgetByPath(root, "startNode/startBtn")->getTag(), 11);
    EXPECT_EQ(UIHelper::seekWidgetByPath(root, "otherNode/startBtn")->getTag(), 12);
    EXPECT_EQ(UIHelper::seekWidgetByTag(root, 11)->getName(), "startBtn");
    EXPECT_EQ(UIHelper::seekWidgetByPath(root, "PageView/Panel_1/stage1_1")->getName(), "stage1_1");

    // Cleared so that the emptiness check below judges only the two OrNull lookups. They return
    // the same null as the plain ones but log nothing, which suits widgets that may be absent.
    logLines.clear();
    EXPECT_EQ(UIHelper::seekWidgetByNameOrNull(root, "noSuchBtn"), nullptr);
    // titleTxt does exist in the layout, but not under startNode: a path step is searched for
    // beneath the step before it, with no fallback to the whole tree.
    EXPECT_EQ(UIHelper::seekWidgetByPathOrNull(root, "startNode/titleTxt"), nullptr);
    EXPECT_TRUE(logLines.empty());

    EXPECT_EQ(UIHelper::seekWidgetByName(root, "noSuchBtn"), nullptr);
    EXPECT_TRUE(logged("no widget named 'noSuchBtn' in layout 'SceneUI/TestScene'"));
    EXPECT_EQ(UIHelper::seekWidgetByPath(root, "startNode/titleTxt"), nullptr);
    EXPECT_TRUE(logged("'startNode/titleTxt' in layout 'SceneUI/TestScene'"));
    // A plain node is not a widget.
    EXPECT_EQ(UIHelper::seekWidgetByName(root, "startNode"), nullptr);
    EXPECT_TRUE(logged("'startNode' in layout 'SceneUI/TestScene' is a Node"));
    // A widget of another type gives null from the typed lookup, so a caller never receives a Text
    // through a Slider pointer.
    EXPECT_EQ(UIHelper::seekByName<Slider>(root, "titleTxt"), nullptr);
}

TEST_F(Reader, BadFilesGiveAnEmptyNodeAndALogLine) {
    // One bad layout name and a piece of the log line it must cause.
    struct Case {
        const char* name;
        const char* logPiece;
    };
    const Case cases[] = {
        {"SceneUI/NoSuchScene", "layout 'SceneUI/NoSuchScene' not found"},
        {"effect/broken", "layout 'effect/broken' cannot be read: not valid JSON"},
    };
    for (const Case& c : cases) {
        // Without this the second case could pass on a line that the first one logged.
        logLines.clear();
        Node* n = LayoutReader::createNode(c.name);
        ASSERT_NE(n, nullptr) << c.name;
        EXPECT_EQ(n->getChildrenCount(), 0u) << c.name;
        EXPECT_TRUE(logged(c.logPiece)) << c.name;
        // Lookups in it are safe and say which layout was empty.
        EXPECT_EQ(UIHelper::seekWidgetByName(n, "startBtn"), nullptr);
        EXPECT_TRUE(logged(std::string("in layout '") + c.name + "'")) << c.name;
        // A bad file still gives a timeline object, with duration 0, so a caller can run and play
        // it without a null check.
        ActionTimeline* tl = LayoutReader::createTimeline(c.name);
        ASSERT_NE(tl, nullptr);
        EXPECT_EQ(tl->getDuration(), 0);
    }

    struct TextCase {
        std::string text;
        const char* logPiece;
    };
    // The 200 extra brackets are never closed, so the text is broken as well as too deep. The
    // expected "nested" message shows that the depth limit strikes before the parser gets to the
    // missing ends.
    std::string deep = R"({"root":{"type":"Node","children":[)";
    for (int i = 0; i < 200; ++i)
        deep += "[";
    // The order matters: the last entry is read again below as texts[4]. That entry has a wrong
    // type or range in nearly every property, and as its name is the number 7 and not a string,
    // the log calls the node ''.
    const TextCase texts[] = {
        {"", "not valid JSON"},
        {"[1, 2, 3]", "not a JSON object"},
        {R"({"rooot": {}})", "no \"root\" node object"},
        {deep, "nested"},
        {R"({"root": {"type": "Button", "name": 7, "position": "left", "scale": [1], "opacity": 9000,
            "children": {"type": "Node"}}})",
         "\"children\" of '' is not an array"},
    };
    for (const TextCase& t : texts) {
        logLines.clear();
        Node* n = LayoutReader::createNodeFromText(t.text, "fromText");
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(logged(t.logPiece)) << t.logPiece;
    }
    // A name with a NUL inside is kept whole.
    Node* nul = LayoutReader::createNodeFromText(R"({"root":{"name":"a\u0000b"}})", "nul");
    // The length 3 is given because a std::string made from the bare literal would stop at the NUL
    // and hold only "a".
    EXPECT_EQ(nul->getName(), std::string("a\0b", 3));
    Node* odd = LayoutReader::createNodeFromText(texts[4].text, "odd");
    EXPECT_NE(dynamic_cast<Button*>(odd), nullptr);
    EXPECT_EQ(odd->getOpacity(), 255); // clamped
    EXPECT_EQ(odd->getScale(), 1.f);   // a one-element scale is ignored
}

TEST_F(Reader, DeepTreesAndSelfEmbeddingLayoutsAreCut) {
    std::string text = R"({"root":)";
    // Each level opens one object and one children array, which the second loop closes again with
    // "]}". With the outer object and the leaf that makes 1 + 60 * 2 + 1 = 122 nested brackets,
    // which still parse: it is the node tree that gets cut.
    const int levels = 60;
    for (int i = 0; i < levels; ++i)
        text += R"({"type":"Node","name":"n)" + std::to_string(i) + R"(","children":[)";
    text += R"({"type":"Node","name":"leaf"})";
    for (int i = 0; i < levels; ++i)
        text += "]}";
    text += "}";
    Node* root = LayoutReader::createNodeFromText(text, "deep");
    EXPECT_TRUE(logged("nested deeper than"));
    EXPECT_EQ(UIHelper::seekNodeByNameOrNull(root, "leaf"), nullptr);
    // Only what lies below the limit is dropped. The limit falls somewhere between n40, which is
    // kept, and the leaf inside n59, so the upper part of an over-deep layout stays usable.
    EXPECT_NE(UIHelper::seekNodeByNameOrNull(root, "n40"), nullptr);

    logLines.clear();
    Node* loop = LayoutReader::createNode("effect/loopA");
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(logged("embedded layout 'effect/loopA' embeds itself"));
    // The loop is cut at the repeated embedding and not at the first one, so the nodes b and,
    // beneath it, a are still in the tree.
    EXPECT_NE(UIHelper::seekNodeByPathOrNull(loop, "b/a"), nullptr);
}

TEST_F(Reader, ParsedFilesAreKeptAndEveryTreeIsItsOwn) {
    Node* a = LayoutReader::createNode("SceneUI/TestScene");
    // Taken after the first build, so it already counts what that build read. The second build
    // must find it all in the cache and add nothing.
    size_t cached = LayoutReader::getCachedCount();
    Node* b = LayoutReader::createNode("SceneUI/TestScene");
    EXPECT_EQ(LayoutReader::getCachedCount(), cached);
    EXPECT_NE(a, b);
    // Only the parsed file is shared. Hiding the title in one tree must leave the other tree's
    // title visible, or two scenes made from one layout would disturb each other.
    UIHelper::seekWidgetByName(a, "titleTxt")->setVisible(false);
    EXPECT_TRUE(UIHelper::seekWidgetByName(b, "titleTxt")->isVisible());
}
