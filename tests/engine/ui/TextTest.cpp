// Text metrics with the real CJK font, wrapping, text widgets' sizes, and the bitmap font.
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/core/Utf8.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"

using namespace engine;
using namespace engine::ui;

// Measures and wraps text through FontLibrary, then checks that the text widgets take their sizes
// from it and what they hand to the renderer. The metric tests use the font library alone; the
// widget tests also need the inherited scene, since the recording renderer lists a text only after
// a frame has been drawn.
class Texts : public uitest::UiTest {};

TEST_F(Texts, TheCjkFontIsFoundAndMeasuresChinese) {
    FontLibrary* fonts = FontLibrary::getInstance();
    std::string file = fonts->getDefaultFontFile();
    // The tests need a default font whose file name contains "wqy"; the file found is printed on
    // failure, as the width bounds below depend on it.
    EXPECT_NE(file.find("wqy"), std::string::npos) << file;
    ASSERT_NE(fonts->getFont("Arial", 24), nullptr);
    Size one = fonts->measureText("熊", "Arial", 24);
    Size three = fonts->measureText("熊猫人", "Arial", 24);
    EXPECT_GT(one.width, 16.f);
    EXPECT_LE(one.width, 30.f);
    // Advances may be rounded glyph by glyph, so three characters may differ from three times one
    // by up to 3.
    EXPECT_NEAR(three.width, one.width * 3, 3.f);
    // Twice the font size should give about twice the width; the factor 1.8 leaves room for
    // rounding.
    EXPECT_GT(fonts->measureText("熊猫人", "Arial", 48).width, three.width * 1.8f);
    Size twoLines = fonts->measureText("熊猫\n熊猫人", "Arial", 24);
    // The width of several lines is that of the widest, here the second, while the height adds up
    // line by line.
    EXPECT_NEAR(twoLines.width, three.width, 1.f);
    EXPECT_FLOAT_EQ(twoLines.height, three.height * 2);
    EXPECT_EQ(fonts->measureText("", "Arial", 24), Size::ZERO);
    // Damaged UTF-8 still measures.
    EXPECT_GT(fonts
                  ->measureText(std::string("a\xff\xfe"
                                            "b"),
                                "Arial", 24)
                  .width,
              0.f);
}

TEST_F(Texts, WrappingBreaksChineseAnywhereAndWordsAtSpaces) {
    FontLibrary* fonts = FontLibrary::getInstance();
    float w = fonts->lineWidth("熊猫人熊", "Arial", 20);
    // The limit is the exact width of four characters plus 1, so that rounding cannot push the
    // fourth to the next line. Nine characters then break into 4 + 4 + 1.
    TextLayout lay = fonts->layoutText("熊猫人熊猫人熊猫人", "Arial", 20, w + 1.f);
    ASSERT_EQ(lay.lines.size(), 3u);
    EXPECT_EQ(lay.lines[0], "熊猫人熊");
    EXPECT_EQ(lay.lines[2], "人");
    TextLayout words =
        fonts->layoutText("panda hero wins", "Arial", 20, fonts->lineWidth("panda her", "Arial", 20));
    // The limit falls inside "hero", so the break goes back to the space and that space is dropped
    // from the first line. How many lines follow depends on whether "hero wins" fits, hence at
    // least two.
    ASSERT_GE(words.lines.size(), 2u);
    EXPECT_EQ(words.lines[0], "panda");
    // A width smaller than one character still makes progress.
    EXPECT_EQ(fonts->layoutText("熊猫", "Arial", 20, 1.f).lines.size(), 2u);
}

TEST_F(Texts, TextWidgetsTakeTheMeasuredSizeOrTheirArea) {
    Text* t = Text::create("熊猫人", "Arial", 24);
    EXPECT_EQ(t->getContentSize(), FontLibrary::getInstance()->measureText("熊猫人", "Arial", 24));
    // Counts characters, not bytes: these three take nine bytes in UTF-8.
    EXPECT_EQ(t->getStringLength(), 3u);
    t->setString("熊猫人熊猫人");
    EXPECT_GT(t->getContentSize().width, 100.f);
    // From here on the area decides the content size, and the measured text no longer does.
    t->setTextAreaSize(Size(200, 60));
    EXPECT_EQ(t->getContentSize(), Size(200, 60));
    t->setTextHorizontalAlignment(TextHAlignment::CENTER);
    scene->addChild(t);
    frames(1);
    ASSERT_EQ(renderer.texts.size(), 1u);
    EXPECT_EQ(renderer.texts[0].box, Size(200, 60));
    EXPECT_EQ(renderer.texts[0].hAlign, 1);
}

TEST_F(Texts, BitmapFontLaysOutGlyphQuads) {
    auto font = BitmapFont::load("fonts/digits.json");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getGlyphCount(), 5u);
    ASSERT_NE(font->findGlyph(U'万'), nullptr); // keyed by code point number
    Size size;
    auto quads = font->layout("-12", &size);
    ASSERT_EQ(quads.size(), 3u);
    // Glyph widths add up: 1 takes 8 ("1x1" below measures 16 without the x) and 2 takes 11 ("22"
    // measures 22), which leaves 9 for the minus, 28 in all.
    EXPECT_EQ(size, Size(28, 16));
    EXPECT_EQ(quads[0].src, Rect(26, 0, 8, 3));
    EXPECT_EQ(quads[0].dst, Rect(0, 6, 8, 3)); // 7 below the line's top (16)
    // Destination y runs upward from the bottom of the 16-high line: 1 + 14 = 15 puts the top of
    // this glyph 1 below the line's top. Its x is the minus's 9 plus an offset of 1.
    EXPECT_EQ(quads[1].dst, Rect(10, 1, 6, 14));
    EXPECT_EQ(font->measure("1\n22"), Size(22, 32));

    TextBMFont* label = TextBMFont::create("-120", "fonts/digits.json");
    scene->addChild(label);
    frames(1);
    // One run for the whole label, which the renderer lays out with the font.
    ASSERT_EQ(renderer.texts.size(), 1u);
    EXPECT_EQ(renderer.texts[0].text, "-120");
    EXPECT_EQ(renderer.texts[0].bmFontPath, "fonts/digits.json");
    EXPECT_TRUE(renderer.images.empty());

    logLines.clear();
    TextBMFont* fallback = TextBMFont::create("-120", "fonts/none.json");
    EXPECT_TRUE(logged("font file 'fonts/none.json' is missing"));
    // The label is still created when its font is missing; it just has no size, so a layout naming
    // a bad font can still be built.
    EXPECT_EQ(fallback->getContentSize(), Size::ZERO);
    EXPECT_EQ(font->measure("1x1"), Size(16, 16)); // no glyph for x: left out, logged
    EXPECT_TRUE(logged("has no glyph for 'x'"));
    EXPECT_EQ(BitmapFont::fromText(R"({"glyphs": {}})", "nopicture"), nullptr);
    EXPECT_EQ(Utf8::countCodePoints("熊a"), 2u);
}
