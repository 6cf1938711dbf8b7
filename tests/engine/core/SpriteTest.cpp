// Pictures: PNG header reading, the picture-size cache and sprites with missing pictures.
#include <gtest/gtest.h>

#include <filesystem>

#include "CoreTestSupport.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"

using namespace engine;

// Points the assets root at an assets folder under the data directory and swaps the log sink for
// one that collects lines, so a test can count the warnings it caused.
class Pictures : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        root = (std::filesystem::path(FileUtils::getInstance()->getDataDirectory()) / "assets").string();
        FileUtils::getInstance()->setAssetsRoot(root);
        // The cache outlives a single test, so a size kept from an earlier one could answer for a
        // path that this test expects to be read afresh or to be missing.
        TextureCache::getInstance()->removeAll();
        // The sink captures this fixture, so TearDown has to put the previous one back before the
        // object is gone.
        previous = setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    void TearDown() override {
        setLogSink(previous);
        CoreTest::TearDown();
    }
    std::string root;
    std::vector<std::string> lines;
    LogSink previous;
};

TEST_F(Pictures, ReadsSizeFromPngHeaderAndCachesIt) {
    coretest::writeFile(root + "/equip/111.png", coretest::makePng(37, 21));
    auto size = TextureCache::getInstance()->getPictureSize("equip/111.png");
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, Size(37, 21));
    // With the file deleted, the second answer and the sprites below can only come from the cached
    // size.
    std::filesystem::remove(root + "/equip/111.png");
    EXPECT_EQ(TextureCache::getInstance()->getPictureSize("equip/111.png"), Size(37, 21)) << "cached";

    auto* s = Sprite::create("equip/111.png");
    EXPECT_TRUE(s->hasTexture());
    EXPECT_EQ(s->getContentSize(), Size(37, 21));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 37, 21));
    // The rect decides the content size here: 10 x 5 out of a 37 x 21 picture.
    auto* part = Sprite::create("equip/111.png", Rect(2, 3, 10, 5));
    EXPECT_EQ(part->getContentSize(), Size(10, 5));
    EXPECT_TRUE(lines.empty());
}

TEST_F(Pictures, BadHeadersAreRefused) {
    std::string png = coretest::makePng(4, 4);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string wrongType = png;
    // A PNG starts with 8 signature bytes and a 4-byte chunk length, so the chunk type IHDR begins
    // at byte 12.
    wrongType[12] = 'X';
    std::string zeroWidth = png;
    // Bytes 16 to 19 hold the width, big-endian.
    zeroWidth[16] = zeroWidth[17] = zeroWidth[18] = zeroWidth[19] = 0;
    std::string huge = png;
    // Only the top width byte changes, so 4 becomes 0x7f000004, or 2130706436.
    huge[16] = 0x7f;
    // The truncated case keeps 20 bytes: the width is complete, but the height at bytes 20 to 23
    // is cut off.
    const Case cases[] = {{"empty", ""},
                          {"truncated", png.substr(0, 20)},
                          {"not a png", std::string(64, 'a')},
                          {"wrong chunk", wrongType},
                          {"zero width", zeroWidth},
                          {"absurd width", huge}};
    for (const auto& c : cases)
        EXPECT_FALSE(TextureCache::readPngSize(c.bytes).has_value()) << c.what;
    EXPECT_EQ(TextureCache::readPngSize(png), Size(4, 4));
}

TEST_F(Pictures, MissingPictureGivesEmptySpriteAndOneWarning) {
    Scene* scene = runScene();
    auto* a = Sprite::create("equip/none.png");
    auto* b = Sprite::create("equip/none.png");
    EXPECT_FALSE(a->hasTexture());
    EXPECT_EQ(a->getContentSize(), Size(0, 0));
    EXPECT_EQ(a->getTexturePath(), "equip/none.png");
    EXPECT_EQ(lines.size(), 1u) << "one warning per path";
    coretest::writeFile(root + "/broken.png", "not a picture at all");
    (void)Sprite::create("broken.png");
    // A file that exists but has no readable header warns like a missing one; its path is new,
    // hence the second line.
    EXPECT_EQ(lines.size(), 2u);
    scene->addChild(a);
    scene->addChild(b);
    frames(1);
    EXPECT_TRUE(renderer.images.empty()) << "an empty sprite draws nothing";
}

TEST_F(Pictures, SetTextureSwitchesPictureAndSize) {
    // Registering a size stands in for a file, so no picture has to be written to disk.
    TextureCache::getInstance()->addPictureInfo("a.png", Size(10, 20));
    TextureCache::getInstance()->addPictureInfo("b.png", Size(30, 40));
    auto* s = Sprite::create("a.png");
    EXPECT_TRUE(s->setTexture("b.png"));
    EXPECT_EQ(s->getContentSize(), Size(30, 40));
    EXPECT_EQ(s->getTexturePath(), "b.png");
    s->setTextureRect(Rect(0, 0, 5, 5));
    EXPECT_EQ(s->getContentSize(), Size(5, 5));
    // A failed switch does not keep the old size: the 5 x 5 set just above drops to 0 x 0.
    EXPECT_FALSE(s->setTexture("c.png"));
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
}
