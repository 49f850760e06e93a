// The cost of one frame: the floor (seabed and flip alone), the heaviest frame the tables allow,
// a stretch of the sixth shipped level played by the automatic player, and how the cost grows
// with the particles and the shots in flight. Heap allocations inside the frames are counted.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench_support.h"
#include "game/effects/effects.h"
#include "game/level/level.h"
#include "game/script/script.h"
#include "game/weapons/weapons.h"

namespace {

constexpr int SIXTH_LEVEL = 5;
constexpr int WARM_UP_FRAMES = 300;   // the level in play: monsters up, shots and wakes in flight
constexpr int STRETCH_FRAMES = 1500;  // then this many frames are played again and again

bench::BenchPlatform* input = nullptr;
int loaded_level = -1;

// The level loaded, unless it is already; with new_game, loaded afresh as the first level of a
// new game.
void use_level(int index, bool new_game = false) {
    if (loaded_level == index && !new_game) return;
    if (loaded_level >= 0) bench::free_shipped_level();
    loaded_level = -1;
    if (new_game) bench::begin_new_game();
    bench::load_shipped_level(index);
    loaded_level = index;
}

// Plays the same full frame again and again: the tables are put back before every frame.
void play_full_frames(benchmark::State& state, int particle_count, int shot_count) {
    use_level(SIXTH_LEVEL);
    LevelLoop start;
    bench::start_level(start);
    bench::fill_tables(particle_count, shot_count);
    bench::Snapshot snapshot;
    snapshot.take();
    {
        // The first blit between two pictures sets up SDL's blit map once; steady play starts after.
        LevelLoop loop = start;
        run_level_frame(loop, false);
        snapshot.restore();
    }
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        snapshot.restore();
        LevelLoop loop = start;
        state.ResumeTiming();
        const uint64_t before = bench::allocation_count();
        run_level_frame(loop, false);
        allocations += bench::allocation_count() - before;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_FrameFloor(benchmark::State& state) {
    use_level(SIXTH_LEVEL);
    for (auto _ : state) {
        draw_seabed(screen);
        SDL_Flip(screen);
    }
}

void BM_WorstCaseFrame(benchmark::State& state) { play_full_frames(state, MAX_PARTICLES, MOVED_PROJECTILES); }

// Particles from none to a full pool, with every other table full.
void BM_ScalingParticles(benchmark::State& state) {
    play_full_frames(state, static_cast<int>(state.range(0)), MOVED_PROJECTILES);
}

// Shots in flight from none to every moved slot, with every other table full.
void BM_ScalingShots(benchmark::State& state) {
    play_full_frames(state, MAX_PARTICLES, static_cast<int>(state.range(0)));
}

// The sixth level as the automatic player plays it; each iteration is one frame of a stretch
// that starts again (from the same state) when it is over or the level ends. The level is loaded
// afresh in a new game: nothing the full frames left stays.
void BM_Level6InPlay(benchmark::State& state) {
    use_level(SIXTH_LEVEL, true);
    bench::AutoPlayer player;
    LevelLoop loop;
    bench::start_level(loop);
    for (int i = 0; i < WARM_UP_FRAMES && loop.end_state == LEVEL_PLAYING; ++i) {
        const SDL_Event event = player.next_event();
        input->queue_event(event, player.pointer_x(), player.pointer_y());
        run_level_frame(loop, false);
    }
    bench::Snapshot snapshot;
    snapshot.take();
    const LevelLoop start = loop;
    const bench::AutoPlayer start_player = player;
    // The stretch is played once before it is measured: the first blit of each picture onto the
    // screen sets up SDL's blit map, once for the whole program.
    for (int i = 0; i < STRETCH_FRAMES && loop.end_state == LEVEL_PLAYING; ++i) {
        const SDL_Event event = player.next_event();
        input->queue_event(event, player.pointer_x(), player.pointer_y());
        run_level_frame(loop, false);
    }
    snapshot.restore();
    loop = start;
    player = start_player;
    int played = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        if (played == STRETCH_FRAMES || loop.end_state != LEVEL_PLAYING) {
            state.PauseTiming();
            snapshot.restore();
            loop = start;
            player = start_player;
            played = 0;
            state.ResumeTiming();
        }
        const SDL_Event event = player.next_event();
        input->queue_event(event, player.pointer_x(), player.pointer_y());
        const uint64_t before = bench::allocation_count();
        run_level_frame(loop, false);
        allocations += bench::allocation_count() - before;
        ++played;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["particles"] = [] {
        int n = 0;
        for (const Particle& p : particles) n += p.active != 0;
        return n;
    }();
}

// In this order: the level in play comes last and loads its level afresh.
void register_benchmarks(int iterations) {
    std::vector<benchmark::internal::Benchmark*> all = {
        benchmark::RegisterBenchmark("BM_FrameFloor", BM_FrameFloor),
        benchmark::RegisterBenchmark("BM_WorstCaseFrame", BM_WorstCaseFrame),
        benchmark::RegisterBenchmark("BM_ScalingParticles", BM_ScalingParticles)->Arg(0)->Arg(1000)->Arg(2500)->Arg(5000),
        benchmark::RegisterBenchmark("BM_ScalingShots", BM_ScalingShots)->Arg(0)->Arg(125)->Arg(250)->Arg(499),
        benchmark::RegisterBenchmark("BM_Level6InPlay", BM_Level6InPlay),
    };
    for (benchmark::internal::Benchmark* b : all) {
        b->Unit(benchmark::kMicrosecond);
        if (iterations > 0) b->Iterations(iterations);
    }
}

const std::vector<bench::Target> TARGETS = {
    {"worst-case frame / frame floor", "BM_WorstCaseFrame", "BM_FrameFloor", 1.6, " x", false},
    {"level 6 in play / frame floor", "BM_Level6InPlay", "BM_FrameFloor", 1.2, " x", false},
    {"heap allocations per frame, level 6 in play", "BM_Level6InPlay/allocs_per_frame", nullptr, 0.0, "", true},
    {"heap allocations per frame, worst case", "BM_WorstCaseFrame/allocs_per_frame", nullptr, 0.0, "", true},
};

}  // namespace

int main(int argc, char** argv) {
    const int iterations = bench::take_iterations_option(argc, argv);
    bench::BenchPlatform platform;
    input = &platform;
    if (!bench::open_game()) {
        std::fprintf(stderr, "the dummy screen could not be opened\n");
        return 1;
    }
    register_benchmarks(iterations);
    return bench::run_benchmarks(argc, argv, TARGETS);
}
