// The autoplayer: it reaches the game only through a player's inputs, it picks the stages in
// campaign order, and its report reads back.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/autoplay/AutoplayReport.h"
#include "game/autoplay/Autoplayer.h"
#include "support/ReadFile.h"

namespace fs = std::filesystem;

namespace {} // namespace

// No back door: of the autoplayer's files only GameView.cpp looks into the game's own classes,
// only through the profile's and the stage table's getters; everything it does goes through
// AutoplayInput (a finger or a key).
TEST(AutoplayNoBackDoor, OnlyTheReadOnlyViewIncludesGameClassesAndItCallsNoSetters) {
    const fs::path dir = fs::path(PANDA_SOURCE_DIR) / "game" / "autoplay";
    // Matches quoted includes whose path begins with game/ and captures that path, so system
    // headers in angle brackets and engine/ headers never reach the checks below.
    const std::regex include(R"(#include\s+"(game/[^"]+)\")");
    // The complete list of game headers the view may read. A new read of the game's state from
    // GameView.cpp fails here until its header is added, which makes each widening a deliberate
    // step.
    const std::set<std::string> readHeaders = {
        "game/battle/MapInfoMgr.h",           "game/profile/PlayerInfoMgr.h", "game/foundation/StageId.h",
        "game/partners/PartnerInfoManager.h", "game/partners/PartnerData.h",  "game/frontend/StoreData.h"};
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string text = readFile(entry.path());
        const std::string name = entry.path().filename().string();
        ++files;
        // Walks each match in the file's text; the default-constructed iterator is the end marker,
        // and group 1 of a match is the header's path.
        for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it) {
            const std::string header = (*it)[1];
            // rfind with position 0 can match only at the start, so this is a prefix test: the
            // autoplayer's own headers may be included from each of its files.
            if (header.rfind("game/autoplay/", 0) == 0) continue;
            EXPECT_EQ(name, "GameView.cpp") << name << " includes " << header;
            EXPECT_TRUE(readHeaders.count(header)) << "GameView.cpp reads " << header;
        }
        if (name == "GameView.cpp") {
            // The profile only by a const reference, and no operation that changes a record.
            EXPECT_NE(text.find("const PlayerInfoMgr& profile"), std::string::npos);
            // Looks for a member call whose name begins with one of these verbs, after a dot or an
            // arrow. The \w* makes it a prefix match: profile.setGold( is caught, and so is a
            // harmless name such as .used( or a smart pointer's .reset(, so the view has to do
            // without those too.
            const std::regex changes(
                R"((->|\.)\s*(set|gain|add|use|buy|sell|enter|unLock|save|delete|remove|reset)\w*\s*\()");
            EXPECT_FALSE(std::regex_search(text, changes))
                << "GameView.cpp calls an operation that changes the game";
        }
    }
    // Guards against an empty pass: with a wrong or thinned-out directory the loop would check
    // little or nothing and still succeed.
    EXPECT_GE(files, 8);
    // The program's side: the autoplayer's input is the touch dispatch and the key router.
    const std::string main = readFile(fs::path(PANDA_SOURCE_DIR) / "app" / "main.cpp");
    // The position must be asserted before it is used, because substr throws when it is given npos
    // as its start.
    const auto at = main.find("class HostAutoplayInput");
    ASSERT_NE(at, std::string::npos);
    // Cuts out the text from the class name to the first "};" after it. An inner block ending in
    // "};" would end the cut early and could hide the two calls searched for next.
    const std::string impl = main.substr(at, main.find("};", at) - at);
    EXPECT_NE(impl.find("dispatchTouchBegan"), std::string::npos);
    EXPECT_NE(impl.find("_keys.press"), std::string::npos);
}

