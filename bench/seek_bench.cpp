// The theatre's seek, in runs recorded by the game's own recorder as the program starts: the
// perfect automatic player's (AutoPlayer, game/autoplay), who wins all twelve levels in 8.7
// minutes (it would be stopped at ten), and the human-like player's (HumanPlayer, game/autoplay),
// which never lasts ten minutes (its twelve first tries end in the third or fourth level after
// 1.6 to 3.1 minutes; seed 9 is the longest). Before anything is timed, ten seeks in each run are
// checked against straight playback (the state and the screen of the frame they land on). Each
// benchmark makes ten seeks to places forward and back, the way a skip or a step back while
// watching makes them. Two ways are measured:
//   BM_Seek/.../kept      the play state kept every WATCH_SNAPSHOT_MS of run time, the last kept
//                         before the place put back, and the rest of the way played without
//                         showing or waiting (what the game does);
//   BM_Seek/.../from_top  nothing kept: every seek plays the run from its start without showing.
// BM_FirstPass is the pass that learns the run and keeps its states, once before watching.
// The figures: the worst single seek of each (processor time, as the other benchmarks count; the
// wall time beside it), the memory of the kept states.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "bench_support.h"
#include "game/record/record.h"
#include "game/theatre/theatre.h"
#include "launch_words.h"

namespace {

constexpr int32_t RUN_FRAMES = 24000;  // ten minutes of play at 40 frames a second
constexpr uint32_t NO_KEEPING = UINT32_MAX;
// The ten places, as parts of the run: forward and back in turn.
constexpr double PLACES[] = {0.05, 0.92, 0.31, 0.74, 0.12, 0.97, 0.5, 0.21, 0.83, 0.42};

// A player who holds Escape once the run has had its ten minutes of play.
template <typename Player>
class TenMinutes : public Player {
public:
    using Player::Player;
    void delay(uint32_t milliseconds) override {
        if (frame_count != last_) {
            last_ = frame_count;
            ++played_;
        }
        Player::delay(milliseconds);
    }
    const uint8_t* key_state() override {
        const uint8_t* keys = Player::key_state();
        if (played_ < RUN_FRAMES) return keys;
        std::copy(keys, keys + SDLK_LAST, held_);
        held_[SDLK_ESCAPE] = 1;
        return held_;
    }
    int32_t played() const { return played_; }

private:
    int32_t last_ = -1, played_ = 0;
    uint8_t held_[SDLK_LAST] = {};
};

// The runs measured: the human-like player's longest of twelve tries (it never lasts ten
// minutes: its runs end in the third or fourth level after two to three minutes), and the perfect
// player's, who wins all twelve levels in 8.7 minutes (the Escape at ten minutes never comes).
constexpr uint32_t HUMAN_SEED = 9;
Recording human_run, perfect_run;

// Records a run from the first level with this player: a top ten of high scores, so no name is
// asked for. False when the recording does not read back.
template <typename Player>
bool record_run(Player& player, Recording& out, const char* who) {
    RunHeader h;
    h.game_version = KELPWAR_VERSION;
    h.effect1 = settings.effect1;
    h.effect2 = settings.effect2;
    h.level = 0;
    h.directory = level_table[0].directory;
    h.planes = settings.laser_energy_start;
    h.pointer_x = SCREEN_WIDTH / 2;
    h.pointer_y = SCREEN_HEIGHT / 2;
    for (TopTenEntry& e : h.top_ten.entries) {
        std::snprintf(e.name, sizeof e.name, "BEST");
        e.score = INT32_MAX;
        e.level = 1;
    }
    std::string text;
    {
        bench::QuietOutput quiet;
        set_up_recorded_run(h);
        RunRecorder recorder(player, h);
        set_platform(&recorder);
        play_run_on_tape(recorder, TopTenFile::UNTOUCHED);
        set_platform(nullptr);
        text = recorder.text();
    }
    std::string error;
    if (!read_recording(text, out, error)) {
        std::fprintf(stderr, "the run's recording does not read back: %s\n", error.c_str());
        return false;
    }
    std::printf("The %s run: %d frames of play, up to level %d, %zu bytes recorded\n", who, player.played(),
                current_level + 1, text.size());
    return true;
}

std::unique_ptr<Theatre> learnt(const Recording& run, uint32_t every_ms) {
    auto theatre = std::make_unique<Theatre>(run, nullptr);
    std::string error;
    bench::QuietOutput quiet;
    if (!theatre->index(error, every_ms)) return nullptr;
    return theatre;
}

// The processor time of this process, in milliseconds: the machine is shared, and wall time
// counts the others (as the other benchmarks' figures do).
double processor_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

// The worst single seek of each benchmark, in milliseconds of processor time, and of wall time.
std::map<std::string, double> worst, worst_wall;

void seek_ten_places(benchmark::State& state, const Recording* run, uint32_t every_ms, const char* figure) {
    std::unique_ptr<Theatre> theatre = learnt(*run, every_ms);
    if (!theatre) {
        state.SkipWithError("the run does not play back");
        return;
    }
    const RunIndex& index = theatre->run_index();
    double& most = worst[figure];
    double& most_wall = worst_wall[figure];
    for (auto _ : state) {
        for (double place : PLACES) {
            const auto start = std::chrono::steady_clock::now();
            const double started = processor_ms();
            {
                bench::QuietOutput quiet;
                theatre->seek_time(uint32_t(place * index.length_ms));
            }
            most = std::max(most, processor_ms() - started);
            const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            most_wall = std::max(most_wall, wall);
        }
    }
    bench::note_figure(figure, most);
    state.counters["seeks"] = benchmark::Counter(double(state.iterations()) * 10);
    state.counters["run_s"] = double(index.length_ms) / 1000;
    state.counters["kept_states"] = double(index.kept_states);
    state.counters["kept_MB"] = double(index.kept_bytes) / (1 << 20);
    state.counters["worst_ms"] = most;
    state.counters["worst_wall_ms"] = most_wall;
    bench::QuietOutput quiet;
    theatre.reset();
}

void first_pass(benchmark::State& state, const Recording* run) {
    for (auto _ : state) {
        std::unique_ptr<Theatre> theatre = learnt(*run, WATCH_SNAPSHOT_MS);
        benchmark::DoNotOptimize(theatre.get());
        bench::QuietOutput quiet;
        theatre.reset();
    }
}

// Before anything is timed: every one of the ten seeks in the run lands on the state (and the
// screen) that straight playback has at that frame, across the run's levels. False otherwise.
bool seeks_agree(const Recording& run, const char* who) {
    Theatre theatre(run, nullptr);
    std::map<int64_t, uint64_t> straight;
    int64_t last_frame = 0;
    uint64_t last_state = 0;
    std::string error;
    {
        bench::QuietOutput quiet;
        theatre.on_frame = [&](int64_t frame) { straight[frame] = frame_state_hash(); };
        if (!theatre.index(error)) return false;
        theatre.on_frame = [&](int64_t frame) {
            last_frame = frame;
            last_state = frame_state_hash();
        };
    }
    int agreed = 0;
    for (double place : PLACES) {
        {
            bench::QuietOutput quiet;
            theatre.seek_time(uint32_t(place * theatre.run_index().length_ms));
        }
        if (straight.count(last_frame) && straight[last_frame] == last_state) ++agreed;
    }
    std::printf("The %s run's ten seeks land on straight playback's state: %d of 10\n", who, agreed);
    bench::QuietOutput quiet;
    return agreed == 10;
}

const std::vector<bench::Target> TARGETS = {
    {"worst seek in the perfect player's run, kept", "worst_seek_campaign_kept_ms", nullptr, 100.0, " ms", false},
    {"worst seek in the human-like run, states kept", "worst_seek_human_kept_ms", nullptr, 100.0, " ms", false},
};

}  // namespace

