/*
 * Loads the game's assets through the engine's own readers and turns what is missing or malformed
 * into lines of text. One Checker carries a whole pass: its problem list, the files already known
 * to be bad and the pictures already visited, which later steps consult so that a single gap is
 * not told twice. Its all() sets the order that this relies on: manifest, pictures, catalogues,
 * sounds and particles first, then atlases, skeletons and layouts, and the folder scan last.
 * Engine log output is caught during a load and becomes part of the report. The two reporting
 * entries each run a fresh Checker, while the widget listing shares only the layout test with it.
 */
#include "game/foundation/AssetCheck.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string_view>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Sprite.h"
#include "engine/core/TextureCache.h"
#include "engine/host/AssetCheck.h"
#include "engine/render/BitmapFont.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"
#include "engine/ui/Widget.h"
#include "game/foundation/SoundManager.h"
#include "game/partners/PartnerData.h"
#include "game/profile/EquipData.h"

namespace {

using engine::JsonText;
using engine::ui::LayoutReader;
using engine::ui::UIHelper;

// Also the subject of problems that lie in the manifest itself, such as an unknown widget kind.
constexpr const char* kManifest = "asset_manifest.json";
constexpr const char* kCoinParticles = "Coin_01.plist";
// Skeletons and atlases are registered under names of the check's own, taken away at the end.
const std::string kPrefix = "assetcheck:";
// Size caps handed to readFile: 8 MiB for the manifest and, below, 1 MiB for the particle file.
constexpr size_t kMaxManifestBytes = 8u << 20;
constexpr size_t kMaxParticleBytes = 1u << 20;
// Equipment ids are T K Q LL: tier 1 to 5 (9 the special armour), kind 1 to 4, quality 1 to 4,
// level 01 to 12.
constexpr int kEquipTiers[] = {1, 2, 3, 4, 5, 9};
// The three limits are inclusive, since the loops in equipment() start at 1. With the six tiers
// they give 6 * 4 * 4 * 12 = 1152 ids to probe.
constexpr int kEquipKinds = 4;
constexpr int kEquipQualities = 4;
constexpr int kEquipLevels = 12;

// Runs fn with the log captured and returns its lines.
template <class F> std::vector<std::string> captureLog(F&& fn) {
    std::vector<std::string> lines;
    // The temporary sink holds a reference to the local list, so the old sink has to be back
    // before this function returns. Until then the old sink receives nothing; whoever calls
    // decides what becomes of the lines.
    engine::LogSink old = engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    fn();
    engine::setLogSink(old);
    return lines;
}

// The first bytes of an asset (enough for a picture's header); nothing when it cannot be opened.
std::optional<std::string> readHead(const std::string& asset, size_t bytes) {
    std::ifstream in(engine::FileUtils::getInstance()->fullPathForFilename(asset), std::ios::binary);
    if (!in) return std::nullopt;
    std::string head(bytes, '\0');
    in.read(head.data(), static_cast<std::streamsize>(bytes));
    // A file shorter than the request leaves zero bytes at the end of the buffer. Cutting to the
    // count really read keeps them from passing as content: a 10-byte file gives 10 bytes, not 64.
    head.resize(static_cast<size_t>(in.gcount()));
    return head;
}

// What is wrong with an Ogg file's bytes ("" when nothing): it must be a run of whole pages,
// the last one marked as the end of the stream.
std::string oggFault(std::string_view b) {
    // An Ogg page starts with 27 fixed bytes: the flags are at offset 5 and the segment count at
    // offset 26. A table with one length byte per segment follows, then the body. Two segments of
    // 255 and 40 bytes make a page of 27 + 2 + 295 = 324 bytes.
    constexpr size_t kHeader = 27;
    // Also catches an empty file, which would otherwise skip the loop and be called truncated.
    if (b.size() < 4 || b.substr(0, 4) != "OggS") return "not an Ogg file";
    size_t at = 0;
    bool ended = false;
    while (at < b.size()) {
        size_t left = b.size() - at;
        // The tests widen step by step: the fixed header must be there before offset 26 is read,
        // the length table before it is summed, and the body before moving on.
        if (left < kHeader || b.substr(at, 4) != "OggS")
            return "damaged or truncated (no Ogg page at byte " + std::to_string(at) + ")";
        // The cast matters where char is signed: a count of 200 would turn negative and then into
        // a huge size_t.
        size_t segments = static_cast<unsigned char>(b[at + 26]);
        if (left < kHeader + segments) return "truncated (in the page at byte " + std::to_string(at) + ")";
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += static_cast<unsigned char>(b[at + kHeader + i]);
        if (left < kHeader + segments + body)
            return "truncated (in the page at byte " + std::to_string(at) + ")";
        // Each page overwrites the flag, so after the loop it tells about the last page alone. An
        // end mark on an earlier page does not count.
        ended = (static_cast<unsigned char>(b[at + 5]) & 0x04) != 0;
        at += kHeader + segments + body;
    }
    return ended ? "" : "truncated (the stream has no last page)";
}

// The engine class a node was built as ("Button"), from its description.
std::string className(const engine::Node* n) {
    // The class is the text before the first space. Without a space find returns npos and the
    // whole description is kept.
    std::string d = n->getDescription();
    return d.substr(0, d.find(' '));
}

// Whether the node is of the kind the manifest names; nothing for a kind it does not know.
std::optional<bool> isKind(engine::Node* n, const std::string& kind) {
    namespace ui = engine::ui;
    if (kind == "Node") return true;
    // The casts accept derived classes too, so the manifest may ask for a base class when the code
    // needs no more than that.
    if (kind == "Widget") return dynamic_cast<ui::Widget*>(n) != nullptr;
    if (kind == "Layout") return dynamic_cast<ui::Layout*>(n) != nullptr;
    if (kind == "Button") return dynamic_cast<ui::Button*>(n) != nullptr;
    if (kind == "Text") return dynamic_cast<ui::Text*>(n) != nullptr;
    if (kind == "TextBMFont") return dynamic_cast<ui::TextBMFont*>(n) != nullptr;
    if (kind == "ImageView") return dynamic_cast<ui::ImageView*>(n) != nullptr;
    if (kind == "LoadingBar") return dynamic_cast<ui::LoadingBar*>(n) != nullptr;
    if (kind == "Slider") return dynamic_cast<ui::Slider*>(n) != nullptr;
    if (kind == "PageView") return dynamic_cast<ui::PageView*>(n) != nullptr;
    if (kind == "ScrollView") return dynamic_cast<ui::ScrollView*>(n) != nullptr;
    if (kind == "Sprite") return dynamic_cast<engine::Sprite*>(n) != nullptr;
    // An empty result is kept apart from false, so that layout() can blame the manifest for a kind
    // it does not know and the layout for a node of the wrong class.
    return std::nullopt;
}

// What keeps a file's text from being a layout ("" when nothing), by the reader's own rules.
std::string layoutFault(std::string_view text) {
    rapidjson::Document doc;
    std::string error;
    if (!JsonText::parse(text, doc, &error, LayoutReader::kMaxJsonDepth, LayoutReader::kMaxLayoutBytes))
        return "not readable: " + error;
    if (!doc.IsObject()) return "not a JSON object";
    const rapidjson::Value* root = JsonText::member(doc, "root");
    // Either an object under "root" or a top-level "type" member is enough. A "root" that is not
    // an object counts as absent.
    if (!(root && root->IsObject()) && !JsonText::member(doc, "type")) return "has no \"root\" node";
    return "";
}

// State of one pass, to be used once: nothing resets the counters and sets. A fault does not end
// the pass; the methods record it, leave out what depends on the broken thing and return.
struct Checker {
    // Kept in the order of discovery, which is also the order printed. Its size is what run()
    // returns.
    std::vector<std::string> problems;
    std::set<std::string> badFiles; // files already reported missing or broken
    // Bitmap font paths go in here as well, and so do missing files, so the picture total in the
    // summary includes both.
    std::set<std::string> pictures; // checked already
    // Armature names from the manifest's skeletons, filled before partners() runs. When it is
    // empty, partners() has nothing to compare with and skips that test.
    std::set<std::string> manifestArmatures;
    // Holds only the names whose registration succeeded; all() takes them out of the armature
    // manager again.
    std::vector<std::string> registeredAtlases;
    int layouts = 0;
    int skeletons = 0;
    int sounds = 0;

