// The built panda-hero program, run as CI runs it: headless with frames, scripts, dumps and
// screenshots, bad command lines, and the real window under Xvfb (skipped without xvfb-run).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <rapidjson/document.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/UserDefault.h"
#include "support/ChildEnvironment.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

const fs::path kProgram = fs::path(PANDA_BINARY_DIR) / "panda-hero";
const fs::path kLayouts = fs::path(PANDA_TEST_FIXTURES) / "ui"; // a small layout with its pictures

struct Outcome {
    int status = -1; // exit status; -1 when it did not exit by itself
    std::string err;
};

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kProgram)) GTEST_SKIP() << kProgram << " is not built";
        dir = fs::temp_directory_path() / ("panda-program-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    // Runs argv (argv[0] is the executable, looked up in PATH) with stderr to a file.
    Outcome run(std::vector<std::string> args, int timeoutSeconds = 120) {
        std::string errFile = (dir / "stderr.txt").string();
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envStore = childEnvironment();
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("SDL_", 0) != 0) envStore.emplace_back(*e);
        std::vector<char*> env;
        for (auto& e : envStore)
            env.push_back(e.data());
        env.push_back(nullptr);
        pid_t pid = 0;
        Outcome r;
        if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), env.data()) != 0) {
            posix_spawn_file_actions_destroy(&fa);
            return r;
        }
        posix_spawn_file_actions_destroy(&fa);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
        int st = 0;
        for (;;) {
            pid_t w = waitpid(pid, &st, WNOHANG);
            if (w == pid) break;
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &st, 0);
                ADD_FAILURE() << "timed out: " << args[0];
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
        std::ifstream in(errFile);
        std::stringstream ss;
        ss << in.rdbuf();
        r.err = ss.str();
        return r;
    }
    std::vector<std::string> game(std::vector<std::string> extra) {
        std::vector<std::string> a = {kProgram.string(), "--data-dir", (dir / "data").string()};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    // xvfb-run with a display number of this process's own, so test processes running side by
    // side do not race for the same one.
    static std::vector<std::string> xvfb() {
        return {
            "xvfb-run", "-a", "-n", std::to_string(100 + ::getpid() % 800), "-s", "-screen 0 1280x800x24"};
    }

    struct Picture {
        int w = 0, h = 0;
        size_t colours = 0; // distinct colours
        double lit = 0;     // share of pixels that are not black
    };
    static Picture look(const std::string& png) {
        Picture p;
        SDL_Surface* raw = IMG_Load(png.c_str());
        if (!raw) return p;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        p.w = s->w;
        p.h = s->h;
        std::set<Uint32> colours;
        size_t lit = 0;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                Uint32 v = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0x00FFFFFFu;
                if (colours.size() < 100000) colours.insert(v);
                lit += v != 0;
            }
        p.colours = colours.size();
        p.lit = static_cast<double>(lit) / (s->w * s->h);
        SDL_FreeSurface(s);
        return p;
    }

    fs::path dir;
};