// Stage ids are chapter * 10000 + stage * 100, so 20600 is chapter 2, stage 6. The raids go on
// from there: raid 1 starts at 60100 and raid 2 at 70100. An expected 0 means there is nothing to
// play.
TEST(AutoplayCampaign, NextStageFollowsTheStoryThenTheOpenRaids) {
    struct Case {
        const char* what;
        std::map<int, int> stars;
        int raidsOpen;
        std::map<int, std::map<int, int>> raids;
        bool playRaids;
        int expected;
    };
    // The finished story: five chapters of six stages, 10100 to 50600, each with three stars.
    std::map<int, int> story;
    for (int c = 1; c <= 5; ++c)
        for (int s = 1; s <= 6; ++s)
            story[c * 10000 + s * 100] = 3;
    std::map<int, int> allBut26 = story;
    allBut26[20600] = 0; // a record without stars is not a win
    // Two orders are pinned here. A gap in the story comes before an open raid (20600 with one
    // raid open), and within the raids a finished raid leads on only if the next is open: with
    // raid 1 won, two open raids give 70100, one gives 0.
    const Case cases[] = {
        {"a new slot", {}, 0, {}, true, 10100},
        {"after the tutorial and 1-1", {{90000, 5}, {10100, 2}}, 0, {}, true, 10200},
        {"a gap is filled first", {{10100, 2}, {10300, 1}}, 0, {}, true, 10200},
        {"a lost stage is played again", allBut26, 1, {}, true, 20600},
        {"story done, no raid open", story, 0, {}, true, 0},
        {"story done, raids not wanted", story, 3, {}, false, 0},
        {"the first raid", story, 1, {}, true, 60100},
        {"into the second raid",
         story,
         2,
         {{1, {{60100, 1}, {60200, 1}, {60300, 1}, {60400, 1}, {60500, 1}, {60600, 1}}}},
         true,
         70100},
        {"the second raid still closed",
         story,
         1,
         {{1, {{60100, 1}, {60200, 1}, {60300, 1}, {60400, 1}, {60500, 1}, {60600, 1}}}},
         true,
         0},
    };
    for (const auto& c : cases) {
        ProfileSnapshot s;
        s.loaded = true;
        s.stars = c.stars;
        s.raidsOpen = c.raidsOpen;
        s.raids = c.raids;
        EXPECT_EQ(Autoplayer::nextStage(s, c.playRaids), c.expected) << c.what;
    }
}

