// panda_assetgen: draws every picture, bitmap font and sound of the game into one folder.
//
//   panda_assetgen --out DIR [--sheets FILE] [--only PREFIX]... [--jobs N] [--contact-sheet FILE]
//                  [--list] [--preview TEXT FILE]
//
// --sheets names armatures/sheets.json: once the part pictures are drawn, the atlas sheets it
// lists are pasted together from them. --only limits the run to the files whose path starts with
// PREFIX; --contact-sheet draws a labelled grid of a representative subset; --preview draws every
// picture whose path contains TEXT.
//
// The output depends on nothing but this program and the sheet list: the same inputs give the
// same bytes.
#include "tools/assetgen/Generators.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

void usage() {
    std::fprintf(stderr, "usage: panda_assetgen --out DIR [--sheets FILE] [--only PREFIX]... [--jobs N] "
                         "[--contact-sheet FILE] [--list] [--preview TEXT FILE]\n");
}

// After a full run, files this generator wrote before and no longer makes are removed, so
// renamed pictures do not linger in the build tree.
void pruneStale(const fs::path& out, const std::vector<std::string>& produced) {
    fs::path listFile = out / ".generated-files";
    std::set<std::string> now(produced.begin(), produced.end());
    std::ifstream in(listFile);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && !now.count(line) && line.find("..") == std::string::npos) {
            std::error_code ec;
            fs::remove(out / line, ec);
        }
    }
    in.close();
    std::ofstream list(listFile, std::ios::trunc);
    for (const std::string& p : produced)
        list << p << '\n';
}

} // namespace

int main(int argc, char** argv) {
    std::string out, sheet, sheetsFile, previewPrefix, previewFile;
    std::vector<std::string> only;
    bool list = false;
    int threads = int(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                usage();
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out")
            out = value();
        else if (a == "--sheets")
            sheetsFile = value();
        else if (a == "--only")
            only.push_back(value());
        else if (a == "--jobs")
            threads = std::max(1, std::atoi(value().c_str()));
        else if (a == "--contact-sheet")
            sheet = value();
        else if (a == "--preview") {
            previewPrefix = value();
            previewFile = value();
        } else if (a == "--list")
            list = true;
        else {
            usage();
            return 2;
        }
    }

    JobList jobs;
    addEquipmentJobs(jobs);
    addInterfaceJobs(jobs);
    addFighterJobs(jobs);
    addBackgroundJobs(jobs);
    addBitmapFontJobs(jobs);
    addSoundJobs(jobs);

    if (list) {
        for (const std::string& k : jobs.keys())
            std::printf("%s\n", k.c_str());
        if (!sheetsFile.empty()) {
            JobList sheets;
            addSheetJobs(sheets, sheetsFile, out);
            for (const std::string& k : sheets.keys())
                std::printf("%s\n", k.c_str());
        }
        return 0;
    }
    if (out.empty()) {
        usage();
        return 2;
    }
    auto start = std::chrono::steady_clock::now();
    std::error_code ec;
    fs::create_directories(out, ec);
    std::vector<std::string> produced;
    JobList::Stats stats = jobs.run(out, only, threads, &produced);
    if (!sheetsFile.empty()) {
        // The sheets read the parts just written, so they run as a second round.
        JobList sheets;
        addSheetJobs(sheets, sheetsFile, out);
        std::vector<std::string> sheetPaths;
        JobList::Stats s = sheets.run(out, only, threads, &sheetPaths);
        stats.jobs += s.jobs;
        stats.written += s.written;
        stats.unchanged += s.unchanged;
        stats.failed += s.failed;
        stats.bytes += s.bytes;
        produced.insert(produced.end(), sheetPaths.begin(), sheetPaths.end());
        std::sort(produced.begin(), produced.end());
    }
    if (only.empty() && stats.failed == 0) pruneStale(out, produced);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "panda_assetgen: %d jobs, %zu files (%d written, %d unchanged), %.1f MB in %.2f s on %d threads\n",
        stats.jobs, produced.size(), stats.written, stats.unchanged, double(stats.bytes) / 1e6, seconds,
        threads);
    if (!sheet.empty() && !writeContactSheet(out, sheet)) {
        std::fprintf(stderr, "panda_assetgen: cannot write the contact sheet %s\n", sheet.c_str());
        return 1;
    }
    if (!previewFile.empty()) {
        std::vector<std::string> pictures;
        for (const std::string& p : produced)
            if (p.find(previewPrefix) != std::string::npos && p.size() > 4 &&
                p.compare(p.size() - 4, 4, ".png") == 0)
                pictures.push_back(p);
        if (!writeSheetOf(out, pictures, previewFile)) {
            std::fprintf(stderr, "panda_assetgen: nothing to preview under %s\n", previewPrefix.c_str());
            return 1;
        }
    }
    return stats.failed == 0 ? 0 : 1;
}
