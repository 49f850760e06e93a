// Loading and freeing each shipped level, without the loading screen's one-second hold.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game/script/script.h"

namespace {

constexpr int FREE_ITERATIONS = 10;

void load_each_time(benchmark::State& state, int level) {
    for (auto _ : state) {
        bench::load_shipped_level(level);
        state.PauseTiming();
        bench::free_shipped_level();
        state.ResumeTiming();
    }
}

// As a run loads it: with the digest of every file it reads, for the run's recording.
void load_with_digest_each_time(benchmark::State& state, int level) {
    for (auto _ : state) {
        bench::load_shipped_level_for_a_run(level);
        state.PauseTiming();
        bench::free_shipped_level();
        state.ResumeTiming();
    }
}

void free_each_time(benchmark::State& state, int level) {
    for (auto _ : state) {
        state.PauseTiming();
        bench::load_shipped_level(level);
        state.ResumeTiming();
        bench::free_shipped_level();
    }
}

const std::vector<bench::Target> TARGETS = {
    {"load of the largest level, wall time", "largest_level_load_ms", nullptr, 50.0, " ms", false},
};

}  // namespace

int main(int argc, char** argv) {
    const int iterations = bench::take_iterations_option(argc, argv);
    bench::BenchPlatform platform;
    if (!bench::open_game()) {
        std::fprintf(stderr, "the dummy screen could not be opened\n");
        return 1;
    }
    for (int level = 0; level < level_count; ++level) {
        const std::string name = level_table[level].directory;
        benchmark::internal::Benchmark* load =
            benchmark::RegisterBenchmark(("BM_LoadLevel/" + name).c_str(), load_each_time, level)
                ->Unit(benchmark::kMillisecond);
        if (iterations > 0) load->Iterations(iterations);
        benchmark::internal::Benchmark* digest =
            benchmark::RegisterBenchmark(("BM_LoadLevelWithDigest/" + name).c_str(), load_with_digest_each_time, level)
                ->Unit(benchmark::kMillisecond);
        if (iterations > 0) digest->Iterations(iterations);
        // Freeing takes a fraction of the untimed load before it: a fixed count keeps the run short.
        benchmark::RegisterBenchmark(("BM_FreeLevel/" + name).c_str(), free_each_time, level)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(FREE_ITERATIONS);
    }
    return bench::run_benchmarks(argc, argv, TARGETS);
}
