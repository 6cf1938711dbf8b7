// The generated assets in the build tree: every sound the game plays is a real Ogg Vorbis
// file, every picture it names is a readable PNG, the bitmap fonts and part manifests agree with
// their pictures, and the generator writes the same bytes on every run.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "support/ReadFile.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = PANDA_ASSETS_DIR;

// A default value means "not a PNG". The size can be filled in while ok is still false, when the
// header is right but the end of the file is not, so callers check ok first.
struct PngSize {
    bool ok = false;
    std::uint32_t width = 0, height = 0;
};

// Reads a number with its highest byte first. The uint8_t casts keep a char above 0x7F from being
// sign-extended and spoiling the other bytes.
std::uint32_t be32(const std::string& s, size_t at) {
    return (std::uint32_t(std::uint8_t(s[at])) << 24) | (std::uint32_t(std::uint8_t(s[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(s[at + 2])) << 8) | std::uint32_t(std::uint8_t(s[at + 3]));
}

PngSize pngSize(const fs::path& p) {
    std::string s = readFile(p);
    PngSize r;
    // Signature (8 bytes) and IHDR chunk (25 bytes) must both be there before the fixed positions
    // 16 and 20 can be read.
    if (s.size() < 33 || s.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || s.compare(12, 4, "IHDR") != 0) return r;
    r.width = be32(s, 16);
    r.height = be32(s, 20);
    // A PNG ends with an empty IEND chunk of 12 bytes: length, type and checksum, four bytes each.
    // The type therefore starts 8 bytes before the end, and a file cut short or with bytes added
    // behind it fails here.
    r.ok = s.compare(s.size() - 8, 4, "IEND") == 0;
    return r;
}

// The sounds the game plays, by folder.
const char* const kSounds[] = {
    "Scene/music_cinma.ogg",
    "Scene/music_scene.ogg",
    "Scene/music_battle3_4.ogg",
    "Scene/music_battle5.ogg",
    "Scene/music_battle1_2.ogg",
    "Scene/sound_showboss.ogg",
    "Scene/music_3battle1.ogg",
    "Scene/music_3battle2.ogg",
    "Scene/music_3battle3.ogg",
    "RoleAttack/sound_panda_attack_1.ogg",
    "RoleAttack/sound_panda_attack_2.ogg",
    "RoleAttack/sound_panda_attack_3.ogg",
    "RoleAttack/sound_panda_skill1.ogg",
    "RoleAttack/sound_panda_skill2.ogg",
    "RoleAttack/sound_panda_skill3.ogg",
    "RoleAttack/sound_panda_skill4.ogg",
    "CommonAttack/hit_0.ogg",
    "CommonAttack/sound_addhp.ogg",
    "CommonAttack/HitMob.ogg",
    "Common/sound_battle_buygold.ogg",
    "Common/sound_battle_getgold.ogg",
    "Common/sound_changescene.ogg",
    "Common/sound_chengjiu.ogg",
    "Common/sound_click.ogg",
    "Common/sound_click_levelup.ogg",
    "Common/sound_Fight.ogg",
    "Common/sound_getmon.ogg",
    "Common/sound_revive.ogg",
    "Common/sound_battle_gettreasure.ogg",
    "Common/sound_levelup_success.ogg",
    "Common/sound_lose.ogg",
    "Common/sound_release_skill.ogg",
    "Common/sound_sell_equip.ogg",
    "Common/sound_skill_up.ogg",
    "Common/sound_start_game.ogg",
    "Common/sound_wear_equip.ogg",
    "Common/sound_win.ogg",
};

TEST(GeneratedAssets, EverySoundIsAnOggVorbisStream) {
    size_t total = 0;
    for (const char* name : kSounds) {
        fs::path p = kAssets / "sounds/ogg" / name;
        std::string s = readFile(p);
        // Stops at a missing or tiny file, before the positions further on are read.
        ASSERT_GT(s.size(), 200u) << p;
        EXPECT_EQ(s.compare(0, 4, "OggS"), 0) << p;
        // the first packet is the Vorbis identification header: mono, 22050 Hz
        size_t id = s.find("\x01vorbis");
        ASSERT_NE(id, std::string::npos) << p;
        // Counted from the packet type byte: 1 byte of type, 6 of "vorbis" and 4 of version put
        // the channel count at 11 and the sample rate at 12.
        EXPECT_EQ(std::uint8_t(s[id + 11]), 1u) << p;
        // The rate is stored with its lowest byte first, unlike the numbers in a PNG. 22050 is
        // 0x5622, so the bytes are 0x22, 0x56, 0; three bytes are enough for that, and the fourth
        // is not looked at.
        std::uint32_t rate = std::uint32_t(std::uint8_t(s[id + 12])) |
                             (std::uint32_t(std::uint8_t(s[id + 13])) << 8) |
                             (std::uint32_t(std::uint8_t(s[id + 14])) << 16);
        EXPECT_EQ(rate, 22050u) << p;
        total += s.size();
    }
    // The limit of 3 MiB is for the sum of the listed sounds, not for a single file.
    EXPECT_LT(total, 3u * 1024 * 1024) << "the sounds should stay small";
}

TEST(GeneratedAssets, EveryEquipmentPictureExistsForEveryTierKindAndQuality) {
    // Tiers 6 to 8 are left out of the list on purpose of the numbering, which jumps from 5 to 9;
    // with four kinds and four qualities this makes 6 * 4 * 4 = 96 pictures.
    for (int tier : {1, 2, 3, 4, 5, 9})
        for (int kind = 1; kind <= 4; ++kind)
            for (int quality = 1; quality <= 4; ++quality) {
                // The file name packs the three numbers into decimal digits: tier 9, kind 2,
                // quality 3 is 923.png. This works while kind and quality stay below 10.
                fs::path p = kAssets / "equip" / (std::to_string(tier * 100 + kind * 10 + quality) + ".png");
                PngSize size = pngSize(p);
                ASSERT_TRUE(size.ok) << p;
                EXPECT_EQ(size.width, 60u) << p;
                EXPECT_EQ(size.height, 60u) << p;
            }
}

TEST(GeneratedAssets, NamedPicturesAreReadablePngs) {
    // Collects the names first, those written out here and those built by the loops below, so that
    // one loop at the end puts them through the same checks.
    std::vector<std::string> names = {"battle_bar_hp.png",
                                      "img_joystick.png",
                                      "img_joystick_bg.png",
                                      "battle_skill_mark.png",
                                      "battle_salve_1.png",
                                      "salve_icon.png",
                                      "salve3_icon.png",
                                      "gold_icon.png",
                                      "win_light.png",
                                      "select_frame.png",
                                      "select_frame2.png",
                                      "check.png",
                                      "moregame.png",
                                      "accept.png",
                                      "battle_skill1_1.png",
                                      "battle_skill2_1.png",
                                      "battle_skill3_1.png",
                                      "battle_dazhao_1.png",
                                      "battle_skill5_1.png",
                                      "battle_skill6_1.png",
                                      "newHandGuide/rising.png",
                                      "newHandGuide/skillopen.png",
                                      "Dialog/panda.png",
                                      "store/9005.png",
                                      "store/9006.png"};
    for (int n = 1; n <= 10; ++n)
        names.push_back("newHandGuide/" + std::to_string(n) + ".png");
    // The first frame has no number in its name, so the numbered ones start at 2.
    names.push_back("newHandGuide_frame.png");
    for (int n = 2; n <= 8; ++n)
        names.push_back("newHandGuide_frame" + std::to_string(n) + ".png");
    for (int n = 1; n <= 10; ++n) {
        char id[8];
        // Two digits with a leading zero: 1 becomes "01" and 10 stays "10", giving boss01icon.png
        // and boss10icon.png.
        std::snprintf(id, sizeof id, "%02d", n);
        names.push_back(std::string("partnerIcon/boss") + id + "icon.png");
        names.push_back(std::string("partnerIcon/boss") + id + "name.png");
    }
    for (int q = 1; q <= 5; ++q)
        names.push_back("partnerIcon/partnerquality/quality" + std::to_string(q) + ".png");
    for (int skill :
         {111, 112, 121, 122, 211, 212, 221, 222, 311, 312, 321, 322, 411, 412, 421, 422, 511, 512, 521, 522})
        names.push_back("partnerSkillIcon/" + std::to_string(skill) + ".png");
    for (int title :
         {1104, 1404, 1704, 2002, 1105, 1603, 2003, 2004, 1003, 1502, 2005, 1004, 1205, 1902, 2006, 2101})
        names.push_back("title_img/" + std::to_string(title) + ".png");
    for (const char* boss : {"01bosslion", "01bosssheep", "02bossturtle", "02bosssnake", "03bosspangolin",
                             "03bosssixfish", "04bossbear", "04bosseagle", "05bossbigface", "05bossgirl"})
        names.push_back(std::string("Dialog/") + boss + ".png");
    // Each look has one back picture and four numbered ones, so nine looks add 45 names.
    for (int look = 1; look <= 9; ++look) {
        names.push_back("battleView/bg_" + std::to_string(look) + "_back.png");
        for (int s = 1; s <= 4; ++s)
            names.push_back("battleView/bg_" + std::to_string(look) + "_" + std::to_string(s) + ".png");
    }
    for (const std::string& n : names) {
        PngSize size = pngSize(kAssets / n);
        // An unreadable picture ends the test here, as its width and height would mean nothing.
        ASSERT_TRUE(size.ok) << n;
        EXPECT_GE(size.width, 8u) << n;
        EXPECT_LE(size.width, 1024u) << n;
        EXPECT_GE(size.height, 8u) << n;
        EXPECT_LE(size.height, 1024u) << n;
        // Backgrounds have one exact size on top of the general range of 8 to 1024; rfind with
        // position 0 picks them by the start of their path.
        if (n.rfind("battleView/", 0) == 0) {
            EXPECT_EQ(size.width, 800u) << n;
            EXPECT_EQ(size.height, 480u) << n;
        }
    }
}

TEST(GeneratedAssets, BitmapFontGlyphsLieInsideTheirAtlas) {
    for (const char* font : {"damage_normal", "damage_critical", "heal_num", "combat_num", "gold_num",
                             "level_num", "combo_num"}) {
        std::string text = readFile(kAssets / "fonts" / (std::string(font) + ".json"));
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        // The checks go from the outside in: the text must parse and be an object before HasMember
        // may be asked, and a member must exist before its type is. rapidjson does not allow these
        // calls on the wrong kind of value.
        ASSERT_FALSE(doc.HasParseError()) << font;
        ASSERT_TRUE(doc.IsObject() && doc.HasMember("picture") && doc["picture"].IsString()) << font;
        ASSERT_TRUE(doc.HasMember("lineHeight") && doc["lineHeight"].IsInt() && doc.HasMember("base") &&
                    doc["base"].IsInt())
            << font;
        EXPECT_GT(doc["lineHeight"].GetInt(), 0);
        // The base is measured within the line, so it may equal the line height but not pass it.
        EXPECT_LE(doc["base"].GetInt(), doc["lineHeight"].GetInt());
        // The picture's path starts at the assets root, not at the folder of the font.
        PngSize atlas = pngSize(kAssets / doc["picture"].GetString());
        ASSERT_TRUE(atlas.ok) << font;
        ASSERT_TRUE(doc.HasMember("glyphs") && doc["glyphs"].IsObject()) << font;
        const auto& glyphs = doc["glyphs"];
        // Numbers are what these fonts print, so a single missing digit would leave a hole in a
        // label.
        for (const char* digit : {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"})
            EXPECT_TRUE(glyphs.HasMember(digit)) << font << " lacks " << digit;
        for (auto it = glyphs.MemberBegin(); it != glyphs.MemberEnd(); ++it) {
            const auto& g = it->value;
            // The keys are asserted before they are read below. The two offsets just have to be
            // whole numbers; their range is left open, so a negative one is accepted.
            for (const char* key : {"x", "y", "w", "h", "xoffset", "yoffset", "xadvance"})
                ASSERT_TRUE(g.HasMember(key) && g[key].IsInt())
                    << font << " " << it->name.GetString() << " " << key;
            EXPECT_GE(g["x"].GetInt(), 0);
            EXPECT_GE(g["y"].GetInt(), 0);
            EXPECT_GT(g["w"].GetInt(), 0);
            EXPECT_GT(g["h"].GetInt(), 0);
            // The right edge may touch the atlas border: a glyph at x 120 with a width of 8 fits
            // an atlas 128 wide, while x 121 would reach one pixel outside.
            EXPECT_LE(g["x"].GetInt() + g["w"].GetInt(), int(atlas.width))
                << font << " " << it->name.GetString();
            EXPECT_LE(g["y"].GetInt() + g["h"].GetInt(), int(atlas.height))
                << font << " " << it->name.GetString();
            // A zero advance would draw the next character on top of this one.
            EXPECT_GT(g["xadvance"].GetInt(), 0);
        }
    }
    // the fight point and damage labels need their signs
    std::string damage = readFile(kAssets / "fonts/damage_normal.json");
    // Searches the raw text for the minus sign in quotes, as it is written when used as a glyph's
    // key. Damage labels such as "-100" start with it.
    EXPECT_NE(damage.find("\"-\""), std::string::npos);
}

TEST(GeneratedAssets, FighterPartManifestsMatchTheirPictures) {
    // Gathers the folders of fighters, hero armour and weapons, so that one loop can hold them to
    // the same rules.
    std::vector<std::string> folders;
    for (const char* name :
         {"01sloth",       "01rabbit",    "01bosslion", "01bosssheep", "02jellyfish",    "02crab",
          "02bossturtle",  "02bosssnake", "03bat",      "03scorpion",  "03bosspangolin", "03bosssixfish",
          "04mushroom",    "04tree",      "04bossbear", "04bosseagle", "05cat",          "05zombie",
          "05bossbigface", "05bossgirl",  "smallpanda", "trap01",      "trap05"})
        folders.push_back(std::string("armatures/") + name + "/parts");
    for (int set = 1; set <= 5; ++set)
        folders.push_back("armatures/panda/parts/set" + std::to_string(set));
    // Weapon sets start at 0, one lower than the armour sets above.
    for (int set = 0; set <= 5; ++set)
        folders.push_back("armatures/panda_weapon/parts/set" + std::to_string(set));
    for (const std::string& folder : folders) {
        std::string text = readFile(kAssets / folder / "manifest.json");
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        ASSERT_FALSE(doc.HasParseError()) << folder;
        ASSERT_TRUE(doc.IsObject() && doc.HasMember("parts") && doc["parts"].IsArray()) << folder;
        // An empty list would pass the loop below without checking anything, so it is refused
        // here.
        ASSERT_GT(doc["parts"].Size(), 0u) << folder;
        for (const auto& part : doc["parts"].GetArray()) {
            ASSERT_TRUE(part.HasMember("picture") && part["picture"].IsString()) << folder;
            std::string pic = part["picture"].GetString();
            // The manifest gives paths from the assets root, and each must lie in the manifest's
            // own folder; the slash at the end keeps "set1" from matching a longer folder name.
            EXPECT_EQ(pic.rfind(folder + "/", 0), 0u) << pic;
            PngSize size = pngSize(kAssets / pic);
            ASSERT_TRUE(size.ok) << pic;
            // The manifest repeats the picture's size, so a picture drawn anew at another size
            // without its manifest is caught here.
            EXPECT_EQ(int(size.width), part["width"].GetInt()) << pic;
            EXPECT_EQ(int(size.height), part["height"].GetInt()) << pic;
            for (const char* a : {"anchorX", "anchorY"}) {
                ASSERT_TRUE(part.HasMember(a) && part[a].IsNumber()) << pic;
                // An anchor may lie outside the picture, so the range is wider than 0 to 1, with
                // half a unit to spare on either side.
                EXPECT_GE(part[a].GetDouble(), -0.5) << pic;
                EXPECT_LE(part[a].GetDouble(), 1.5) << pic;
            }
        }
    }
    // the hero's body has the same parts in every armour set
    for (int set = 1; set <= 5; ++set)
        for (const char* part : {"head", "body", "arm_front", "arm_back", "leg_front", "leg_back"})
            EXPECT_TRUE(fs::exists(kAssets / ("armatures/panda/parts/set" + std::to_string(set)) /
                                   (std::string(part) + ".png")))
                << set << " " << part;
}

// Runs the generator on a subset of its files into a fresh folder; returns that folder.
fs::path generate(const std::string& tag) {
    // The tag keeps the two folders of one test apart, and the process id keeps test runs apart.
    fs::path dir = fs::temp_directory_path() / ("panda-assetgen-" + tag + "-" + std::to_string(::getpid()));
    // Files left by an earlier run would be compared and counted as if this run had made them.
    fs::remove_all(dir);
    // The --only prefixes pick a sample from different kinds of output, which keeps the two runs
    // short. The source folder is joined to the text around it by the compiler, so that macro must
    // be a string literal. Normal output is dropped, while errors still reach the test's log.
    std::string cmd =
        std::string("\"") + PANDA_BINARY_DIR + "/tools/panda_assetgen\" --out \"" + dir.string() +
        "\" --only equip/1 --only equip/9 --only fonts/ --only armatures/01bosslion --only partnerIcon/"
        " --only title_img/ --only battleView/bg_2_ --only sounds/ogg/Common/sound_click"
        " --only sounds/ogg/Scene/sound_showboss --sheets \"" PANDA_SOURCE_DIR
        "/assets/armatures/sheets.json\" > /dev/null";
    // A fatal assertion needs a function that returns void, so a failed run is recorded here and
    // the folder is returned all the same.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return dir;
}

TEST(GeneratedAssets, GeneratorIsDeterministic) {
    if (!fs::exists(fs::path(PANDA_BINARY_DIR) / "tools/panda_assetgen"))
        GTEST_SKIP() << "the asset generator is not built in this tree";
    // Both runs get the same arguments apart from the output folder, so any difference in the
    // bytes comes from the generator itself.
    fs::path a = generate("a"), b = generate("b");
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(a)) {
        // Directories have no bytes to compare, and files whose names start with a dot are passed
        // over.
        if (!entry.is_regular_file() || entry.path().filename().string()[0] == '.') continue;
        // The path below the first folder is what finds the same file in the second folder and in
        // the build tree.
        fs::path rel = fs::relative(entry.path(), a);
        std::string bytes = readFile(entry.path());
        EXPECT_EQ(bytes, readFile(b / rel)) << rel << " differs between two runs";
        // The build's copy is a third run to compare with. It also shows that choosing files with
        // --only does not change what is in them.
        EXPECT_EQ(bytes, readFile(kAssets / rel)) << rel << " differs from the build's copy";
        ++files;
    }
    // Without a lower bound, a generator that wrote nothing would pass, as the loop would have
    // nothing to compare.
    EXPECT_GT(files, 100u);
    fs::remove_all(a);
    fs::remove_all(b);
}

} // namespace
