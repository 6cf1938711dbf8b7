#pragma once

#include <cairo.h>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

// Every file the generator makes is a job: a path under the output folder (the job's key, used
// by --only) and a function producing the bytes of that file and of any companion files.
class JobList {
public:
    struct Output {
        std::string path;
        std::string bytes;
    };
    using Make = std::function<std::vector<Output>()>;

    void add(std::string key, Make make);
    // A picture of a fixed size drawn by `paint`.
    void picture(const std::string& path, int width, int height, std::function<void(cairo_t*)> paint);
    // A picture cut tightly around whatever `paint` draws (plus a margin), for parts whose size
    // follows from their shape. `pivot` receives the picture coordinates of the origin.
    static std::string tightPicture(const std::function<void(cairo_t*)>& paint, int margin, double* pivotX,
                                    double* pivotY, int* width, int* height);

    struct Stats {
        int jobs = 0, written = 0, unchanged = 0, failed = 0;
        long long bytes = 0;
    };
    // Runs the jobs whose key starts with one of the filters (all when empty) on `threads`
    // threads, writing each output only when its bytes differ from the file already there.
    Stats run(const std::string& outDir, const std::vector<std::string>& filters, int threads,
              std::vector<std::string>* producedPaths) const;
    std::vector<std::string> keys() const;

private:
    struct Job {
        std::string key;
        Make make;
    };
    std::vector<Job> jobs_;
};

} // namespace assetgen
