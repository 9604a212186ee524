// Loading the 62 configuration tables, against a bare JSON parse of the same
// files in the same run. Both read the files from disk each time.
#include <benchmark/benchmark.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/check/data_check.h"
#include "data/table_set.h"

namespace {

const std::string kFolder = OSTREL_ASSETS_DIR;

std::vector<std::string> TableFiles() {
  std::vector<std::string> files;
#define OSTREL_BENCH_FILE(Name) files.push_back(kFolder + "/JsonData/" #Name ".json");
  OSTREL_TABLES(OSTREL_BENCH_FILE)
#undef OSTREL_BENCH_FILE
  return files;
}

void BM_BareJsonParse(benchmark::State& state) {
  const auto files = TableFiles();
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (const auto& f : files) {
      std::string text;
      Ostrel::ReadDataFile(f, text);
      bytes += text.size();
      auto doc = nlohmann::json::parse(text);
      benchmark::DoNotOptimize(doc);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_BareJsonParse)->Unit(benchmark::kMillisecond);

void BM_LoadAllTables(benchmark::State& state) {
  for (auto _ : state) {
    auto tables = std::make_unique<Ostrel::TableSet>();
    std::vector<Ostrel::DataProblem> problems;
    tables->LoadAll(kFolder, problems);
    if (!problems.empty()) state.SkipWithError("the shipped data has problems");
    benchmark::DoNotOptimize(tables);
  }
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

// The load plus the data check, as at start.
void BM_LoadAndCheck(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::string> problems;
    benchmark::DoNotOptimize(Ostrel::DataCheck::RunOn(kFolder, problems));
  }
}
BENCHMARK(BM_LoadAndCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