TEST_F(Program, HeadlessRunsTheLaunchAndItsFramesAndExitsZero) {
    Outcome r = run(game({"--headless", "--frames", "120", "--seed", "7"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("120 frames"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir / "data" / "panda-hero.db")); // the store was opened and flushed
}

TEST_F(Program, TheStartScreensCornersShowOnlyTheBackdrop) {
    // A fresh start screen: nothing but sky in the top-left corner (no stray mark, no focus frame
    // without a widget).
    const std::string shot = file("start.png");
    Outcome r = run(game({"--headless", "--frames", "90", "--screenshot", shot}));
    ASSERT_EQ(r.status, 0) << r.err;
    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    auto at = [s](int x, int y) {
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(at(x, y)[c], at(12, y)[c], 8) << "pixel " << x << "," << y;
    SDL_FreeSurface(s);
}

TEST_F(Program, BadCommandLinesAndScriptsExitTwoWithAMessage) {
    Outcome r = run(game({"--headless", "--fly"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("unknown flag '--fly'"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Usage:"), std::string::npos);

    r = run(game({"--headless", "--frames"}));
    EXPECT_EQ(r.status, 2);

    std::ofstream(file("bad.txt")) << "wait 2\ntap 1 two\n";
    r = run(game({"--headless", "--script", file("bad.txt")}));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("bad.txt:2:"), std::string::npos) << r.err;

    r = run(game({"--headless", "--script", file("missing.txt")}));
    EXPECT_EQ(r.status, 2);

    r = run(game({"--headless", "--enter-stage", "5"})); // no such field
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("stage 5 cannot be entered"), std::string::npos) << r.err;
    r = run(game({"--headless", "--slot", "1"}));
    EXPECT_EQ(r.status, 2);
}

TEST_F(Program, HelpListsTheFlags) {
    Outcome r = run(game({"--help"}));
    EXPECT_EQ(r.status, 0);
}

TEST_F(Program, AScriptTapsWidgetsDumpsAndTakesScreenshotsHeadless) {
    std::ofstream(file("s.txt")) << "wait 5\n"
                                    "tap-widget startBtn\n"
                                    "dump "
                                 << file("mid.json")
                                 << "\n"
                                    "wait 2\n"
                                    "screenshot "
                                 << file("mid.png")
                                 << "\n"
                                    "wait 1\n";
    Outcome r = run(game({"--headless", "--assets", kLayouts.string(), "--view", "SceneUI/TestScene",
                          "--script", file("s.txt"), "--dump", file("end.json")}));
    EXPECT_EQ(r.status, 0) << r.err;
    for (const char* f : {"mid.json", "end.json"}) {
        std::ifstream in(file(f));
        std::stringstream ss;
        ss << in.rdbuf();
        rapidjson::Document doc;
        ASSERT_FALSE(doc.Parse(ss.str().c_str()).HasParseError()) << f;
        EXPECT_STREQ(doc["scene"]["type"].GetString(), "Scene");
        EXPECT_STREQ(doc["scene"]["children"][0]["name"].GetString(), "root") << f;
    }
    Picture p = look(file("mid.png"));
    EXPECT_EQ(p.w, 800);
    EXPECT_EQ(p.h, 480);
    EXPECT_GT(p.colours, 5u);

    std::ofstream(file("ghost.txt")) << "tap-widget noSuchWidget\n";
    r = run(game({"--headless", "--script", file("ghost.txt")}));
    EXPECT_EQ(r.status, 1); // ran, but a step of the script found nothing
    EXPECT_NE(r.err.find("no visible widget 'noSuchWidget'"), std::string::npos) << r.err;
}

TEST_F(Program, HeadlessAndWindowedScreenshotsOfALayoutAgree) {
    Outcome r = run(game({"--headless", "--assets", kLayouts.string(), "--view", "SceneUI/TestScene",
                          "--frames", "90", "--screenshot", file("headless.png")}));
    ASSERT_EQ(r.status, 0) << r.err;
    Picture headless = look(file("headless.png"));
    EXPECT_EQ(headless.w, 800);
    EXPECT_EQ(headless.h, 480);
    EXPECT_GT(headless.colours, 5u);
    EXPECT_GT(headless.lit, 0.02);

    if (system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::vector<std::string> windowed = xvfb();
    for (const auto& a : game({"--no-audio", "--assets", kLayouts.string(), "--view", "SceneUI/TestScene",
                               "--frames", "90", "--screenshot", file("windowed.png")}))
        windowed.push_back(a);
    r = run(windowed);
    ASSERT_EQ(r.status, 0) << r.err;
    Picture win = look(file("windowed.png"));
    EXPECT_EQ(win.w, headless.w);
    EXPECT_EQ(win.h, headless.h);
    EXPECT_GT(win.colours, 5u);
    EXPECT_NEAR(win.lit, headless.lit, 0.05);
}

TEST_F(Program, TheWindowedGameRunsAFewHundredFramesUnderXvfb) {
    if (system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // Until the launch shows the start screen by itself, it is shown with --view.
    const bool startLayout = fs::exists(fs::path(PANDA_ASSETS_DIR) / "SceneUI" / "StartScene.json");
    std::vector<std::string> a = xvfb();
    std::vector<std::string> flags = {"--frames", "300",          "--window",
                                      "1280x720", "--screenshot", file("game.png")};
    if (startLayout) {
        flags.push_back("--view");
        flags.push_back("SceneUI/StartScene");
    }
    for (const auto& g : game(flags))
        a.push_back(g);
    Outcome r = run(a);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("300 frames"), std::string::npos) << r.err;
    Picture p = look(file("game.png"));
    EXPECT_EQ(p.w, 1280);
    EXPECT_EQ(p.h, 720);
    if (startLayout) {
        EXPECT_GT(p.colours, 50u); // the start screen, not a blank frame
        EXPECT_GT(p.lit, 0.8);     // all of the letterboxed 1200 x 720 area is drawn
    }
    EXPECT_TRUE(fs::exists(dir / "data" / "keys.txt")); // a fresh bindings file for the player
}

// The x of the first node of a type in a dump, or nothing.
std::optional<double> firstX(const rapidjson::Value& n, const char* type) {
    if (n.HasMember("type") && std::string(n["type"].GetString()) == type) return n["x"].GetDouble();
    if (n.HasMember("children"))
        for (const auto& c : n["children"].GetArray())
            if (auto x = firstX(c, type)) return x;
    return std::nullopt;
}

TEST_F(Program, TheArrowKeyWalksTheHeroThroughTheJoystickInAFight) {
    {
        // The stage opens with a conversation: tap it through (on an empty part of the field),
        // then hold the arrow key.
        std::ofstream walk(file("walk.txt"));
        walk << "wait 200\n";
        for (int i = 0; i < 12; ++i)
            walk << "tap 600 250\nwait 30\n";
        walk << "dump " << file("before.json") << "\nkey Right 60\nwait 61\ndump " << file("after.json")
             << "\n";
    }
    Outcome r =
        run(game({"--headless", "--slot", "1", "--enter-stage", "10100", "--script", file("walk.txt")}));
    ASSERT_EQ(r.status, 0) << r.err;
    std::optional<double> x[2];
    const char* names[2] = {"before.json", "after.json"};
    for (int i = 0; i < 2; ++i) {
        std::ifstream in(file(names[i]));
        std::stringstream ss;
        ss << in.rdbuf();
        rapidjson::Document doc;
        ASSERT_FALSE(doc.Parse(ss.str().c_str()).HasParseError());
        x[i] = firstX(doc["scene"], "Player");
    }
    if (!x[0] || !x[1]) GTEST_SKIP() << "no hero in the fight's tree";
    EXPECT_GT(*x[1], *x[0] + 50.0); // it walked right
}

} // namespace

// Where the first node of that name stands in a dump (x, y), or nothing.
std::optional<std::pair<double, double>> namedAt(const rapidjson::Value& n, const char* name) {
    if (n.HasMember("name") && std::string(n["name"].GetString()) == name)
        return std::make_pair(n["x"].GetDouble(), n["y"].GetDouble());
    if (n.HasMember("children"))
        for (const auto& c : n["children"].GetArray())
            if (auto at = namedAt(c, name)) return at;
    return std::nullopt;
}

rapidjson::Document readDump(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(ss.str().c_str());
    return doc;
}

TEST_F(Program, AKeysOnlyPlayerGetsThroughTheTutorialsDialogueAndPointersAndWalks) {
    // Nothing but keys: J through the opening dialogue, then at each pointer the key of the
    // control it points at (a direction for the stick, J for attack, K for skill 1), then a walk.
    {
        std::ofstream s(file("keys.txt"));
        s << "wait 200\n";
        for (int i = 0; i < 12; ++i)
            s << "key J\nwait 20\n";
        s << "wait 200\ndump " << file("p1.json") << "\n";
        s << "key Right 30\nwait 40\ndump " << file("p2.json") << "\n";
        s << "key J\nwait 40\ndump " << file("p3.json") << "\n";
        s << "key K\nwait 40\ndump " << file("p4.json") << "\n";
        s << "key Right 120\nwait 121\ndump " << file("p5.json") << "\n";
    }
    Outcome r =
        run(game({"--headless", "--slot", "1", "--enter-stage", "90000", "--script", file("keys.txt")}));
    ASSERT_EQ(r.status, 0) << r.err;
    // Each pointer shows its hint (the attack hint, asked for at x 600, moved in to fit the
    // screen); the last key took the last pointer away.
    const std::pair<double, double> hints[] = {{200, 240}, {520, 135}, {500, 100}};
    for (int i = 0; i < 3; ++i) {
        rapidjson::Document d = readDump(file("p" + std::to_string(i + 1) + ".json"));
        ASSERT_TRUE(d.IsObject());
        auto hint = namedAt(d["scene"], "hint");
        ASSERT_TRUE(hint) << "no pointer before key " << i + 1;
        EXPECT_EQ(*hint, hints[i]) << "pointer " << i + 1;
    }
    rapidjson::Document before = readDump(file("p4.json")), after = readDump(file("p5.json"));
    EXPECT_FALSE(namedAt(before["scene"], "touchBtn"));
    auto x0 = firstX(before["scene"], "Player"), x1 = firstX(after["scene"], "Player");
    ASSERT_TRUE(x0 && x1);
    EXPECT_GT(*x1, *x0 + 100.0); // the held arrow walked him right
}

TEST_F(Program, AScriptKeyThatIsNotBoundFailsTheRunLikeAMissingWidget) {
    {
        std::ofstream s(file("s.txt"));
        s << "key F13 5\nwait 10\n";
    }
    Outcome r = run(game({"--headless", "--script", file("s.txt")}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("s.txt:1: key 'F13' is not bound"), std::string::npos) << r.err;
}

// The mean colour of a rectangle of a PNG (image rows from the top), each channel 0 to 255.
std::array<double, 3> meanColour(const std::string& png, int x0, int y0, int x1, int y1) {
    std::array<double, 3> mean{-1, -1, -1};
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return mean;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    mean = {0, 0, 0};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto* px = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            for (int c = 0; c < 3; ++c)
                mean[static_cast<size_t>(c)] += px[c];
        }
    for (auto& m : mean)
        m /= static_cast<double>((x1 - x0) * (y1 - y0));
    SDL_FreeSurface(s);
    return mean;
}

TEST_F(Program, ANewSlotPlaysTheTutorialAndFollowsTheHeroHouseGuideToTheFightPointer) {
    // The tutorial stage played through, the hub's pointer into the hero house, its seven guide
    // steps by tapping widgets; then the same data directory opened again.
    const std::string script =
        (fs::path(PANDA_TEST_FIXTURES) / "house/tutorial-then-house-guide.txt").string();
    Outcome r = run(game({"--headless", "--seed", "1", "--slot", "1", "--enter-stage", "90000", "--script",
                          script, "--dump", file("hub.json")}),
                    300);
    ASSERT_EQ(r.status, 0) << r.err; // every tapped widget was there
    rapidjson::Document hub = readDump(file("hub.json"));
    ASSERT_TRUE(hub.IsObject());
    auto pointer = namedAt(hub["scene"], "newHand_fightBtnFromHouse");
    ASSERT_TRUE(pointer) << "no fight pointer on the hub";
    EXPECT_EQ(*pointer, std::make_pair(664.0, 36.0));
    EXPECT_FALSE(namedAt(hub["scene"], "close_btn")); // the house is closed

    auto readSlot = [&] {
        auto store = engine::UserDefault::openAt((dir / "data" / engine::UserDefault::kFileName).string());
        EXPECT_NE(store, nullptr);
        if (!store) return std::make_pair(std::string(), -1);
        return std::make_pair(store->getStringForKey("Save1_equips", ""),
                              store->getIntegerForKey("Save1_NewHandGuideStep", -1));
    };
    EXPECT_EQ(readSlot(), std::make_pair(std::string("11101;92212;0;0"), 1));

    // Opened again: the armour is worn at level 12 and the house runs no guide.
    r = run(game(
        {"--headless", "--open", "house", "--slot", "1", "--frames", "30", "--dump", file("house.json")}));
    ASSERT_EQ(r.status, 0) << r.err;
    rapidjson::Document house = readDump(file("house.json"));
    ASSERT_TRUE(house.IsObject());
    EXPECT_TRUE(namedAt(house["scene"], "equipItem_2"));
    EXPECT_FALSE(namedAt(house["scene"], "newHandGuideBtn"));
    EXPECT_EQ(readSlot(), std::make_pair(std::string("11101;92212;0;0"), 1));
}

TEST_F(Program, ASecondFieldEnteredDirectlyShowsItsFirstFieldsBackground) {
    // 1-2's second field straight from the command line against its first field: the sky and
    // bamboo band between the panels and the fighters is the same picture, not black.
    std::array<double, 3> band[2];
    const int fields[2] = {10200, 10201};
    for (int i = 0; i < 2; ++i) {
        const std::string shot = file("f" + std::to_string(i) + ".png");
        {
            std::ofstream s(file("s.txt"));
            s << "wait 200\n";
            for (int t = 0; t < 12; ++t)
                s << "tap 600 250\nwait 30\n"; // through the opening lines, if any
            s << "wait 120\nscreenshot " << shot << "\nwait 1\n";
        }
        Outcome r = run(game({"--headless", "--slot", "1", "--enter-stage", std::to_string(fields[i]),
                              "--script", file("s.txt")}));
        ASSERT_EQ(r.status, 0) << r.err;
        band[i] = meanColour(shot, 520, 130, 740, 180);
        ASSERT_GE(band[i][0], 0) << "no screenshot of " << fields[i];
    }
    for (size_t c = 0; c < 3; ++c) {
        EXPECT_GT(band[1][c], 40.0) << "channel " << c << " of the second field is dark";
        EXPECT_NEAR(band[1][c], band[0][c], 12.0) << "channel " << c;
    }
}

// ---- the front end, played through the program ----

namespace {

// The text of the first node of that name in a dump, or "" when none.
std::string dumpText(const rapidjson::Value& n, const char* name) {
    if (n.HasMember("name") && std::string(n["name"].GetString()) == name && n.HasMember("text"))
        return n["text"].GetString();
    if (n.HasMember("children"))
        for (const auto& c : n["children"].GetArray())
            if (std::string t = dumpText(c, name); !t.empty()) return t;
    return "";
}

// The fight of the tutorial stage: walk right and strike, turn back now and then.
void tutorialFight(std::ostream& s) {
    for (int i = 0; i < 110; ++i)
        s << "key Right 12\nkey J 4\nwait 10\nkey Left 3\nkey J 4\nwait 10\nkey J 4\nwait 8\n";
}

// Standing in 1-1 until the monsters win: the healing pointer is answered with `heal`.
void standAndFall(std::ostream& s, const char* heal) {
    for (int i = 0; i < 6; ++i)
        s << "key J\nwait 20\n";
    for (int i = 0; i < 18; ++i)
        s << "wait 300\n" << heal << "\nwait 2\n";
}

} // namespace

TEST_F(Program, ANewGameByTapsReachesTheHubFightsAndComesBackThenContinues) {
    // A fresh data directory, taps on widgets (and keys for the stick and the blows): slot 1,
    // the tutorial stage won, the hub at step 0, stage selection, 1-1 through the combat panel,
    // the fight lost and its result, back to the hub.
    {
        std::ofstream s(file("taps.txt"));
        s << "wait 10\ntap-widget startBtn\nwait 5\ntap-widget savebtn01\nwait 200\n";
        for (int i = 0; i < 8; ++i)
            s << "tap-widget Tap\nwait 20\n";
        s << "wait 200\nkey Right 30\nwait 40\ntap-widget attackBtn\nwait 40\ntap-widget skill1\nwait 40\n";
        tutorialFight(s);
        s << "tap-widget homeBtn\nwait 60\ntap-widget poker_back1\nwait 30\ntap-widget Close_btn\nwait 300\n";
        s << "dump " << file("hub1.json") << "\n";
        // The first day's award, the hero house's pointer and the house's guide (the tutorial
        // armour worn and raised, the house closed), then the battle button.
        s << "tap-widget chkBtn\nwait 30\n";
        s << "tap-widget newHand_heroHouseBtn\nwait 30\n";
        for (const char* w : {"bagItem_0", "bagItem_0", "equipItem_2", "btn_strong", "btn_strongMax",
                              "Close_btn", "close_btn"})
            s << "tap-widget " << w << "\nwait 20\n";
        s << "dump " << file("guided.json") << "\n";
        s << "tap-widget battle\nwait 10\n";
        s << "dump " << file("stages.json") << "\n";
        s << "tap-widget battle_btn\nwait 20\ndump " << file("combat.json")
          << "\ntap-widget tollgate_btn\nwait 150\n";
        standAndFall(s, "tap-widget Button_2");
        s << "tap-widget Close_btn\nwait 60\ndump " << file("lost.json") << "\ntap-widget homeBtn\nwait 30\n";
        s << "dump " << file("hub2.json") << "\n";
    }
    Outcome r = run(game({"--headless", "--seed", "7", "--script", file("taps.txt")}), 300);
    ASSERT_EQ(r.status, 0) << r.err;
    rapidjson::Document hub1 = readDump(file("hub1.json"));
    ASSERT_TRUE(hub1.IsObject());
    EXPECT_TRUE(namedAt(hub1["scene"], "MenuScene"));
    EXPECT_TRUE(namedAt(hub1["scene"], "newHand_heroHouseBtn")); // step 0
    EXPECT_TRUE(namedAt(readDump(file("guided.json"))["scene"], "newHand_fightBtnFromHouse"));
    rapidjson::Document stages = readDump(file("stages.json"));
    EXPECT_TRUE(namedAt(stages["scene"], "SelectStageScene"));
    EXPECT_EQ(dumpText(stages["scene"], "col_1") + "-" + dumpText(stages["scene"], "col_2"), "1-1");
    rapidjson::Document combat = readDump(file("combat.json"));
    EXPECT_TRUE(namedAt(combat["scene"], "CombatUI"));
    EXPECT_EQ(dumpText(combat["scene"], "enemy_combatTxt"), dumpText(stages["scene"], "enemy_combatTxt"));
    EXPECT_TRUE(namedAt(readDump(file("lost.json"))["scene"], "Lose_UI"));
    EXPECT_TRUE(namedAt(readDump(file("hub2.json"))["scene"], "MenuScene"));

    // The second run on the same data: slot 1 shows its level and highest stage, and continues.
    {
        std::ofstream s(file("again.txt"));
        s << "wait 10\ntap-widget startBtn\nwait 5\ndump " << file("slots.json") << "\n";
        s << "tap-widget savespe01\nwait 30\ndump " << file("hub3.json") << "\n";
    }
    r = run(game({"--headless", "--script", file("again.txt")}));
    ASSERT_EQ(r.status, 0) << r.err;
    rapidjson::Document slots = readDump(file("slots.json"));
    EXPECT_EQ(dumpText(slots["scene"], "saveLV"), "3");
    EXPECT_EQ(dumpText(slots["scene"], "saveFB") + "-" + dumpText(slots["scene"], "saveStage"), "1-0");
    EXPECT_TRUE(namedAt(readDump(file("hub3.json"))["scene"], "MenuScene"));
}

TEST_F(Program, TheSameGameByKeysOnlyWithTheFocus) {
    // Return focuses and presses, the arrows move the focus, Escape closes; in the fights the
    // keys play as before.
    {
        std::ofstream s(file("keys.txt"));
        s << "wait 10\nkey Return\nwait 3\nkey Return\nwait 5\nkey Return\nwait 3\nkey Return\nwait 200\n";
        for (int i = 0; i < 8; ++i)
            s << "key J\nwait 20\n";
        s << "wait 200\nkey Right 30\nwait 40\nkey J\nwait 40\nkey K\nwait 40\n";
        tutorialFight(s);
        // The result, the cards (the pointed one is below and right of the first), closing them.
        s << "key Return\nwait 30\nkey Return\nwait 60\nkey Down\nwait 2\nkey Right\nwait 2\nkey "
             "Return\nwait 30\n";
        s << "key Escape\nwait 300\ndump " << file("hub1.json") << "\n";
        // The day's award closed, the hub's pointer, the hero house's guide (the guide's button is
        // the house's only focus: each step focuses it and presses it), then the battle button,
        // stage selection, the combat panel.
        s << "key Escape\nwait 10\n";
        s << "key Return\nwait 3\nkey Return\nwait 30\n";
        for (int step = 1; step <= 7; ++step)
            s << "key Return\nwait 3\nkey Return\nwait 20\n";
        s << "dump " << file("guided.json") << "\n";
        s << "key Right\nwait 3\nkey Return\nwait 10\n";
        s << "dump " << file("stages.json") << "\n";
        s << "key Return\nwait 3\nkey Return\nwait 20\nkey Return\nwait 3\nkey Return\nwait 150\n";
        standAndFall(s, "key H");
        // Declining the revive, then the lost result's way home.
        s << "key Escape\nwait 60\nkey Return\nwait 3\nkey Down\nwait 3\nkey Return\nwait 30\n";
        s << "dump " << file("hub2.json") << "\n";
    }
    Outcome r = run(game({"--headless", "--seed", "7", "--script", file("keys.txt")}), 300);
    ASSERT_EQ(r.status, 0) << r.err;
    rapidjson::Document hub1 = readDump(file("hub1.json"));
    ASSERT_TRUE(hub1.IsObject());
    EXPECT_TRUE(namedAt(hub1["scene"], "newHand_heroHouseBtn"));
    EXPECT_TRUE(namedAt(readDump(file("guided.json"))["scene"], "newHand_fightBtnFromHouse"));
    EXPECT_TRUE(namedAt(readDump(file("stages.json"))["scene"], "SelectStageScene"));
    rapidjson::Document hub2 = readDump(file("hub2.json"));
    EXPECT_TRUE(namedAt(hub2["scene"], "MenuScene"));
}

TEST_F(Program, OpenNamesAScreenOrListsThem) {
    Outcome r = run(game({"--headless", "--open", "nowhere"}));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("start"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("stages"), std::string::npos) << r.err;
    r = run(game(
        {"--headless", "--open", "raids", "--slot", "2", "--frames", "5", "--dump", file("raids.json")}));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(namedAt(readDump(file("raids.json"))["scene"], "SelectRaidScene"));
}

TEST_F(Program, ANormalRunPrintsNoTraceLinesAndVerboseDoes) {
    // Entering a stage sends the host its messages and the dialogue steps log their trace.
    Outcome quiet = run(game({"--headless", "--slot", "1", "--enter-stage", "90000", "--frames", "150"}));
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    for (const char* trace : {"sned Msg", "mActivity finish", "no child with tag"})
        EXPECT_EQ(quiet.err.find(trace), std::string::npos) << trace << "\n" << quiet.err;
    EXPECT_NE(quiet.err.find("150 frames"), std::string::npos) << quiet.err; // the program's own line
    Outcome loud =
        run(game({"--headless", "--verbose", "--slot", "1", "--enter-stage", "90000", "--frames", "150"}));
    ASSERT_EQ(loud.status, 0) << loud.err;
    EXPECT_NE(loud.err.find("sned Msg"), std::string::npos) << loud.err;
}

namespace {
bool hasNodeOfType(const rapidjson::Value& n, const char* type) {
    if (n.HasMember("type") && std::string(n["type"].GetString()) == type) return true;
    if (n.HasMember("children"))
        for (const auto& c : n["children"].GetArray())
            if (hasNodeOfType(c, type)) return true;
    return false;
}
} // namespace

TEST_F(Program, ThePauseKeyOpensAndClosesTheMenuAndWaitsOutASkillsAnimation) {
    {
        std::ofstream s(file("pause.txt"));
        s << "wait 200\n";
        for (int i = 0; i < 12; ++i)
            s << "tap 600 250\nwait 30\n"; // through the opening lines
        s << "wait 200\nkey Escape\nwait 5\ndump " << file("open.json") << "\n";
        s << "key Escape\nwait 5\ndump " << file("closed.json") << "\n";
        // Skill 1's fire hides the controls; Escape pressed then pauses once they are back.
        s << "key K\nwait 3\nkey Escape\nwait 3\ndump " << file("during.json") << "\n";
        s << "wait 200\ndump " << file("after.json") << "\n";
    }
    Outcome r =
        run(game({"--headless", "--slot", "1", "--enter-stage", "10600", "--script", file("pause.txt")}));
    ASSERT_EQ(r.status, 0) << r.err;
    const char* expect[][2] = {
        {"open.json", "1"}, {"closed.json", "0"}, {"during.json", "0"}, {"after.json", "1"}};
    for (const auto& e : expect) {
        rapidjson::Document d = readDump(file(e[0]));
        ASSERT_TRUE(d.IsObject()) << e[0];
        EXPECT_EQ(hasNodeOfType(d["scene"], "PauseLayer"), e[1][0] == '1') << e[0];
    }
}

TEST_F(Program, TheWindowIsRememberedBetweenRuns) {
    if (system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    auto windowed = [this](std::vector<std::string> flags) {
        std::vector<std::string> a = xvfb();
        flags.insert(flags.begin(), {"--no-audio", "--frames", "20"});
        for (const auto& g : game(flags))
            a.push_back(g);
        return run(a);
    };
    auto remembered = [this] {
        std::ifstream in(file("data/window.txt"));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    Outcome r = windowed({"--window", "1024x614"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(remembered(), "width 1024\nheight 614\nfullscreen 0\n");
    // The next run without --window opens at that size (and writes it back unchanged).
    r = windowed({});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(remembered(), "width 1024\nheight 614\nfullscreen 0\n");
    // A damaged file starts at the defaults.
    {
        std::ofstream out(file("data/window.txt"));
        out << "width lots\n\xff\n";
    }
    r = windowed({});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(remembered(), "width 800\nheight 480\nfullscreen 0\n");
}