    void problem(const std::string& subject, const std::string& what) {
        problems.push_back(subject + ": " + what);
    }
    // Marks the file as known before reporting it, so that later log lines about it are dropped by
    // addLogLines. layout() fills the set by hand, because its problems are headed by the layout's
    // name and not by the file.
    void badFile(const std::string& file, const std::string& what) {
        badFiles.insert(file);
        problem(file, what);
    }
    // Log lines of a load, except those about a file already reported.
    void addLogLines(const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            // A line is about a known file when it starts with "a.png:", quotes 'a.png' or
            // contains " a.png:". The marks around the name matter: a bad "a.png" does not swallow
            // a line that starts with "ba.png:".
            bool known = std::any_of(badFiles.begin(), badFiles.end(), [&](const std::string& f) {
                return line.rfind(f + ":", 0) == 0 || line.find("'" + f + "'") != std::string::npos ||
                       line.find(" " + f + ":") != std::string::npos;
            });
            if (!known) problems.push_back(line);
        }
    }

    void picture(const std::string& path) {
        // The path is entered before the tests, so a missing picture shared by several users is
        // reported once. An empty path means there is no picture to check.
        if (path.empty() || !pictures.insert(path).second) return;
        auto* files = engine::FileUtils::getInstance();
        if (!files->isFileExist(path)) {
            badFile(path, "picture missing");
            return;
        }
        // 64 bytes are more than the 8-byte PNG signature and the 25-byte IHDR chunk that holds
        // the size. Only this header is judged; the pixel data is not decoded.
        auto head = readHead(path, 64);
        if (!head || !engine::TextureCache::readPngSize(*head)) badFile(path, "not a readable PNG picture");
    }

