/*
 * Walks the assets root, sorts the relative names and sends each file to a branch of run() by its
 * path and extension: bitmap font, layout or armature XML. A branch calls the loader inside
 * capture(), which swaps the log sink and turns the lines logged meanwhile into problems. Files
 * named by a layout, font or atlas are looked up through FileUtils. A problem does not end the
 * walk; counts and problems gather in one Report, which describe() turns into text.
 */
#include "engine/host/AssetCheck.h"

#include <pugixml.hpp>
#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/BitmapFont.h"
#include "engine/ui/LayoutReader.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

constexpr size_t kMaxFiles = 100000;
constexpr size_t kMaxJsonBytes = 4u << 20;

bool endsWith(const std::string& s, const char* suffix) {
    size_t n = std::char_traits<char>::length(suffix);
    // The size test comes first: on a shorter string s.size() - n would wrap round and compare()
    // would throw.
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Runs fn with the log captured: each line becomes a problem of `file`.
template <class F> void capture(const std::string& file, std::vector<std::string>& problems, F&& fn) {
    std::vector<std::string> lines;
    // The sink refers to the local lines, so the old one must be back before this function
    // returns. Lines caught here are not passed on to the old sink.
    LogSink old = setLogSink([&](const std::string& line) { lines.push_back(line); });
    fn();
    setLogSink(old);
    for (const auto& l : lines)
        problems.push_back(file + ": " + l);
}

// Every file a layout names (pictures, fonts, particles) must be there.
void collectReferences(const rapidjson::Value& v, std::set<std::string>& out) {
    if (v.IsString()) {
        std::string s(v.GetString(), v.GetStringLength());
        // Only values are looked at, not member names, and case matters. The set keeps a file
        // named many times to one entry.
        if (endsWith(s, ".png") || endsWith(s, ".plist") || endsWith(s, ".json")) out.insert(s);
    } else if (v.IsArray()) {
        for (const auto& e : v.GetArray())
            collectReferences(e, out);
    } else if (v.IsObject()) {
        for (const auto& m : v.GetObject())
            collectReferences(m.value, out);
    }
}

} // namespace

AssetCheck::Report AssetCheck::run() {
    Report r;
    auto* files = FileUtils::getInstance();
    const fs::path root = files->getAssetsRoot();
    std::error_code ec;
    // An absent folder would otherwise yield an empty list and a report that counts as ok.
    if (!fs::is_directory(root, ec)) {
        r.problems.push_back(root.string() + ": the assets folder is missing");
        return r;
    }
    std::vector<std::string> all;
    for (auto it = fs::recursive_directory_iterator(root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Names get forward slashes on each platform; the fonts/ and armatures/ prefix tests below
        // depend on it.
        if (it->is_regular_file(ec)) all.push_back(fs::relative(it->path(), root, ec).generic_string());
        if (all.size() >= kMaxFiles) break;
    }
    // Directory order is unspecified; sorting gives the same files the same report.
    std::sort(all.begin(), all.end());

    for (const std::string& name : all) {
        // Tested before the general .json branch, which would take these files too.
        if (endsWith(name, ".json") && name.rfind("fonts/", 0) == 0) {
            ++r.fonts;
            capture(name, r.problems, [&] {
                auto font = BitmapFont::load(name);
                if (font && !files->isFileExist(font->getPicture()))
                    log("picture '%s' is missing", font->getPicture().c_str());
            });
            continue;
        }
        if (endsWith(name, ".json")) {
            auto text = files->readFile(name, kMaxJsonBytes);
            if (!text) continue;
            rapidjson::Document doc;
            doc.Parse<rapidjson::kParseIterativeFlag>(text->c_str());
            if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("root")) continue; // not a layout
            ++r.layouts;
            std::set<std::string> refs;
            collectReferences(doc["root"], refs);
            std::vector<std::string> missing;
            for (const auto& ref : refs)
                if (!files->isFileExist(ref)) missing.push_back(ref);
            for (const auto& ref : missing)
                r.problems.push_back(name + ": '" + ref + "' is missing");
            // Collected apart from r.problems, so that lines about files already listed can be
            // dropped: with a.png missing, a line containing a.png is not added again.
            std::vector<std::string> lines;
            capture(name, lines, [&] {
                (void)ui::LayoutReader::createNode(name);
                // Clears the pool after each layout so the nodes do not pile up, and while the
                // sink is in place, so anything logged on the way counts too.
                AutoreleasePool::getInstance()->clear();
            });
            for (const auto& l : lines) { // what the reader says beyond the missing files
                bool known = std::any_of(missing.begin(), missing.end(), [&](const std::string& m) {
                    return l.find(m) != std::string::npos;
                });
                if (!known) r.problems.push_back(l);
            }
            continue;
        }
        if (name.rfind("armatures/", 0) == 0 && endsWith(name, ".xml")) {
            // For armatures/hero/skeleton.xml dir is armatures/hero and armature is hero; the key
            // registered below is hero:armatures/hero/skeleton.xml.
            std::string dir = fs::path(name).parent_path().generic_string();
            std::string armature = fs::path(dir).filename().string();
            pugi::xml_document xml;
            auto text = files->readFile(name, kMaxJsonBytes);
            if (!text || !xml.load_buffer(text->data(), text->size())) {
                r.problems.push_back(name + ": not readable XML");
                continue;
            }
            // The root element decides, not the file name; XML with another root is passed over.
            std::string kind = xml.document_element().name();
            if (kind == "skeleton") {
                ++r.armatures;
                capture(name, r.problems, [&] {
                    if (!ArmatureDataManager::getInstance()->addSkeletonFile(name, armature + ":" + name))
                        log("the skeleton was not registered");
                });
                continue;
            }
            if (kind != "atlas") continue;
            ++r.atlases;
            std::string picture = xml.document_element().attribute("picture").as_string();
            if (picture.empty() || !files->isFileExist(dir + "/" + picture)) {
                r.problems.push_back(name + ": picture '" + dir + "/" + picture + "' is missing");
                continue; // registering it would only say so again
            }
            capture(name, r.problems, [&] {
                if (!ArmatureDataManager::getInstance()->addTextureAtlas(name, armature + ":" + name))
                    log("the atlas was not registered");
            });
        }
    }
    return r;
}

// The counts include files that failed to load, as run() raises each counter before it calls the
// loader.
std::string AssetCheck::describe(const Report& r) {
    std::string out = "check-assets: " + std::to_string(r.layouts) + " layouts, " +
                      std::to_string(r.armatures) + " armatures, " + std::to_string(r.atlases) +
                      " atlases, " + std::to_string(r.fonts) + " bitmap fonts; " +
                      std::to_string(r.problems.size()) + " problem(s)\n";
    for (const auto& p : r.problems)
        out += "  " + p + "\n";
    return out;
}

} // namespace engine
