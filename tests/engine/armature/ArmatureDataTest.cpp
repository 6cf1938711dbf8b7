// Reading skeleton and atlas files, and the registry: what a good file gives, how each kind of
// damage is refused, and that a refused file changes nothing.
#include <fstream>
#include <iterator>

#include "ArmatureTestSupport.h"
#include "engine/armature/SkeletonParser.h"
#include "engine/armature/TextureAtlasParser.h"

using namespace engine;
using armtest::ArmatureTest;

namespace {

// Binary mode hands the parser the exact bytes on disk, with no newline translation. The stream
// isn't checked: a missing fixture reads as an empty string, which the parser refuses, so the test
// stops at its first ASSERT and prints the parser's message.
std::string readFixture(const std::string& name) {
    std::ifstream in(std::string(PANDA_TEST_FIXTURES) + "/armature/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A one-armature skeleton around `body` (bones a and b, slot s on b with two displays).
std::string skeletonWith(const std::string& body) {
    // The body goes in after bones a and b and slot s, so it can refer to them by name. Slot s has
    // two displays, so indexes 0 and 1 exist and 2 is the first one out of range.
    return "<skeleton><armature name='x'><bone name='a'/><bone name='b' parent='a'/>"
           "<slot name='s' bone='b'><display texture='t0'/><display texture='t1'/></slot>" +
           body + "</armature></skeleton>";
}

} // namespace

TEST(SkeletonParser, ReadsTheFixture) {
    std::string error;
    auto skel = SkeletonParser::parse(readFixture("skeleton.xml"), &error);
    // Stops the test here on a failed parse, since everything below dereferences the result.
    ASSERT_TRUE(skel.has_value()) << error;
    EXPECT_EQ(skel->name, "dummy");
    ASSERT_EQ(skel->armatures.size(), 2u);
    const ArmatureData& d = skel->armatures[0];
    EXPECT_EQ(d.bones.size(), 3u);
    // A parent is stored as an index into the bones, not as a name: the third bone hangs from the
    // second.
    EXPECT_EQ(d.bones[2].parent, 1);
    EXPECT_EQ(d.bones[2].setup, (BoneTransform{20, 10, 0, 1, 1}));
    ASSERT_EQ(d.slots.size(), 3u);
    EXPECT_EQ(d.slots[2].displays.size(), 2u);
    EXPECT_EQ(d.slots[0].z, -1);
    ASSERT_EQ(d.animations.size(), 6u);
    // The index goes straight into the vector, so the fixture must keep an animation called
    // attack.
    const AnimationData& attack = d.animations[static_cast<size_t>(d.findAnimation("attack"))];
    EXPECT_EQ(attack.duration, 12);
    EXPECT_EQ(attack.fps, 60.f);
    // A loop of 1 is a count, while 0, checked below for stand, means without end.
    EXPECT_EQ(attack.loop, 1);
    ASSERT_EQ(attack.events.size(), 2u);
    EXPECT_EQ(attack.events[0].name, "attack1_1");
    // The event's bone is resolved to an index too, here the third bone.
    EXPECT_EQ(attack.events[0].bone, 2);
    EXPECT_EQ(d.animations[0].loop, 0) << "stand loops forever";
    EXPECT_EQ(d.animations[static_cast<size_t>(d.findAnimation("crouch"))].fadeIn, 4);
}

TEST(SkeletonParser, RefusesDamagedFilesNamingTheFault) {
    struct Case {
        std::string text;
        const char* fault;
    };
    // The loop includes 256, so it writes 257 bones, b0 to b256. Their names differ and none has a
    // parent, so neither the duplicate check nor the parent check can refuse the file before the
    // bone limit does.
    std::string manyBones = "<skeleton><armature name='x'>";
    for (int i = 0; i <= 256; ++i)
        manyBones += "<bone name='b" + std::to_string(i) + "'/>";
    manyBones += "</armature></skeleton>";
    // Each text is paired with a fragment of the message it must produce. Limits are probed
    // against their neighbours: with duration 5, a key at frame 6 and an event at frame 9 are both
    // too late, and two keys at frame 3 fail because frames must strictly rise. A value too big
    // for a double, 1e400, is refused just as text is. The last entry is one byte over the limit
    // and all spaces, so it gets the size message only if size is checked before the XML is
    // parsed.
    const Case cases[] = {
        {"", "XML error"},
        {"<skeleton><armature name='x'>", "XML error"},
        {"<atlas/>", "root element"},
        {"<skeleton/>", "no <armature>"},
        {"<skeleton><armature/></skeleton>", "missing attribute 'name'"},
        {"<skeleton><armature name='x'/><armature name='x'/></skeleton>", "duplicate armature 'x'"},
        {"<skeleton><armature name='x'><bone name='a' parent='z'/></armature></skeleton>",
         "unknown parent 'z'"},
        {"<skeleton><armature name='x'><bone name='a'/><bone name='a'/></armature></skeleton>",
         "duplicate bone"},
        {skeletonWith("<slot name='u' bone='q'/>"), "slot 'u': unknown bone 'q'"},
        {skeletonWith("<slot name='u' bone='a' displayIndex='3'><display texture='t'/></slot>"),
         "out of range"},
        {skeletonWith("<slot name='u' bone='a' color='#12'/>"), "colour"},
        {skeletonWith("<animation name='m'/>"), "missing attribute 'duration'"},
        {skeletonWith("<animation name='m' duration='0'/>"), "out of range"},
        {skeletonWith("<animation name='m' duration='5' fps='fast'/>"), "not a number"},
        {skeletonWith("<animation name='m' duration='5' fps='nan'/>"), "not a number"},
        {skeletonWith("<animation name='m' duration='5' loop='-2'/>"), "out of range"},
        {skeletonWith("<animation name='m' duration='5'/><animation name='m' duration='5'/>"),
         "duplicate animation"},
        {skeletonWith("<animation name='m' duration='5'><bone name='a'/></animation>"), "at least one <key>"},
        {skeletonWith(
             "<animation name='m' duration='5'><bone name='a'><key frame='3'/><key frame='3'/></bone>"
             "</animation>"),
         "must rise"},
        {skeletonWith("<animation name='m' duration='5'><bone name='a'><key frame='6'/></bone></animation>"),
         "out of range"},
        {skeletonWith(
             "<animation name='m' duration='5'><bone name='a'><key frame='1' rotation='1e400'/></bone>"
             "</animation>"),
         "not a number"},
        {skeletonWith("<animation name='m' duration='5'><bone name='a'><key frame='1' tween='cubic'/></bone>"
                      "</animation>"),
         "tween"},
        {skeletonWith("<animation name='m' duration='5'><bone name='zz'><key frame='1'/></bone></animation>"),
         "bone 'zz': unknown bone"},
        {skeletonWith("<animation name='m' duration='5'><slot name='s'><key frame='1' display='2'/></slot>"
                      "</animation>"),
         "out of range"},
        {skeletonWith("<animation name='m' duration='5'><event frame='2' name='e' bone='zz'/></animation>"),
         "unknown bone 'zz'"},
        {skeletonWith("<animation name='m' duration='5'><event frame='9' name='e'/></animation>"),
         "out of range"},
        {manyBones, "too many bones"},
        {std::string(SkeletonParser::kMaxFileBytes + 1, ' '), "larger than"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by the previous one can't satisfy the
        // search below.
        std::string error;
        // EXPECT lets the remaining cases run after a failure. The text is cut to 200 characters
        // because the oversized and many-bone cases would flood the output.
        EXPECT_FALSE(SkeletonParser::parse(c.text, &error).has_value()) << c.text.substr(0, 200);
        EXPECT_NE(error.find(c.fault), std::string::npos)
            << "got '" << error << "' for " << c.text.substr(0, 200);
    }
}

TEST(TextureAtlasParser, ReadsTheFixtureAndRefusesDamage) {
    std::string error;
    // The second argument is the folder put in front of the picture name, which gives the joined
    // path checked below.
    auto atlas = TextureAtlasParser::parse(readFixture("texture.xml"), "armature", &error);
    ASSERT_TRUE(atlas.has_value()) << error;
    EXPECT_EQ(atlas->picture, "armature/texture.png");
    ASSERT_EQ(atlas->subTextures.size(), 5u);
    const SubTexture* arm = atlas->find("arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->rect, Rect(32, 0, 16, 8));
    // Pivots are fractions of the sub-texture's size, not pixels: here 0 across and halfway along
    // the height.
    EXPECT_EQ(arm->pivot, Vec2(0, 0.5f));
    EXPECT_EQ(atlas->find("shadow")->pivot, Vec2(0.5f, 0.5f)) << "centre by default";

    struct Case {
        const char* text;
        const char* fault;
    };
    // A picture path that climbs with '..', starts at the root or has an empty part gets the same
    // refusal. The bounds case declares an 8 by 8 picture, and 4 + 8 = 12 passes its right edge.
    // The duplicate case leaves out x and y and still reaches the name check, so those two are
    // optional, while a missing width is refused as required.
    const Case cases[] = {
        {"<atlas", "XML error"},
        {"<skeleton/>", "root element"},
        {"<atlas/>", "missing attribute 'picture'"},
        {"<atlas picture='../secret.png'/>", "relative"},
        {"<atlas picture='/etc/passwd'/>", "relative"},
        {"<atlas picture='a//b.png'/>", "relative"},
        {"<atlas picture='p.png'><sub name='x' x='0' y='0' width='abc' height='4'/></atlas>", "not a number"},
        {"<atlas picture='p.png'><sub name='x' x='0' y='0' width='0' height='4'/></atlas>", "out of range"},
        {"<atlas picture='p.png'><sub name='x' x='-1' y='0' width='2' height='4'/></atlas>", "out of range"},
        {"<atlas picture='p.png'><sub name='x' x='0' y='0' height='4'/></atlas>", "required"},
        {"<atlas picture='p.png' width='8' height='8'><sub name='x' x='4' y='0' width='8' "
         "height='4'/></atlas>",
         "outside the picture"},
        {"<atlas picture='p.png'><sub name='x' width='1' height='1'/><sub name='x' width='1' "
         "height='1'/></atlas>",
         "duplicate"},
    };
    for (const Case& c : cases) {
        std::string err;
        EXPECT_FALSE(TextureAtlasParser::parse(c.text, "", &err).has_value()) << c.text;
        EXPECT_NE(err.find(c.fault), std::string::npos) << "got '" << err << "' for " << c.text;
    }
}

TEST_F(ArmatureTest, RegistryRefusesMissingAndDamagedFilesAndKeepsWhatItHad) {
    // The test relies on the fixture class having already registered a skeleton and an atlas as
    // "dummy".
    EXPECT_TRUE(mgr->hasSkeleton("dummy"));
    EXPECT_FALSE(mgr->addSkeletonFile("armature/nothing_here.xml", "ghost"));
    EXPECT_TRUE(logged("armature/nothing_here.xml"));
    EXPECT_FALSE(mgr->hasSkeleton("ghost"));

    // Emptied before the next call, so that logged() can match only what that call writes.
    logLines.clear();
    EXPECT_FALSE(mgr->addSkeletonFile("armature/broken_skeleton.xml", "dummy")); // over a good one
    EXPECT_TRUE(logged("unknown parent 'nobody'"));
    EXPECT_NE(mgr->getArmatureData("dummy"), nullptr) << "the refused file replaced nothing";
    // Nothing from the refused file may be left behind under its own armature name either.
    EXPECT_EQ(mgr->getArmatureData("broken"), nullptr);

    logLines.clear();
    EXPECT_FALSE(mgr->addTextureAtlas("armature/broken_atlas.xml", "dummy"));
    EXPECT_TRUE(logged("broken_atlas.xml"));
    // The lookup must still give the first atlas, as the failed load used the same name.
    EXPECT_EQ(mgr->getTextureAtlas("dummy")->picture, "armature/texture.png");
    EXPECT_FALSE(mgr->addTextureAtlas("armature/no_atlas.xml", "other"));
    EXPECT_FALSE(mgr->hasTextureAtlas("other"));
    // The skeleton file is good and only the atlas is missing, yet the call as a whole must report
    // failure.
    EXPECT_FALSE(mgr->addArmatureFileInfo("armature/skeleton.xml", "armature/no_atlas.xml", "pair"))
        << "both or it says so";
}

TEST_F(ArmatureTest, RegistryNamesLookupsAndRemoval) {
    // Drops what the fixture class registered, so the names below can come only from this test's
    // own calls.
    mgr->clear();
    ASSERT_TRUE(mgr->addArmatureFileInfo("armature/skeleton.xml")); // under the file's own name
    EXPECT_TRUE(mgr->hasSkeleton("dummy"));
    // Maps an armature back to the skeleton that holds it: spark is the second armature in the
    // same file.
    EXPECT_EQ(mgr->getSkeletonNameOf("spark"), "dummy");
    EXPECT_EQ(mgr->getArmatureNames(), (std::vector<std::string>{"dummy", "spark"}));
    ASSERT_TRUE(mgr->addTextureAtlas("armature/texture.xml", "dummy"));

    // Built and playing before the removal, so the later step has to read animation data the
    // registry no longer lists.
    Armature* built = Armature::create("dummy");
    built->getAnimation()->play("stand");
    EXPECT_TRUE(mgr->removeArmatureFileInfo("armature/skeleton.xml")); // by path
    // The removal by path already took this entry, so asking again by name finds nothing.
    EXPECT_FALSE(mgr->removeArmatureFileInfo("dummy"));
    EXPECT_EQ(mgr->getArmatureData("dummy"), nullptr);
    step(built, 25);
    EXPECT_NEAR(built->getBone("body")->getLocalTransform().y, 42.f, 1e-3)
        << "a built armature keeps its data";
    // Creating an unknown name still returns an object, one without data, so callers must test
    // hasData() and not the pointer.
    EXPECT_FALSE(Armature::create("dummy")->hasData());

    // A skeleton registered under another name: its armatures draw from that name's atlas.
    ASSERT_TRUE(mgr->addSkeletonFile("armature/skeleton.xml", "look2"));
    // The armature is still called dummy, but its atlas is found through the skeleton's registered
    // name, look2. The picture drawn below is therefore texture2.png.
    ASSERT_TRUE(mgr->addTextureAtlas("armature/texture2.xml", "look2"));
    Armature* a = Armature::create("dummy");
    a->visit(renderer, AffineTransform::IDENTITY, true);
    // One image for each of the armature's three slots. The ASSERT also guards the index on the
    // next line.
    ASSERT_EQ(renderer.images.size(), 3u);
    EXPECT_EQ(renderer.images[1].path, "armature/texture2.png");
}