    // A bitmap font (the number labels'): readable, and its picture too.
    void font(const std::string& path) {
        // Shares the visited set with picture(), so a font listed twice is loaded once.
        if (!pictures.insert(path).second) return;
        auto* files = engine::FileUtils::getInstance();
        if (!files->isFileExist(path)) {
            badFile(path, "bitmap font missing");
            return;
        }
        auto text = files->readFile(path, JsonText::kMaxBytes);
        std::shared_ptr<const engine::BitmapFont> loaded;
        auto lines = captureLog([&] {
            if (text) loaded = engine::BitmapFont::fromText(*text, path);
        });
        // An unread file and a failed parse both end here. The loader's first log line serves as
        // the reason if there is one, else a general wording.
        if (!loaded) {
            badFile(path, lines.empty() ? "not a readable bitmap font" : lines.front());
            return;
        }
        addLogLines(lines);
        picture(loaded->getPicture());
    }

    void sound(const std::string& path) {
        // Counted before the tests, so the summary total includes missing and damaged sounds.
        ++sounds;
        auto* files = engine::FileUtils::getInstance();
        if (!files->isFileExist(path)) {
            badFile(path, "sound missing");
            return;
        }
        auto bytes = files->readFile(path);
        if (!bytes) {
            badFile(path, "sound unreadable or too large");
            return;
        }
        if (std::string fault = oggFault(*bytes); !fault.empty()) badFile(path, "sound " + fault);
    }

    void equipment() {
        auto* equip = EquipData::getInstance();
        // Loads the catalogue only when it is still empty, leaving one that the launch has already
        // filled as it is.
        if (equip->getEquipDataLength() == 0) equip->init();
        int found = 0;
        for (int tier : kEquipTiers)
            for (int kind = 1; kind <= kEquipKinds; ++kind)
                for (int quality = 1; quality <= kEquipQualities; ++quality)
                    for (int level = 1; level <= kEquipLevels; ++level) {
                        // Tier 2, kind 3, quality 1, level 12 gives 20000 + 3000 + 100 + 12 =
                        // 23112. Dividing by 100 drops the level, so the icon is "equip/231.png";
                        // all twelve levels share it, and picture() ignores the repeats.
                        int id = tier * 10000 + kind * 1000 + quality * 100 + level;
                        if (!equip->hasEquip(id)) continue;
                        ++found;
                        picture("equip/" + std::to_string(id / 100) + ".png");
                    }
        // With an empty catalogue the loops above find nothing to check and would report nothing,
        // so that case needs a problem of its own.
        if (found == 0) problem("EquipData", "the equipment catalogue is empty");
    }

