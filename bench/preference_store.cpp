// Figures for the preference store: one commit of a player-record-sized store (written, flushed, renamed,
// the folder flushed), a load of it, and taking the folder's lock.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/PreferenceStore.h"

namespace fs = std::filesystem;

namespace {
fs::path BenchFolder(const char* name) {
  fs::path folder =
      fs::temp_directory_path() / (std::string("mossgrove-bench-") + name + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  return folder;
}
// About the size of a player record with some progress.
const std::string kRecord(8 * 1024, 'r');
}  // namespace

static void BM_CommitOfARecordSizedStore(benchmark::State& state) {
  eng::SetLogLevel(eng::LogLevel::Off);
  const fs::path folder = BenchFolder("commit");
  eng::PreferenceStore store(folder);
  int n = 0;
  for (auto _ : state) {
    eng::PreferenceStore::Batch batch(store);
    store.SetString("record", kRecord);
    store.SetInt("n", ++n);
    benchmark::DoNotOptimize(batch.End());
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_CommitOfARecordSizedStore)->Unit(benchmark::kMicrosecond);

static void BM_LoadOfARecordSizedStore(benchmark::State& state) {
  eng::SetLogLevel(eng::LogLevel::Off);
  const fs::path folder = BenchFolder("load");
  {
    eng::PreferenceStore store(folder);
    store.SetString("record", kRecord);
    store.SetString("record", kRecord);  // and a backup
  }
  for (auto _ : state) {
    eng::PreferenceStore store(folder);
    benchmark::DoNotOptimize(store.GetString("record").size());
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_LoadOfARecordSizedStore)->Unit(benchmark::kMicrosecond);

static void BM_TakeAndReleaseTheFolderLock(benchmark::State& state) {
  const fs::path folder = BenchFolder("lock");
  fs::create_directories(folder);
  for (auto _ : state) {
    eng::FolderLock lock(folder, "game.lock");
    benchmark::DoNotOptimize(lock.state());
  }
  fs::remove_all(folder);
}
BENCHMARK(BM_TakeAndReleaseTheFolderLock)->Unit(benchmark::kMicrosecond);
