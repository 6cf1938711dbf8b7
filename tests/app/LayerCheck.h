/*
 * Turns a rules text into ranked layers and then walks a source tree against them. parseRules must
 * run first, since check takes its Rules and copies the parse errors to the head of its own list,
 * so a bad rules line counts as a fault too. A layer's rank is its index in the list, and both
 * ends of an include are ranked by path, with the allow entries consulted only when the target
 * ranks higher.
 */
#pragma once
// The layer check: reads the layer order (docs/layers.txt) and every quoted #include of the C++
// files under engine/, game/ and app/, and lists each include that points up the order, and each
// file that belongs to no layer.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace layer_check {

struct Rules {
    struct Layer {
        std::string name;
        std::vector<std::string> prefixes;
    };
    struct Allow {
        std::string from; // prefix of the including files
        std::string to;   // the one file they may include
    };
    // The order of the lines in the rules text sets the rank, so moving a line changes which
    // includes are faults.
    std::vector<Layer> layers; // lowest first
    std::vector<Allow> allows;
    std::vector<std::string> errors;

    // The rank of a path (its longest matching prefix), -1 when no layer claims it.
    [[nodiscard]] int rankOf(const std::string& path) const {
        int rank = -1;
        size_t best = 0;
        for (size_t i = 0; i < layers.size(); ++i)
            for (const auto& prefix : layers[i].prefixes)
                if (prefix.size() > best && path.compare(0, prefix.size(), prefix) == 0 &&
                    (path.size() == prefix.size() || path[prefix.size()] == '/' ||
                     path[prefix.size()] == '.')) {
                    best = prefix.size();
                    rank = static_cast<int>(i);
                }
        return rank;
    }
    [[nodiscard]] bool allowed(const std::string& from, const std::string& to) const {
        return std::any_of(allows.begin(), allows.end(), [&](const Allow& a) {
            // The including side is a plain prefix with no boundary test, unlike rankOf, while the
            // target must match exactly.
            return from.compare(0, a.from.size(), a.from) == 0 && to == a.to;
        });
    }
};

inline Rules parseRules(std::istream& in) {
    Rules rules;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;)
            w.push_back(word);
        if (w.empty()) continue;
        if (w[0] == "allow") {
            if (w.size() != 3) {
                rules.errors.push_back("layers line " + std::to_string(number) + ": allow FROM TO");
                continue;
            }
            rules.allows.push_back({w[1], w[2]});
        } else if (w.size() < 2) {
            rules.errors.push_back("layers line " + std::to_string(number) + ": a layer needs a path");
        } else {
            rules.layers.push_back({w[0], {w.begin() + 1, w.end()}});
        }
    }
    return rules;
}

// What the check found: one line per fault, "file:line: ..." .
inline std::vector<std::string> check(const std::filesystem::path& root, const Rules& rules) {
    namespace fs = std::filesystem;
    std::vector<std::string> faults = rules.errors;
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    for (const char* top : {"engine", "game", "app"}) {
        if (!fs::exists(root / top)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
        }
        // Directory iteration has no set order; sorting keeps the list of faults the same from run
        // to run.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const std::string path = fs::relative(file, root).generic_string();
            const int rank = rules.rankOf(path);
            if (rank < 0) {
                faults.push_back(path + ": belongs to no layer (add it to docs/layers.txt)");
                continue;
            }
            std::ifstream in(file);
            std::string line;
            int number = 0;
            while (std::getline(in, line)) {
                ++number;
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string target = m[1];
                const int targetRank = rules.rankOf(target);
                // A target that no layer claims has rank -1 and passes here, as does one in the
                // same layer. Past this line targetRank is above rank, so both indexes into layers
                // are valid.
                if (targetRank <= rank || rules.allowed(path, target)) continue;
                faults.push_back(path + ":" + std::to_string(number) + ": " + rules.layers[rank].name +
                                 " includes " + target + " from " + rules.layers[targetRank].name +
                                 ", a layer above it");
            }
        }
    }
    return faults;
}

} // namespace layer_check