    void partners() {
        auto* partners = PartnerData::getInstance();
        if (partners->getPartnerDataLength() == 0) partners->init();
        if (partners->getPartnerDataLength() == 0) problem("PartnerData", "the partner catalogue is empty");
        for (const auto& entry : partners->getPartnerData()) {
            // Named copies, not a structured binding: lambdas capture them on every compiler.
            const int id = entry.first;
            const auto& row = entry.second;
            const std::string who = "partner " + std::to_string(id);
            // A column missing from the row reads as an empty string, the same as a blank cell, so
            // the tests below treat both alike.
            auto cell = [&row](const char* key) {
                auto it = row.find(key);
                return it == row.end() ? std::string() : it->second;
            };
            const std::string pic = cell("PartnerPic");
            if (pic.empty()) {
                problem(who, "has no picture");
            } else {
                picture("partnerIcon/" + pic + ".png");
                // The name plate uses the first six characters of the portrait name: "abcdef_2"
                // leads to "abcdefname.png". A shorter name is used whole.
                picture("partnerIcon/" + pic.substr(0, 6) + "name.png");
            }
            for (const char* key : {"Skill1_icon", "Skill2_icon"}) {
                if (cell(key).empty())
                    problem(who, std::string("has no ") + key);
                else
                    picture("partnerSkillIcon/" + cell(key) + ".png");
            }
            const std::string armature = cell("PartnerDB");
            // Without a readable manifest the set is empty and each partner would be reported, so
            // the test is skipped then. A blank PartnerDB cell is reported like an unknown name.
            if (!manifestArmatures.empty() && !manifestArmatures.count(armature))
                problem(who, "armature '" + armature + "' is not among the game's skeletons");
        }
    }

    void particles() {
        auto* files = engine::FileUtils::getInstance();
        if (!files->isFileExist(kCoinParticles)) {
            badFile(kCoinParticles, "particle file missing");
            return;
        }
        auto text = files->readFile(kCoinParticles, kMaxParticleBytes);
        std::optional<engine::ui::ParticleSystem::Config> config;
        auto lines = captureLog([&] {
            if (text) config = engine::ui::ParticleSystem::parseConfig(*text, kCoinParticles);
        });
        // Covers a file that could not be read as well as one that did not parse; in the first
        // case no log line was caught and the general wording is used.
        if (!config) {
            badFile(kCoinParticles, lines.empty() ? "not a readable particle file" : lines.front());
            return;
        }
        addLogLines(lines);
        picture(config->picture);
    }

    // Every atlas of the manifest, registered under names of the check's own before any
    // armature is built: an armature may draw from another skeleton's atlas (the shared effects),
    // as in the game, where they are all registered.
    void atlases(const rapidjson::Value& sk) {
        auto* adm = engine::ArmatureDataManager::getInstance();
        const auto* list = JsonText::member(sk, "atlases");
        if (!list || !list->IsArray()) return;
        const std::string file = JsonText::getString(sk, "file");
        int index = 0;
        for (const auto& a : list->GetArray()) {
            if (!a.IsString()) continue;
            const std::string atlas = a.GetString();
            // The skeleton's first atlas under the skeleton's name, so its armatures draw from it first.
            std::string name = kPrefix + file;
            // For a skeleton file "a.xml" the names are "assetcheck:a.xml", "assetcheck:a.xml#1",
            // "assetcheck:a.xml#2". An atlas that fails to register still uses up its number,
            // while an entry that is not a string does not.
            if (index > 0) name += "#" + std::to_string(index);
            ++index;
            bool ok = false;
            auto lines = captureLog([&] { ok = adm->addTextureAtlas(atlas, name); });
            if (!ok) {
                badFile(atlas, lines.empty() ? "texture atlas not registered" : lines.front());
                continue;
            }
            registeredAtlases.push_back(name);
            // The picture is checked before the log lines are added: a missing one is then already
            // a known bad file, and the engine's own line about it is filtered out.
            if (const auto* data = adm->getTextureAtlas(name)) picture(data->picture);
            addLogLines(lines);
        }
    }