int main(int argc, char** argv) {
    const int iterations = bench::take_iterations_option(argc, argv);
    if (!bench::open_game()) {
        std::fprintf(stderr, "the dummy screen could not be opened\n");
        return 1;
    }
    {
        TenMinutes<HumanPlayer> human(HUMAN_SEED, RUN_FRAMES * 2);
        TenMinutes<AutoPlayer> perfect(RUN_FRAMES * 2);
        if (!record_run(human, human_run, "human-like") || !record_run(perfect, perfect_run, "perfect")) return 1;
        if (!seeks_agree(perfect_run, "perfect") || !seeks_agree(human_run, "human-like")) return 1;
    }
    struct Way {
        const char* name;
        const Recording* run;
        uint32_t every_ms;
        const char* figure;
    };
    const Way ways[] = {
        {"BM_Seek/campaign/kept", &perfect_run, WATCH_SNAPSHOT_MS, "worst_seek_campaign_kept_ms"},
        {"BM_Seek/campaign/from_top", &perfect_run, NO_KEEPING, "worst_seek_campaign_from_top_ms"},
        {"BM_Seek/human/kept", &human_run, WATCH_SNAPSHOT_MS, "worst_seek_human_kept_ms"},
        {"BM_Seek/human/from_top", &human_run, NO_KEEPING, "worst_seek_human_from_top_ms"},
    };
    for (const Way& w : ways) {
        auto* b = benchmark::RegisterBenchmark(w.name, seek_ten_places, w.run, w.every_ms, w.figure);
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(iterations > 0 ? iterations : 2);
    }
    for (const Recording* run : {&perfect_run, &human_run}) {
        auto* b = benchmark::RegisterBenchmark(run == &perfect_run ? "BM_FirstPass/campaign" : "BM_FirstPass/human",
                                               first_pass, run);
        b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(iterations > 0 ? iterations : 2);
    }
    return bench::run_benchmarks(argc, argv, TARGETS);
}
