// Speed of the foundations: the settings store, the sealed save record and table parsing.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "bench/BenchDataDir.h"
#include "engine/core/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/data/TableLoader.h"
#include "game/foundation/QebSaveData.h"

namespace fs = std::filesystem;

namespace {

// Every run works in a private data directory, never in the player's; main() closes it after
// the last benchmark, while the store and the save record still exist (a static closing it at
// exit would run after them).
fs::path& dataDirPath() {
    static fs::path dir;
    return dir;
}
void dataDir() {
    if (dataDirPath().empty()) dataDirPath() = openBenchDataDir("foundation");
}

void BM_UserDefaultSetInteger(benchmark::State& state) {
    dataDir();
    auto* store = engine::UserDefault::getInstance();
    int i = 0;
    for (auto _ : state)
        store->setIntegerForKey("Save1_money", ++i);
}
BENCHMARK(BM_UserDefaultSetInteger);

void BM_UserDefaultGetInteger(benchmark::State& state) {
    dataDir();
    auto* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("Save1_money", 12345);
    for (auto _ : state)
        benchmark::DoNotOptimize(store->getIntegerForKey("Save1_money"));
}
BENCHMARK(BM_UserDefaultGetInteger);

void BM_UserDefaultGetString(benchmark::State& state) {
    dataDir();
    auto* store = engine::UserDefault::getInstance();
    store->setStringForKey("Save1_stageInfo", "10100|3;10200|5;10300|4;10400|5;10500|2;10600|1");
    for (auto _ : state)
        benchmark::DoNotOptimize(store->getStringForKey("Save1_stageInfo"));
}
BENCHMARK(BM_UserDefaultGetString);

// One profile save: 50 entries written as one durable transaction.
void BM_UserDefaultTransaction50(benchmark::State& state) {
    dataDir();
    auto* store = engine::UserDefault::getInstance();
    int round = 0;
    for (auto _ : state) {
        engine::UserDefault::Transaction tx(*store);
        for (int i = 0; i < 50; ++i)
            store->setIntegerForKey("Save1_entry" + std::to_string(i), round + i);
        tx.commit();
        ++round;
    }
}
BENCHMARK(BM_UserDefaultTransaction50);

QebSaveData::TextMap recordMap() {
    QebSaveData::TextMap map;
    for (int i = 0; i < 200; ++i)
        map["Save1_entry" + std::to_string(i)] = "10100|3;10200|" + std::to_string(i);
    return map;
}

void BM_SaveRecordWrite200(benchmark::State& state) {
    dataDir();
    auto map = recordMap();
    auto* save = QebSaveData::getInstance();
    int round = 0;
    // A changed entry each time: the store skips rewriting identical content.
    for (auto _ : state) {
        map["Save1_money"] = std::to_string(++round);
        save->writeUserDefault(map);
    }
}
BENCHMARK(BM_SaveRecordWrite200);

void BM_SaveRecordRead200(benchmark::State& state) {
    dataDir();
    auto* save = QebSaveData::getInstance();
    save->writeUserDefault(recordMap());
    for (auto _ : state)
        benchmark::DoNotOptimize(save->readUserDefault());
}
BENCHMARK(BM_SaveRecordRead200);

void BM_ParseTable1000Rows(benchmark::State& state) {
    std::string text = "[";
    for (int i = 0; i < 1000; ++i) {
        if (i) text += ",";
        text += "[\"" + std::to_string(11101 + i) + "\",\"熊猫人的武器\",\"120\",\"30\",\"5|6;7|8\",\"0\"]";
    }
    text += "]";
    for (auto _ : state)
        benchmark::DoNotOptimize(game::data::parseTable(text, "bench"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseTable1000Rows);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    if (!dataDirPath().empty()) closeBenchDataDir(dataDirPath());
    benchmark::Shutdown();
    return 0;
}