    void skeleton(const rapidjson::Value& sk) {
        ++skeletons;
        auto* adm = engine::ArmatureDataManager::getInstance();
        const std::string file = JsonText::getString(sk, "file");
        if (file.empty()) {
            problem(kManifest, "a skeleton without a file");
            return;
        }
        const std::string name = kPrefix + file;
        bool registered = false;
        // Registered under the prefixed name, which armature() compares against and the removal
        // below uses. The returns before and just after this line leave no registered skeleton
        // behind.
        auto lines = captureLog([&] { registered = adm->addSkeletonFile(file, name); });
        if (!registered) {
            badFile(file, lines.empty() ? "skeleton not registered" : lines.front());
            return;
        }
        addLogLines(lines);
        if (const auto* arms = JsonText::member(sk, "armatures"); arms && arms->IsObject())
            for (const auto& arm : arms->GetObject())
                armature(file, name, arm.name.GetString(), arm.value);
        // Comes after the armatures have been built from it. The atlases stay registered longer,
        // as a later skeleton may still draw from them.
        adm->removeArmatureFileInfo(name);
    }

    void armature(const std::string& file, const std::string& registeredAs, const std::string& arm,
                  const rapidjson::Value& animations) {
        auto* adm = engine::ArmatureDataManager::getInstance();
        // Compares the owner and not mere existence: an armature of the same name that belongs to
        // another skeleton does not satisfy the manifest.
        if (adm->getSkeletonNameOf(arm) != registeredAs) {
            problem(file, "no armature '" + arm + "'");
            return;
        }
        engine::Armature* built = nullptr;
        addLogLines(captureLog([&] { built = engine::Armature::create(arm); }));
        auto data = adm->getArmatureData(arm);
        if (!built || !built->hasData() || !data) {
            problem(file, "armature '" + arm + "' cannot be built");
            return;
        }
        // Without an object of animations, being buildable is all that is asked of the armature.
        if (!animations.IsObject()) return;
        for (const auto& anim : animations.GetObject()) {
            const std::string movement = anim.name.GetString();
            int index = data->findAnimation(movement);
            // Both the built armature and its data must know the animation. The index is used as a
            // subscript below, so a negative one has to be turned away before the cast.
            if (!built->getAnimation()->hasMovement(movement) || index < 0) {
                problem(file, "armature '" + arm + "' has no animation '" + movement + "'");
                continue;
            }
            if (!anim.value.IsArray()) continue;
            const auto& events = data->animations[static_cast<size_t>(index)].events;
            for (const auto& ev : anim.value.GetArray()) {
                if (!ev.IsString()) continue;
                const std::string event = ev.GetString();
                // Events are matched by name only; the frame on which they fire is not compared.
                bool there = std::any_of(events.begin(), events.end(),
                                         [&](const engine::FrameEventData& e) { return e.name == event; });
                if (!there)
                    problem(file, "'" + arm + "/" + movement + "' has no frame event '" + event + "'");
            }
        }
    }

