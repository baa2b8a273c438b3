// Cost of the save store on disk (WAL, synchronous=NORMAL): one key, a checkpoint's seven keys in one
// transaction, reads; and of the number texts that labels refresh with.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "alloc_counter.h"
#include "platform/format.h"
#include "platform/store/sqlite_store.h"

namespace {

namespace fs = std::filesystem;

// A fresh directory for one benchmark run. Each benchmark declares it before its store, so the
// store is destroyed first and the directory is removed only afterwards.
class ScratchFile {
  public:
    ScratchFile() {
        std::random_device rd;
        // The random number keeps two runs of the bench on one machine from sharing a directory.
        dir_ = fs::temp_directory_path() / ("biskota-bench-" + std::to_string(rd()));
        fs::create_directories(dir_);
    }
    ~ScratchFile() { fs::remove_all(dir_); }
    fs::path path() const { return dir_ / "save.db"; }

  private:
    fs::path dir_;
};

void BM_SqliteSaveOneKey(benchmark::State& state) {
    ScratchFile file;
    auto store = save::OpenSqliteStore(file.path());
    int money = 0;
    // The value goes up each time, so no save repeats the one before it.
    for (auto _ : state) store->Save("Money", ++money);
}
BENCHMARK(BM_SqliteSaveOneKey)->Unit(benchmark::kMicrosecond);

void BM_SqliteCheckpointSevenKeys(benchmark::State& state) {
    ScratchFile file;
    auto store = save::OpenSqliteStore(file.path());
    int n = 0;
    for (auto _ : state) {
        ++n;
        // Built and destroyed inside the loop body, so opening the batch and closing it are both
        // timed along with the seven saves.
        save::Batch batch(*store);
        store->Save("lastposition", save::Vec3(float(n), 0, 1));
        store->Save("lastrotation", save::Quat(1, 0, 0, 0));
        store->Save("lastdistance", 0.5f * n);
        store->Save("lastfuel", 60.0f);
        store->Save("lastpassenger", n);
        store->Save("lastparumba", 2);
        store->Save("lastmap", "Jogjakarta");
    }
}
BENCHMARK(BM_SqliteCheckpointSevenKeys)->Unit(benchmark::kMicrosecond);

void BM_SqliteLoad(benchmark::State& state) {
    ScratchFile file;
    auto store = save::OpenSqliteStore(file.path());
    // Fills the store so that the reads look for their keys among 202 rather than three; velg-117,
    // read below, is one of these.
    for (int i = 0; i < 200; ++i) store->Save("velg-" + std::to_string(i), true);
    store->Save("Money", 10000);
    store->Save("lastposition", save::Vec3(1, 2, 3));
    // Taken after the fill, so the allocations of the writes stay out of the per-load figure.
    const auto before = bench::Allocations();
    std::uint64_t loads = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->LoadInt("Money"));
        benchmark::DoNotOptimize(store->LoadVec3("lastposition"));
        benchmark::DoNotOptimize(store->LoadBool("velg-117"));
        loads += 3;
    }
    state.counters["allocs_per_load"] = double(bench::Allocations() - before) / double(loads);
}
BENCHMARK(BM_SqliteLoad)->Unit(benchmark::kMicrosecond);

void BM_MemoryCheckpointSevenKeys(benchmark::State& state) {
    auto store = save::MakeMemoryStore();
    int n = 0;
    for (auto _ : state) {
        ++n;
        save::Batch batch(*store);
        store->Save("lastposition", save::Vec3(float(n), 0, 1));
        store->Save("lastdistance", 0.5f * n);
        store->Save("lastpassenger", n);
        store->Save("lastmap", "Jogjakarta");
    }
}
BENCHMARK(BM_MemoryCheckpointSevenKeys)->Unit(benchmark::kMicrosecond);

void BM_FormatMoneyN0(benchmark::State& state) {
    int money = 1234567;
    // The number changes on each pass, so the text has to be made anew.
    for (auto _ : state) benchmark::DoNotOptimize(format::N0(money++));
}
BENCHMARK(BM_FormatMoneyN0);

void BM_FormatDistanceN2(benchmark::State& state) {
    float distance = 1234.56f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(format::N2(distance));
        // Near 1234 neighbouring floats lie about 0.00012 apart, so a step of 0.01 is not lost to
        // rounding and moves the second decimal of the text.
        distance += 0.01f;
    }
}
BENCHMARK(BM_FormatDistanceN2);

}  // namespace

BENCHMARK_MAIN();