TEST(AutoplayCampaign, AWallLostThreeTimesSendsTheHeroTwiceToAStageItCanWin) {
    struct Case {
        const char* what;
        std::map<int, int> stars;
        std::map<int, int> losses; // stage -> losses in a row
        int replaysSinceLoss;
        int expected;
        // The defaults let the rows about the story alone stop after the expected stage; they then
        // run with no raid open.
        int raidsOpen = 0;
        std::vector<int> raidEntries = {};
        std::map<int, std::map<int, int>> raids = {};
    };
    // Won up to chapter 4, stage 4, with two stars each: the bound in the inner loop stops chapter
    // 4 at 40400, so the next stage, the wall in most story rows, is 40500.
    std::map<int, int> to44;
    for (int c = 1; c <= 4; ++c)
        for (int s = 1; s <= 6 && c * 10000 + s * 100 <= 40400; ++s)
            to44[c * 10000 + s * 100] = 2;
    // Taking out 40100 to 40400 leaves 30600 as the last win, so a wall at 40100 has to step back
    // over a chapter border.
    std::map<int, int> to36 = to44;
    for (int s = 1; s <= 4; ++s)
        to36.erase(40000 + s * 100);
    // Chapters 4 and 5 are overwritten with one star each. The fallback to 50600 in the rows below
    // therefore shows that the story's last stage is taken without three stars.
    std::map<int, int> story = to44;
    for (int c = 4; c <= 5; ++c)
        for (int s = 1; s <= 6; ++s)
            story[c * 10000 + s * 100] = 1;
    std::map<int, int> raid1;
    for (int s = 1; s <= 6; ++s)
        raid1[60000 + s * 100] = 3;
    // 80200 is won with one star on purpose: at the wall 80300 the replay must pass over it to
    // 80100, which has three. With no entries left for raid 3 it falls back to 70600, the last
    // three-star stage of raid 2.
    const std::map<int, std::map<int, int>> toRaid3 = {
        {1, raid1},
        {2, {{70100, 3}, {70200, 2}, {70300, 2}, {70400, 2}, {70500, 2}, {70600, 3}}},
        {3, {{80100, 3}, {80200, 1}}}};
    // In raidEntries the first number belongs to raid 1, so {0, 3, 3} skips it and gives 70100. A
    // raid whose next stage was lost is passed over unless it has a three-star win to replay: with
    // 60300 lost, 60200 is replayed at four stars, but at two stars the choice falls back to
    // 40400.
    const Case cases[] = {
        {"not lost yet", to44, {}, 0, 40500},
        {"lost twice", to44, {{40500, 2}}, 0, 40500},
        {"lost three times: the stage before", to44, {{40500, 3}}, 0, 40400},
        {"... once more", to44, {{40500, 3}}, 1, 40400},
        {"two replays done: the wall again", to44, {{40500, 3}}, 2, 40500},
        {"lost a fourth time", to44, {{40500, 4}}, 0, 40500},
        {"lost six times: grinding again", to44, {{40500, 6}}, 0, 40400},
        {"a chapter's first stage: the chapter before's last", to36, {{40100, 3}}, 0, 30600},
        {"nothing won before it", {}, {{10100, 3}}, 0, 10100},
        {"an open raid instead", to44, {{40500, 3}}, 0, 60100, 3, {3, 3, 3}},
        {"the open raid's next stage",
         to44,
         {{40500, 3}},
         1,
         60300,
         3,
         {2, 3, 3},
         {{1, {{60100, 1}, {60200, 2}}}}},
        {"a raid not to be entered today: the next one", to44, {{40500, 3}}, 0, 70100, 2, {0, 3, 3}},
        {"no raid to be entered today: the first raid's next stage tomorrow",
         to44,
         {{40500, 3}},
         0,
         60100,
         3,
         {0, 0, 0}},
        {"a raid stage lost at its last try is no grinding: the next raid",
         to44,
         {{40500, 3}, {60100, 1}},
         0,
         70100,
         2,
         {3, 3, 3}},
        {"... nor the story's wall", to44, {{40500, 3}, {60100, 1}, {70100, 2}}, 0, 40400, 2, {3, 3, 3}},
        {"... but a raid stage won with three stars is",
         to44,
         {{40500, 3}, {60300, 1}, {70100, 1}},
         0,
         60200,
         2,
         {3, 3, 3},
         {{1, {{60100, 3}, {60200, 4}}}}},
        {"... one won with two is not",
         to44,
         {{40500, 3}, {60300, 1}, {70100, 1}},
         0,
         40400,
         2,
         {3, 3, 3},
         {{1, {{60100, 2}, {60200, 2}}}}},
        {"raids only when grinding", to44, {{40500, 2}}, 0, 40500, 3, {3, 3, 3}},
        {"the story done: the raids in order", story, {}, 0, 80300, 3, {3, 3, 3}, toRaid3},
        {"a raid wall: its last stage before won with three stars",
         story,
         {{80300, 3}},
         0,
         80100,
         3,
         {3, 3, 3},
         toRaid3},
        {"... out of its entries: the raid before's", story, {{80300, 3}}, 0, 70600, 3, {3, 3, 0}, toRaid3},
        {"... no raid to be entered: the story's last", story, {{80300, 3}}, 1, 50600, 3, {0, 0, 0}, toRaid3},
        {"... replays done: the wall", story, {{80300, 3}}, 2, 80300, 3, {3, 3, 3}, toRaid3},
        {"a raid's first stage: the raid before's last",
         story,
         {{70100, 3}},
         0,
         60600,
         3,
         {3, 3, 3},
         {{1, raid1}}},
        {"nothing won well: the last won", story, {{60200, 3}}, 0, 60100, 1, {3, 3, 3}, {{1, {{60100, 1}}}}},
    };
    const AutoplayPolicy policy = AutoplayPolicy::standard();
    // The rows are written for these two numbers: losses of 3 and 6 start grinding while 4 does
    // not, and a second replay ends it. If the standard policy changes, the test stops here
    // instead of failing row by row.
    ASSERT_EQ(policy.grindAfterLosses, 3);
    ASSERT_EQ(policy.grindReplays, 2);
    for (const auto& c : cases) {
        ProfileSnapshot s;
        s.loaded = true;
        s.stars = c.stars;
        s.raidsOpen = c.raidsOpen;
        s.raidEntries = c.raidEntries;
        s.raids = c.raids;
        EXPECT_EQ(Autoplayer::stageToPlay(s, policy, c.losses, c.replaysSinceLoss), c.expected) << c.what;
    }
    // Without grinding in the policy the wall is always played.
    AutoplayPolicy never = policy;
    // With zero replays allowed, the three losses that gave 40400 above must give the wall 40500.
    never.grindReplays = 0;
    ProfileSnapshot s;
    s.stars = to44;
    EXPECT_EQ(Autoplayer::stageToPlay(s, never, {{40500, 3}}, 0), 40500);
}

