// The cost of one frame: the floor (seabed and flip alone), the heaviest frame the tables allow,
// a stretch of the sixth shipped level played by the automatic player, and how the cost grows
// with the particles and the shots in flight. Heap allocations inside the frames are counted.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_support.h"
#include "game/effects/effects.h"
#include "game/level/level.h"
#include "game/script/script.h"
#include "game/weapons/weapons.h"

namespace {

constexpr int SIXTH_LEVEL = 5;
constexpr int WARM_UP_FRAMES = 300;  // the level in play: monsters up, shots and wakes in flight
constexpr int STRETCH_FRAMES = 1500; // then this many frames are played again and again

bench::BenchPlatform* input = nullptr;
int loaded_level = -1;

void use_level(int index) {
    if (loaded_level == index) return;
    if (loaded_level >= 0) bench::free_shipped_level();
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
BENCHMARK(BM_FrameFloor)->Unit(benchmark::kMicrosecond);

void BM_WorstCaseFrame(benchmark::State& state) { play_full_frames(state, MAX_PARTICLES, MOVED_PROJECTILES); }
BENCHMARK(BM_WorstCaseFrame)->Unit(benchmark::kMicrosecond);

// Particles from none to a full pool, with every other table full.
void BM_ScalingParticles(benchmark::State& state) {
    play_full_frames(state, static_cast<int>(state.range(0)), MOVED_PROJECTILES);
}
BENCHMARK(BM_ScalingParticles)->Arg(0)->Arg(1000)->Arg(2500)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Shots in flight from none to every moved slot, with every other table full.
void BM_ScalingShots(benchmark::State& state) {
    play_full_frames(state, MAX_PARTICLES, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_ScalingShots)->Arg(0)->Arg(125)->Arg(250)->Arg(499)->Unit(benchmark::kMicrosecond);

// The sixth level as the automatic player plays it; each iteration is one frame of a stretch
// that starts again (from the same state) when it is over or the level ends.
void BM_Level6InPlay(benchmark::State& state) {
    use_level(SIXTH_LEVEL);
    reset_game_rand();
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
BENCHMARK(BM_Level6InPlay)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    bench::BenchPlatform platform;
    input = &platform;
    if (!bench::open_game()) {
        std::fprintf(stderr, "the dummy screen could not be opened\n");
        return 1;
    }
    return bench::run_benchmarks(argc, argv);
}