    void layout(const std::string& name, const rapidjson::Value& spec) {
        ++layouts;
        auto* files = engine::FileUtils::getInstance();
        const std::string file = LayoutReader::fileNameFor(name);
        if (!files->isFileExist(file)) {
            // Entered by hand because the problem line is headed by the layout's name. The folder
            // scan may mention the same file later, and its line is then dropped.
            badFiles.insert(file);
            problem(name, "layout missing (" + file + ")");
            return;
        }
        auto text = files->readFile(file, LayoutReader::kMaxLayoutBytes);
        if (!text) {
            badFiles.insert(file);
            problem(name, "layout unreadable or too large (" + file + ")");
            return;
        }
        // The steps below dereference the built root and timeline, so text that is no layout has
        // to leave here.
        if (std::string fault = layoutFault(*text); !fault.empty()) {
            badFiles.insert(file);
            problem(name, "layout " + fault + " (" + file + ")");
            return;
        }
        engine::Node* root = nullptr;
        engine::ui::ActionTimeline* timeline = nullptr;
        addLogLines(captureLog([&] {
            root = LayoutReader::createNodeFromText(*text, name);
            timeline = LayoutReader::createTimelineFromText(*text, name);
        }));
        // Serves both "names" and "paths", which map a key to the expected kind. The flag picks
        // the search function and the wording of the problem.
        auto lookups = [&](const char* member, bool byPath) {
            const auto* list = JsonText::member(spec, member);
            if (!list || !list->IsObject()) return;
            for (const auto& m : list->GetObject()) {
                const std::string key = m.name.GetString();
                // A value that is not a string falls back to "Node", so the node only has to
                // exist.
                const std::string kind = m.value.IsString() ? m.value.GetString() : "Node";
                engine::Node* n = byPath ? UIHelper::seekNodeByPathOrNull(root, key)
                                         : UIHelper::seekNodeByNameOrNull(root, key);
                if (!n) {
                    problem(name, std::string(byPath ? "no node at path '" : "no node named '") + key +
                                      "' (" + kind + ")");
                    continue;
                }
                std::optional<bool> ok = isKind(n, kind);
                if (!ok)
                    problem(kManifest, name + ": '" + key + "' asks for an unknown kind '" + kind + "'");
                else if (!*ok)
                    problem(name, "'" + key + "' is a " + className(n) + ", not a " + kind);
            }
        };
        lookups("names", false);
        lookups("paths", true);
        // "tags" asks only that some node carries each number, whereas "tagged" below ties a
        // number to a named node.
        if (const auto* tags = JsonText::member(spec, "tags"); tags && tags->IsArray())
            for (const auto& t : tags->GetArray())
                if (t.IsInt() && !UIHelper::seekNodeByTagOrNull(root, t.GetInt()))
                    problem(name, "no node tagged " + std::to_string(t.GetInt()));
        if (const auto* tagged = JsonText::member(spec, "tagged"); tagged && tagged->IsObject()) {
            for (const auto& m : tagged->GetObject()) {
                const std::string key = m.name.GetString();
                // A value that is not an integer counts as tag 0.
                int want = m.value.IsInt() ? m.value.GetInt() : 0;
                engine::Node* n = UIHelper::seekNodeByNameOrNull(root, key);
                if (!n)
                    problem(name, "no node named '" + key + "' (tagged " + std::to_string(want) + ")");
                else if (n->getTag() != want)
                    problem(name, "'" + key + "' carries tag " + std::to_string(n->getTag()) + ", not " +
                                      std::to_string(want));
            }
        }
        // An absent or zero minimum makes no demand; the same holds for the width below.
        if (int least = JsonText::getInt(spec, "minDuration", 0);
            least > 0 && timeline->getDuration() < least)
            problem(name, "timeline lasts " + std::to_string(timeline->getDuration()) +
                              " frames, needs at least " + std::to_string(least));
        // The comparison uses the exact width and only the message cuts the fraction: 1279.5
        // against 1280 fails and is reported as 1279.
        if (int least = JsonText::getInt(spec, "minWidth", 0);
            least > 0 && root->getContentSize().width < static_cast<float>(least))
            problem(name, "is " + std::to_string(static_cast<int>(root->getContentSize().width)) +
                              " points wide, needs at least " + std::to_string(least));
    }

    // The engine's scan of the whole folder, less what was said already.
    void folderScan() {
        engine::AssetCheck::Report report = engine::AssetCheck::run();
        addLogLines(report.problems);
    }