TEST(AutoplayReport, CsvAndJsonCarryEveryRowAndTheSummary) {
    AutoplayReport r;
    // won and stars are left at their defaults, which the first CSV row expects to be written as
    // 0,0.
    StageAttempt lost;
    lost.stage = 10300;
    lost.attempt = 1;
    lost.battleSeconds = 61.5;
    lost.heroLevel = 9;
    lost.fightPoint = 990;
    lost.heroFightPoint = 870;
    lost.recommendedFightPoint = 1022;
    lost.goldBefore = 100;
    lost.goldAfter = 340;
    lost.deaths = 2;
    lost.revives = 1;
    // The copy differs just in attempt, won and stars, so the two expected rows differ in those
    // columns alone.
    StageAttempt won = lost;
    won.attempt = 2;
    won.won = true;
    won.stars = 4;
    r.add(lost);
    r.add(won);
    r.summary.stagesWon = 1;
    r.summary.attempts = 2;
    r.summary.playSeconds = 200;
    r.summary.daysWaited = 3;
    // The quotes inside the text make the JSON writer prove its escaping: unescaped, they would
    // end the string early and the parse below would fail.
    r.summary.endReason = "until \"reached\"";

    const std::string csv = r.toCsv();
    // The line break at the end pins revives as the last column. Readers depend on names and
    // order, so a new column has to be added here and in both rows.
    EXPECT_NE(csv.find("stage,attempt,won,stars,battle_seconds,hero_level,fight_point,hero_fight_point,"
                       "recommended_fight_point,gold_before,gold_after,deaths,revives\n"),
              std::string::npos);
    // The seconds are written with two decimals, 61.5 as 61.50, and won as 0 or 1.
    EXPECT_NE(csv.find("10300,1,0,0,61.50,9,990,870,1022,100,340,2,1\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("10300,2,1,4,61.50,9,990,870,1022,100,340,2,1\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find("# stages_won,1\n"), std::string::npos);
    EXPECT_NE(csv.find("# days_waited,3\n"), std::string::npos);

    rapidjson::Document doc;
    // This has to be an ASSERT: indexing a document that failed to parse would trip RapidJSON's
    // own assertions instead of reporting the text.
    ASSERT_FALSE(doc.Parse(r.toJson().c_str()).HasParseError()) << r.toJson();
    ASSERT_EQ(doc["attempts"].Size(), 2u);
    EXPECT_EQ(doc["attempts"][1]["stars"].GetInt(), 4);
    EXPECT_TRUE(doc["attempts"][1]["won"].GetBool());
    EXPECT_EQ(doc["attempts"][0]["recommended_fight_point"].GetInt(), 1022);
    EXPECT_EQ(doc["attempts"][0]["hero_fight_point"].GetInt(), 870);
    EXPECT_EQ(doc["summary"]["days_waited"].GetInt(), 3);
    EXPECT_STREQ(doc["summary"]["end"].GetString(), "until \"reached\"");

    // A run without attempts must still give valid JSON with attempts as an empty array, not a
    // missing member.
    AutoplayReport empty;
    ASSERT_FALSE(doc.Parse(empty.toJson().c_str()).HasParseError()) << empty.toJson();
    EXPECT_EQ(doc["attempts"].Size(), 0u);

    // A report that cannot be written is a failure, not a crash.
    EXPECT_FALSE(r.write("/nonexistent-dir/report.csv"));
}

TEST(AutoplayCampaign, BetterPieceIsTheBackpackPlaceThatBeatsTheWornOneMost) {
    struct Case {
        const char* what;
        std::vector<int> backpack;
        std::vector<int> equips;
        int expected; // the place among the non-empty entries; -1 none
    };
    // Zeros in the backpack are skipped when counting places: in {11201, 0, 22101, 12102} the
    // winner 22101 has index 2 but place 1. An equal piece is no gain, so 12101 against a worn
    // 12101 gives -1.
    const Case cases[] = {
        {"empty backpack", {}, {11101, 12101, 0, 0}, -1},
        {"nothing better", {11101, 12101}, {11102, 12101, 0, 0}, -1},
        {"an empty kind is filled", {13101}, {11101, 12101, 0, 0}, 0},
        {"the biggest gain wins", {11201, 0, 22101, 12102}, {11101, 12101, 0, 0}, 1},
        {"empty entries take no place", {0, 0, 12301}, {11101, 12101, 0, 0}, 0},
        {"the tutorial armour (tier 9) beats the first tier", {92101}, {11101, 12101, 0, 0}, 0},
        {"... and gives way to the second", {22101}, {11101, 92212, 0, 0}, 0},
        {"not equipment (an item id)", {90001}, {11101, 0, 0, 0}, -1},
    };
    for (const auto& c : cases) {
        ProfileSnapshot s;
        s.backpack = c.backpack;
        s.equips = c.equips;
        EXPECT_EQ(Autoplayer::betterPiece(s), c.expected) << c.what;
    }
}

// Places are counted as for betterPiece, without the zeros. A piece equal to the worn one is sold
// too, while a better one is kept.
TEST(AutoplayHubChoices, PiecesToSellAreTheWorseOnesOfEachKindButTheSparesKept) {
    struct Case {
        const char* what;
        std::vector<int> backpack;
        int spares;
        std::vector<int> expected; // places among the non-empty entries
    };
    const std::vector<int> worn = {21205, 12101, 0, 0};
    // In the row with one spare, 21101 is kept as the best of 11101, 21101 and 11201, and 12101 as
    // the sole one of its kind, which leaves places 0 and 3 to sell.
    const Case cases[] = {
        {"worse, equal and better", {11101, 0, 12101, 31101}, 0, {0, 1}},
        {"the piece to wear is kept", {31101, 11101}, 0, {1}},
        {"no worn piece of its kind: kept", {13101, 14101}, 0, {}},
        {"the best spare of each kind kept", {11101, 21101, 12101, 11201}, 1, {0, 3}},
        {"not equipment", {90001}, 0, {}},
    };
    for (const auto& c : cases) {
        ProfileSnapshot s;
        s.backpack = c.backpack;
        s.equips = worn;
        EXPECT_EQ(Autoplayer::piecesToSell(s, c.spares), c.expected) << c.what;
    }
}

// From the policy's level on, the gold is saved while one of the policy's assists is not bought.
TEST(AutoplayHubChoices, SavesForTheAssistsFromThePolicysLevelUntilBothAreBought) {
    AutoplayPolicy policy = AutoplayPolicy::standard();
    policy.assists = {90006, 90007};
    policy.saveForAssistsFromLevel = 20;
    struct Case {
        int level;
        std::vector<int> bought;
        bool saving;
    };
    // The level limit is inclusive: 19 does not save, 20 does. Both assists must be bought to end
    // the saving, in either order, and buying something else, such as 90001, does not count.
    const Case cases[] = {
        {19, {}, false},     {20, {}, true}, {35, {90006}, true}, {35, {90007, 90006}, false},
        {35, {90001}, true},
    };
    for (const Case& c : cases) {
        ProfileSnapshot s;
        s.level = c.level;
        s.storeBought = c.bought;
        EXPECT_EQ(Autoplayer::savingForAssists(s, policy), c.saving) << "level " << c.level;
    }
    // Zero is a switch, not a limit: compared as a level, 40 with nothing bought would count as
    // saving.
    policy.saveForAssistsFromLevel = 0;
    ProfileSnapshot s;
    s.level = 40;
    EXPECT_FALSE(Autoplayer::savingForAssists(s, policy)) << "saving switched off";
}
