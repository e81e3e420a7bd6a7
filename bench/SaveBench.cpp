// One save of a well-filled record (50 skins, 20 props, 10 categories): the whole write as the game does it
// after every change (serialise, temporary file, sync, rename, folder sync), and its parts.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "meta/save/SavedData.h"
#include "meta/save/SavedDataController.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentFolder.h"

namespace {

using namespace gr;
namespace fs = std::filesystem;

// Built from constants, so the amount of data is the same on every run. Of the 50 skins 17 carry a
// true flag (0, 3, up to 48), and the current ids name entries that exist in their lists.
SavedData BenchRecord() {
    SavedData r;
    r.inventory.SetCount(SavedDataTUType::CURRENCY, 123456);
    r.inventory.SetCount(SavedDataTUType::LEVEL_IDX, 87);
    r.inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, 3120);
    for (int i = 0; i < 50; ++i)
        r.playerSkins.customizablesList.push_back({"Skin_" + std::to_string(i), i % 3 == 0});
    r.playerSkins.currentId = "Skin_12";
    for (int i = 0; i < 20; ++i) r.props.broughtPropsId.push_back("Prop_" + std::to_string(i));
    for (int i = 0; i < 10; ++i)
        r.categories.customizablesList.push_back({"Category_" + std::to_string(i), true});
    r.categories.currentId = "Category_3";
    return r;
}

// A private folder for the benchmark's file, removed afterwards.
struct BenchFolder {
    // The process id keeps two runs at the same time apart. Anything left under that name is
    // deleted first, and the folder exists before the save path points to it.
    BenchFolder() : path(fs::temp_directory_path() / ("gr-bench-save-" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
        PersistentFolder::SetPath(path.string());
        Log::SetSink([](LogLevel, std::string_view) {});
    }
    // The log sink and the save path are reset before the folder goes, so nothing is directed at a
    // deleted place.
    ~BenchFolder() {
        Log::SetSink({});
        PersistentFolder::SetPath("");
        fs::remove_all(path);
    }
    fs::path path;
};

void BM_SaveData(benchmark::State& state) {
    // Declared before the controller, so it is destroyed after it and the folder lasts as long as
    // the saves.
    BenchFolder folder;
    SavedDataController saves;
    saves.SetSavedData(BenchRecord());
    int64_t coins = 0;
    for (auto _ : state) {
        // A changed amount gives each pass new content to write, as a save after a real change
        // has.
        saves.SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, ++coins);
        if (!saves.SaveData()) state.SkipWithError("save failed");
    }
    // Read while the folder still exists; it shows the file left by the last save.
    state.counters["bytes"] =
        static_cast<double>(fs::file_size(folder.path / SavedDataController::kDefaultDataPath));
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMicrosecond);

void BM_SavedDataToJson(benchmark::State& state) {
    SavedData record = BenchRecord();
    for (auto _ : state) benchmark::DoNotOptimize(SavedDataToJson(record));
}
BENCHMARK(BM_SavedDataToJson)->Unit(benchmark::kMicrosecond);

void BM_SavedDataFromJson(benchmark::State& state) {
    SavedData record = BenchRecord();
    // Serialised once outside the loop, so the passes time parsing alone.
    const std::string text = SavedDataToJson(record);
    for (auto _ : state) benchmark::DoNotOptimize(SavedDataFromJson(text, "bench").ok);
}
BENCHMARK(BM_SavedDataFromJson)->Unit(benchmark::kMicrosecond);

}  // namespace