    void all() {
        auto* files = engine::FileUtils::getInstance();
        // Fresh reads of everything: the assets may have changed since the caches were filled.
        LayoutReader::clearCache();
        engine::ui::ParticleSystem::clearCache();

        rapidjson::Document manifest;
        // A bad manifest does not end the pass. The lists taken from it are skipped, while the
        // catalogues, sounds, particles and folder scan still run.
        bool haveManifest = false;
        if (!files->isFileExist(kManifest)) {
            badFile(kManifest, "missing: layouts, skeletons and pictures are not checked");
        } else if (auto text = files->readFile(kManifest, kMaxManifestBytes); !text) {
            badFile(kManifest, "unreadable or too large");
        } else if (std::string error; !JsonText::parse(*text, manifest, &error) || !manifest.IsObject()) {
            // Text that parses but is not an object leaves the error empty, hence the substitute
            // wording.
            badFile(kManifest, "not readable: " + (error.empty() ? std::string("not a JSON object") : error));
        } else {
            haveManifest = true;
        }
        // Points into the manifest document, which lives until the end of this method.
        const rapidjson::Value* skeletonList =
            haveManifest ? JsonText::member(manifest, "skeletons") : nullptr;
        // Gathers the armature names ahead of the skeleton checks, because partners() needs them
        // earlier.
        if (skeletonList && skeletonList->IsArray())
            for (const auto& sk : skeletonList->GetArray())
                if (const auto* arms = JsonText::member(sk, "armatures"); arms && arms->IsObject())
                    for (const auto& arm : arms->GetObject())
                        manifestArmatures.insert(arm.name.GetString());

        // Pictures first: a layout or an atlas that names a missing picture is then not
        // reported again.
        if (const auto* list = haveManifest ? JsonText::member(manifest, "pictures") : nullptr;
            list && list->IsArray())
            for (const auto& p : list->GetArray())
                if (p.IsString()) {
                    const std::string path = p.GetString();
                    // A ".json" entry among the pictures is a bitmap font. The length test comes
                    // first, since the subtraction would wrap around for a path shorter than five
                    // characters.
                    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0)
                        font(path);
                    else
                        picture(path);
                }
        equipment();
        partners();
        for (const std::string& file : SoundManager::getAllSoundFiles())
            sound(file);
        particles();
        if (skeletonList && skeletonList->IsArray()) {
            for (const auto& sk : skeletonList->GetArray())
                if (sk.IsObject()) atlases(sk);
            for (const auto& sk : skeletonList->GetArray())
                if (sk.IsObject()) skeleton(sk);
        }
        // Has to wait until the last skeleton is done, since armatures may draw from one another's
        // atlases. The prefixed names leave the game's own registrations alone.
        for (const auto& name : registeredAtlases)
            engine::ArmatureDataManager::getInstance()->removeTextureAtlas(name);
        if (const auto* list = haveManifest ? JsonText::member(manifest, "layouts") : nullptr;
            list && list->IsObject())
            for (const auto& l : list->GetObject())
                if (l.value.IsObject()) layout(l.name.GetString(), l.value);
        // Runs last, when the set of bad files is complete, so that the scan adds only what was
        // not said before.
        folderScan();
    }
};

void listNode(const engine::Node* n, const std::string& parent, std::ostream& out) {
    // An empty parent marks the root and avoids a leading slash. If the root has no name, its
    // children are written as if they were roots.
    const std::string path = parent.empty() ? n->getName() : parent + "/" + n->getName();
    out << path << '\n';
    for (const engine::Node* child : n->getChildren())
        listNode(child, path, out);
}

} // namespace

// Does the full pass again on each call; nothing is kept from an earlier one.
std::vector<std::string> AssetCheck::collectProblems() {
    Checker c;
    c.all();
    return c.problems;
}

int AssetCheck::run(std::ostream& out) {
    Checker c;
    c.all();
    for (const auto& p : c.problems)
        out << p << '\n';
    // The summary is written even when there are no problems, and the singular is used for exactly
    // one.
    out << "check-assets: " << c.layouts << " layouts, " << c.skeletons << " skeletons, " << c.pictures.size()
        << " pictures, " << c.sounds << " sounds; " << c.problems.size()
        << (c.problems.size() == 1 ? " problem" : " problems") << '\n';
    return static_cast<int>(c.problems.size());
}

bool AssetCheck::listWidgets(const std::string& layout, std::ostream& out) {
    auto* files = engine::FileUtils::getInstance();
    const std::string file = LayoutReader::fileNameFor(layout);
    // Refusals go to the log and return before anything is written, so the output stream receives
    // either a listing or nothing.
    if (!files->isFileExist(file)) {
        engine::log("list-widgets: layout '%s' not found (%s)", layout.c_str(),
                    files->fullPathForFilename(file).c_str());
        return false;
    }
    auto text = files->readFile(file, LayoutReader::kMaxLayoutBytes);
    // Unread text gets a fault of its own, which ends the function below; the text is therefore
    // present when the layout is built from it.
    std::string fault = text ? layoutFault(*text) : "unreadable or too large";
    if (!fault.empty()) {
        engine::log("list-widgets: layout '%s' is %s", layout.c_str(), fault.c_str());
        return false;
    }
    listNode(LayoutReader::createNodeFromText(*text, layout), "", out);
    return true;
}

std::vector<std::string> AssetCheck::missingGameFiles() {
    std::vector<std::string> missing;
    // Tests presence only; the contents are not read. The result follows the order of this list.
    for (const char* name :
         {kManifest, "UI/MessageBox.json", "SceneUI/BattleScene.json", "armatures/panda/skeleton.xml"})
        if (!engine::FileUtils::getInstance()->isFileExist(name)) missing.emplace_back(name);
    return missing;
}
