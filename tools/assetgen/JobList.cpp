/*
 * Collects named jobs that each produce output files in memory, then runs the selected ones on
 * several threads and writes the results to disk. Registering only stores a closure; nothing is
 * drawn until the run calls it. Each output is compared with the file already at its path and
 * written only if the bytes differ, so unchanged assets keep their timestamps. Workers share a job
 * counter and, under one mutex, the statistics and path list.
 */
#include "tools/assetgen/JobList.h"

#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace assetgen {

namespace fs = std::filesystem;

void JobList::add(std::string key, Make make) {
    jobs_.push_back(Job{std::move(key), std::move(make)});
}

void JobList::picture(const std::string& path, int width, int height, std::function<void(cairo_t*)> paint) {
    add(path, [path, width, height, paint = std::move(paint)] {
        Canvas canvas(width, height);
        paint(canvas.cr());
        return std::vector<Output>{{path, canvas.png()}};
    });
}

// paint serves both to measure and to draw, so it must yield the same ink each time. The pivot is
// where paint's origin lands in the cropped image. With ink from x = -3.2, width 10 and margin 2,
// x0 is -6, the right edge is 9, the image is 15 wide and pivotX is 6.
std::string JobList::tightPicture(const std::function<void(cairo_t*)>& paint, int margin, double* pivotX,
                                  double* pivotY, int* width, int* height) {
    Canvas::Bounds b = Canvas::inkBounds(paint);
    double x0 = std::floor(b.x) - margin, y0 = std::floor(b.y) - margin;
    int w = std::max(1, int(std::ceil(b.x + b.w) + margin - x0));
    int h = std::max(1, int(std::ceil(b.y + b.h) + margin - y0));
    Canvas canvas(w, h);
    cairo_translate(canvas.cr(), -x0, -y0);
    paint(canvas.cr());
    if (pivotX) *pivotX = -x0;
    if (pivotY) *pivotY = -y0;
    if (width) *width = w;
    if (height) *height = h;
    return canvas.png();
}

std::vector<std::string> JobList::keys() const {
    std::vector<std::string> k;
    for (const Job& j : jobs_)
        k.push_back(j.key);
    return k;
}

namespace {

bool sameContent(const fs::path& p, const std::string& bytes) {
    std::error_code ec;
    // The size test spares reading files that cannot match; a missing file counts as different.
    if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) != bytes.size()) return false;
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str() == bytes;
}

// Filters are key prefixes, and one match is enough: "ui/" selects "ui/a.png".
bool matches(const std::string& key, const std::vector<std::string>& filters) {
    if (filters.empty()) return true;
    return std::any_of(filters.begin(), filters.end(),
                       [&](const std::string& f) { return key.compare(0, f.size(), f) == 0; });
}

} // namespace

JobList::Stats JobList::run(const std::string& outDir, const std::vector<std::string>& filters, int threads,
                            std::vector<std::string>* producedPaths) const {
    std::vector<const Job*> todo;
    for (const Job& j : jobs_)
        if (matches(j.key, filters)) todo.push_back(&j);
    Stats stats;
    stats.jobs = int(todo.size());
    std::atomic<size_t> nextJob{0};
    std::mutex mutex;
    auto worker = [&] {
        for (;;) {
            // The atomic increment gives each index to one worker. make() then runs outside the
            // lock, so jobs may execute concurrently.
            size_t i = nextJob.fetch_add(1);
            if (i >= todo.size()) return;
            std::vector<Output> outs = todo[i]->make();
            for (const Output& o : outs) {
                fs::path p = fs::path(outDir) / o.path;
                bool ok = true, same = sameContent(p, o.bytes);
                if (!same) {
                    std::error_code ec;
                    // An error here is not checked because opening the file below then fails and
                    // is counted.
                    fs::create_directories(p.parent_path(), ec);
                    std::ofstream out(p, std::ios::binary | std::ios::trunc);
                    out.write(o.bytes.data(), std::streamsize(o.bytes.size()));
                    ok = bool(out);
                }
                std::lock_guard<std::mutex> lock(mutex);
                if (!ok) {
                    std::fprintf(stderr, "assetgen: cannot write %s\n", p.string().c_str());
                    ++stats.failed;
                } else if (same) {
                    ++stats.unchanged;
                } else {
                    ++stats.written;
                }
                stats.bytes += (long long)o.bytes.size();
                if (producedPaths) producedPaths->push_back(o.path);
            }
        }
    };
    threads = std::max(1, threads);
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread also works: threads = 4 spawns three.
    for (int t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool)
        t.join();
    // Completion order varies between runs; sorting makes the list stable.
    if (producedPaths) std::sort(producedPaths->begin(), producedPaths->end());
    return stats;
}

} // namespace assetgen
