// The launch sequence to the first frame, headless, beside rapidjson parsing the same embedded
// table texts alone: the difference is what the catalogues add on top of parsing.
#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include "bench/BenchDataDir.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "game/data/EmbeddedTables.h"
#include "game/foundation/AppDelegate.h"

#include <filesystem>

namespace {

void BM_LaunchToFirstFrame(benchmark::State& state) {
    const auto dir = openBenchDataDir("launch");
    for (auto _ : state) {
        engine::Director::getInstance()->reset();
        AppDelegate app;
        app.applicationDidFinishLaunching();
        engine::Director::getInstance()->mainLoop(1.f / 60);
    }
    engine::Director::getInstance()->reset();
    closeBenchDataDir(dir);
}
BENCHMARK(BM_LaunchToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_ParseEmbeddedTablesAlone(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        for (const auto& [name, text] : game::data::allEmbeddedTables()) {
            rapidjson::Document doc;
            doc.Parse(text.data(), text.size());
            benchmark::DoNotOptimize(doc.IsArray());
            bytes += text.size();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ParseEmbeddedTablesAlone)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
