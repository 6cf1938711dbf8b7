/*
 * Turns the command line into a set of options, or into an error text at the first argument it
 * cannot accept. Arguments of the form --flag=value are first split in two, then the flat list is
 * walked with a flag taking its value from the entry after it, and last the file and directory
 * paths listed at the end are made absolute. An error returns at once, so the options then hold
 * what was read before it, with paths still as typed. Nothing is printed or started here; even the
 * help flag just sets an option.
 */
#include "engine/host/HostOptions.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/core/Clock.h"

namespace engine {

namespace {

// Accepts s only when the whole of it is one number within lo and hi, both included. The end
// pointer check refuses trailing text such as "12a", and ec covers empty input and values too
// large for T. On failure *out keeps its old value, so a default survives.
template <class T> bool toNumber(const std::string& s, T* out, T lo, T hi) {
    T v{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// "800x480" splits at the first x into 800 and 480. In "800x480x2" the second part is "480x2",
// which toNumber refuses. The width may already be written when the height fails, so the caller
// has to treat false as an error.
bool parseSize(const std::string& s, int* w, int* h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    return toNumber(s.substr(0, x), w, 64, 16384) && toNumber(s.substr(x + 1), h, 64, 16384);
}

} // namespace

std::string HostOptions::usage(const std::string& program) {
    return "Usage: " + program +
           " [flags]\n"
           "\n"
           "  --headless           run without a window or sound\n"
           "  --frames N           stop after N frames\n"
           "  --seed N             seed the shared random engine\n"
           "  --data-dir DIR       where saves, settings and keys.txt live\n"
           "  --assets DIR         where the game's assets are read from\n"
           "  --no-audio           no sound output\n"
           "  --verbose            also print the trace lines (the host bridge's messages, the battle's "
           "steps)\n"
           "  --script FILE        feed touches, keys and waits from a file\n"
           "  --dump FILE          write the running scene's node tree as JSON at the end\n"
           "  --screenshot FILE    write a PNG of the last frame (headless too)\n"
           "  --view LAYOUT        show one UI layout on an empty scene\n"
           "  --window WxH         the window's size at start (800x480)\n"
           "  --fullscreen         start fullscreen (F11 toggles)\n"
           "  --slot N --enter-stage ID   start save slot N (1 or 2, new if empty) and enter stage ID\n"
           "  --open SCREEN [--slot N]    open a screen of the hub (start, menu, stages, raids, ...) on slot "
           "N\n"
           "  --autoplay           play the slot (--slot N, 1 by default) on its own through the player's "
           "controls\n"
           "  --autoplay-report FILE  one row per stage attempt and a summary (.csv or .json)\n"
           "  --autoplay-until KEY  stop the autoplay once stage KEY (e.g. 10100) is won\n"
           "  --record FILE        write the player's touches and keys as a script (fixed 1/60 s steps)\n"
           "  --check-assets       load every layout, armature, picture and sound the game uses, list what\n"
           "                       is missing or broken\n"
           "  --list-widgets LAYOUT  print the name path of every node of a layout\n"
           "  --clock TIME         the game's clock stands at local TIME (\"2027-01-02 13:00\" or "
           "@SECONDS);\n"
           "                       else $PANDA_HERO_CLOCK, else the system's time\n"
           "  --help               this text\n"
           "\n"
           "Without --frames a headless run ends when its script has run, or after 60 frames.\n"
           "Script commands: wait FRAMES, tap X Y, down X Y, move X Y, up X Y, tap-widget NAME,\n"
           "key NAME [FRAMES], screenshot FILE, dump FILE (points in design units, 800 x 480).\n";
}

// A flag given twice keeps its later value. Help does not end the walk, so a bad flag after it
// still gives an error.
HostOptions::Result HostOptions::parse(int argc, const char* const* argv) {
    Result r;
    HostOptions& o = r.options;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i] ? argv[i] : "";
        auto eq = a.find('=');
        // Only arguments starting with two dashes are split, and at the first equals sign, so
        // "--script=a=b" becomes "--script" and "a=b". A bare value holding an equals sign stays
        // whole.
        if (a.rfind("--", 0) == 0 && eq != std::string::npos) {
            args.push_back(a.substr(0, eq));
            args.push_back(a.substr(eq + 1));
        } else {
            args.push_back(a);
        }
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next entry as the value and moves i past it, so the loop does not read it as a
        // flag. A missing or empty value, as in "--frames=", is an error. The entry is not checked
        // for dashes: "--dump --headless" takes "--headless" as the file name.
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                r.error = a + " needs a value";
                return false;
            }
            *out = args[++i];
            return true;
        };
        // The reference a was bound before value() moved i, so the message still names the flag
        // and not its value.
        auto bad = [&](const std::string& v, const char* what) {
            r.error = a + ": '" + v + "' is not " + what;
            return r;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--no-audio") {
            o.noAudio = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
            // Fullscreen counts as a window choice too, while the width and height keep what they
            // had.
            o.windowGiven = true;
        } else if (a == "--check-assets") {
            o.checkAssets = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            if (!value(&v)) return r;
            // The type is spelled out because the target is a long long while the upper limit is
            // an int, which deduction would not reconcile. Counts above 2147483647 are refused.
            if (!toNumber<long long>(v, &o.frames, 0, std::numeric_limits<int>::max()))
                return bad(v, "a frame count");
        } else if (a == "--seed") {
            if (!value(&v)) return r;
            // Parsed into an unsigned local first, so "-1" fails instead of wrapping round to
            // 4294967295, and the option is set only from a good value.
            uint32_t s = 0;
            if (!toNumber<uint32_t>(v, &s, 0, std::numeric_limits<uint32_t>::max()))
                return bad(v, "a seed (0 to 4294967295)");
            o.seed = s;
        } else if (a == "--slot") {
            if (!value(&v)) return r;
            if (!toNumber(v, &o.slot, 1, 2)) return bad(v, "a save slot (1 or 2)");
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--autoplay-report") {
            if (!value(&o.autoplayReport)) return r;
            // Asking for a report turns autoplay on by itself, as a stage to stop at does below.
            o.autoplay = true;
        } else if (a == "--autoplay-until") {
            if (!value(&v)) return r;
            if (!toNumber(v, &o.autoplayUntil, 0, 999999)) return bad(v, "a stage key");
            o.autoplay = true;
        } else if (a == "--record") {
            if (!value(&o.recordFile)) return r;
        } else if (a == "--enter-stage") {
            if (!value(&v)) return r;
            if (!toNumber(v, &o.enterStage, 0, 999999)) return bad(v, "a stage id");
        } else if (a == "--window") {
            if (!value(&v)) return r;
            if (!parseSize(v, &o.windowWidth, &o.windowHeight)) return bad(v, "a size WxH (64 to 16384)");
            o.windowGiven = true;
        } else if (a == "--open") {
            if (!value(&o.openScreen)) return r;
        } else if (a == "--data-dir") {
            if (!value(&o.dataDir)) return r;
        } else if (a == "--assets") {
            if (!value(&o.assetsDir)) return r;
        } else if (a == "--script") {
            if (!value(&o.scriptFile)) return r;
        } else if (a == "--dump") {
            if (!value(&o.dumpFile)) return r;
        } else if (a == "--screenshot") {
            if (!value(&o.screenshotFile)) return r;
        } else if (a == "--view") {
            if (!value(&o.viewLayout)) return r;
        } else if (a == "--list-widgets") {
            if (!value(&o.listWidgets)) return r;
        } else if (a == "--clock") {
            if (!value(&v)) return r;
            auto t = Clock::parseLocal(v);
            if (!t) return bad(v, "a time (\"YYYY-MM-DD HH:MM\" or @SECONDS)");
            o.clock = static_cast<long long>(*t);
        } else {
            // Stray words end here as well: "--headless=1" is split, and its "1" is then reported
            // as an unknown flag.
            r.error = "unknown flag '" + a + "'";
            return r;
        }
    }
    // Paths on the command line are the user's: from the working directory, whatever directory
    // the game later reads its assets from.
    for (std::string* path : {&o.dataDir, &o.assetsDir, &o.scriptFile, &o.dumpFile, &o.screenshotFile}) {
        // With an error code, absolute() reports failure here instead of throwing, and the path
        // then stays as typed. Options left empty are skipped, so they can still be told apart
        // from given ones.
        std::error_code ec;
        if (path->empty()) continue;
        std::string full = std::filesystem::absolute(*path, ec).string();
        if (!ec) *path = std::move(full);
    }
    return r;
}

} // namespace engine
