// Shared pieces of the benchmarks (see bench_support.h).
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "game/bonuses/bonuses.h"
#include "game/effects/effects.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/monsters/monsters.h"
#include "game/planes/planes.h"
#include "game/script/script.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"

namespace bench {

namespace {

// Ratio of a vertical screen distance to the same distance across the screen. Dividing a vertical
// gap by it gives the true distance, and multiplying a vertical offset or speed by it gives what
// the screen shows.
constexpr double FORESHORTENING = 0.623;
constexpr int SHELL_WEAPON = 0;        // weapons of the shipped sixth level: a shell,
constexpr int RUNNER_WEAPON = 3;       // a surface runner
constexpr int BOMB_WEAPON = 4;         // and a bomb
constexpr int PLANE_CALL_EVERY = 600;  // frames between the automatic player's plane calls

// Clears the whole union first, so fields not set here read as zero. Coordinates are narrowed to
// 16 unsigned bits, so they must not be negative; choose_target() clamps its point for this.
SDL_Event make_event(Uint8 type, int x, int y, int button) {
    SDL_Event event;
    std::memset(&event, 0, sizeof event);
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = static_cast<Uint16>(x);
        event.motion.y = static_cast<Uint16>(y);
    } else {
        event.button.button = static_cast<Uint8>(button);
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Uint16>(x);
        event.button.y = static_cast<Uint16>(y);
    }
    return event;
}

}  // namespace

// ---- Automatic player ----

void AutoPlayer::choose_target() {
    // Summed in 64 bits, so a large bonus on top of the weapon's reach cannot overflow.
    const int64_t range = static_cast<int64_t>(weapon_at(vessel.current_weapon).dostrel) + bonus_effects.dostrel;
    // -1 means that no monster has been accepted yet; the fallback below depends on it.
    int64_t best = -1;
    for (const LiveMonster& m : live_monsters) {
        if (m.active != 1 || m.depth != 0 || m.dying_frame != -1) continue;
        if (m.screen_x < 0 || m.screen_y < 0 || m.screen_x >= SCREEN_WIDTH || m.screen_y >= SCREEN_HEIGHT) continue;
        const double dx = double(vessel.screen_x) - m.screen_x;
        // A monster 100 pixels straight above the vessel counts as 100 / 0.623, about 160 away,
        // while one 100 pixels to the side counts as 100.
        const double dy = (double(vessel.screen_y) - m.screen_y) / FORESHORTENING;
        const int64_t distance = static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
        // On equal distances the monster earlier in the table stays the target.
        if (distance > range || (best >= 0 && distance >= best)) continue;
        best = distance;
        x_ = m.screen_x;
        y_ = m.screen_y;
    }
    if (best < 0) {  // nobody in reach: shells go round the track
        // 0.01 radian per frame makes a full circle in about 628 frames. The point lies on an
        // ellipse at 0.6 of the vessel's radius, flattened vertically like the rest of the view.
        const double a = frame_ * 0.01;
        x_ = vessel.stred_x + static_cast<int>(std::cos(a) * vessel.radius * 0.6);
        y_ = vessel.stred_y + static_cast<int>(std::sin(a) * vessel.radius * 0.6 * FORESHORTENING);
    }
    // The fallback point can fall outside the screen, so both coordinates are brought back to
    // valid pixels.
    x_ = std::min(std::max(x_, 0), SCREEN_WIDTH - 1);
    y_ = std::min(std::max(y_, 0), SCREEN_HEIGHT - 1);
}

// Even frames aim and move the pointer; odd frames press at the point chosen one frame earlier,
// without aiming again. No button release is ever produced.
SDL_Event AutoPlayer::next_event() {
    const int frame = frame_++;
    if (frame % 2 == 0) {
        choose_target();
        return make_event(SDL_MOUSEMOTION, x_, y_, 0);
    }
    // The remainder 1 is odd, so it falls on a pressing frame: frames 1, 601, 1201 and so on give
    // the right button, the other odd frames the left. An even remainder would never match here.
    const int button = frame % PLANE_CALL_EVERY == 1 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
    return make_event(SDL_MOUSEBUTTONDOWN, x_, y_, button);
}

// ---- Input seam ----

BenchPlatform::BenchPlatform() { set_platform(this); }
// Unregisters the object, so the game is not left with a pointer to a destroyed platform.
BenchPlatform::~BenchPlatform() { set_platform(nullptr); }

// There is room for one event: queuing again before it is polled replaces it. The position is kept
// apart from the event and goes on answering mouse_state() after the event has been handed out.
void BenchPlatform::queue_event(const SDL_Event& event, int x, int y) {
    pending_ = event;
    has_pending_ = true;
    x_ = x;
    y_ = y;
}

// Hands the event out once, so a loop that polls until nothing is left ends on its second call.
bool BenchPlatform::poll_event(SDL_Event& event) {
    if (!has_pending_) return false;
    event = pending_;
    has_pending_ = false;
    return true;
}

// Always succeeds, without touching the event queued for poll_event(). The clock moves 25 ms on
// each wait, so a screen that also watches the time sees it pass.
bool BenchPlatform::wait_event(SDL_Event& event) {
    std::memset(&event, 0, sizeof event);
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = SDLK_SPACE;
    event.key.keysym.unicode = ' ';
    now_ += 25;
    return true;
}

// Either pointer may be null. The result 0 says that no button is held; presses reach the game
// only as events.
uint8_t BenchPlatform::mouse_state(int* x, int* y) {
    if (x) *x = x_;
    if (y) *y = y_;
    return 0;
}

// ---- The game, headless ----

QuietOutput::QuietOutput() {
    // Text still buffered belongs to the real output, so it is flushed before the descriptors are
    // switched.
    std::fflush(stdout);
    std::fflush(stderr);
    // Duplicates keep the real outputs open while 1 and 2 point elsewhere. Objects may nest: each
    // one puts back what it found when it was built.
    saved_out_ = dup(1);
    saved_err_ = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    close(null);
}

QuietOutput::~QuietOutput() {
    // Flushed while 1 and 2 still lead to /dev/null; otherwise buffered loader lines would appear
    // on the real output after the switch back.
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(saved_out_, 1);
    dup2(saved_err_, 2);
    close(saved_out_);
    close(saved_err_);
}

bool open_game() {
    // SDL reads these variables when it starts, so they must be set before SDL_Init. The last
    // argument replaces values already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The script paths below are relative, so the working folder has to change first. It stays
    // changed for the rest of the program.
    if (chdir(KELPWAR_DIST_DIR) != 0) {
        std::fprintf(stderr, "cannot enter the game folder %s\n", KELPWAR_DIST_DIR);
        return false;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE) < 0) return false;
    screen = SDL_SetVideoMode(SCREEN_WIDTH, SCREEN_HEIGHT, SCREEN_BPP, SDL_SWSURFACE);
    if (!screen) return false;
    // Created only after the steps that can fail, so their error messages still reach the user.
    QuietOutput quiet;
    load_settings("SCRIPT/misc.scr");
    // These override the settings just read from the script, so they must come after
    // load_settings().
    settings.sound_enabled = 0;
    settings.effect1 = 1;
    settings.effect2 = 1;
    load_level_list("SCRIPT/levels.scr");
    load_menu(menu, "SCRIPT/menu.scr");
    menu_loaded = 1;
    return true;
}

void load_shipped_level(int index) {
    QuietOutput quiet;
    current_level = index;
    load_level();
}

void load_shipped_level_for_a_run(int index) {
    QuietOutput quiet;
    current_level = index;
    load_level_with_digest();
}

void free_shipped_level() {
    QuietOutput quiet;
    free_level();
}

void start_level(LevelLoop& loop) {
    QuietOutput quiet;
    start_level_loop(loop);
}

void begin_new_game() {
    begin_run(mouse_x, mouse_y);
    score = 0;
    laser_energy = settings.laser_energy_start;
    reset_game_rand();
}

void fill_tables(int particle_count, int shot_count, int monster_count) {
    // Counts the pictures up to the first empty entry; particles then cycle through that many.
    // With none, the count stays 0 and the modulo below is skipped.
    int colour_count = 0;
    while (colour_count < MAX_COLOURS && image_set.colours[colour_count].image) ++colour_count;
    for (int i = 0; i < MAX_PARTICLES; ++i) {
        Particle& p = particles[i];
        p = Particle{};
        if (i >= particle_count) continue;
        init_particle(p, 0, 0, 0, 0.0f, 0, 0, 0);  // the pool learns the slot is used
        // Spreads particles over the screen with an 8-pixel margin, the same way on every call. On
        // a 640x480 screen particle 20 gets x = 8 + 740 % 624 = 124 and y = 8 + 1060 % 464 = 140.
        p.x = static_cast<float>(8 + (i * 37) % (SCREEN_WIDTH - 16));
        p.y = static_cast<float>(8 + (i * 53) % (SCREEN_HEIGHT - 16));
        p.screen_x = static_cast<int32_t>(p.x);
        p.screen_y = static_cast<int32_t>(p.y);
        p.vx = 0.25f * static_cast<float>((i % 5) - 2);
        p.vy = 0.15f * static_cast<float>((i % 3) - 1);
        p.life = 40;
        // End frames run from 1 to 39 frames ahead, so none is already due at the current frame.
        p.end_frame = frame_count + 1 + i % 39;  // every frame of the strip is in use
        p.image = colour_count > 0 ? i % colour_count : 0;
        p.active = 1;
    }

    // The launches below run from zero heat under the highest possible limit, so a full table does
    // not depend on the level's heat settings. Both values are put back after the loop.
    const int saved_heat = heat;
    const int32_t saved_max_heat = settings.max_heat;
    heat = 0;
    settings.max_heat = INT32_MAX;
    // Idle slots, as after loading a level: no splash left over from an earlier fill.
    for (Projectile& shot : projectiles) shot = Projectile{};
    static const int KINDS[3] = {SHELL_WEAPON, BOMB_WEAPON, RUNNER_WEAPON};
    // Slot 4, for example, is a bomb (4 % 3 = 1) at x = 40 + 284 = 324, y = 40 + 116 = 156, with
    // angle 188 and height 200.
    for (int slot = 0; slot < shot_count && slot < MOVED_PROJECTILES; ++slot) {
        const int weapon = KINDS[slot % 3];
        const int x = 40 + (slot * 71) % (SCREEN_WIDTH - 80);
        const int y = 40 + (slot * 29) % (SCREEN_HEIGHT - 80);
        const int angle = (slot * 47) % 360;
        // Shells arc over 400 pixels and are near the start of their flight; bombs fall from
        // 200 pixels; runners stay on the water.
        const int height = weapon == BOMB_WEAPON ? 200 : 0;
        launch_projectile(slot, x, y, height, angle, weapon, 400, -400, 0, OWNER_PLAYER);
    }
    heat = saved_heat;
    settings.max_heat = saved_max_heat;

    // The last index plus one is the number of types. If it is 0 the loop does not run, which also
    // keeps the modulo from dividing by zero.
    const int types = last_monster_type + 1;
    clear_live_monsters();
    for (int i = 0; i < monster_count && i < MAX_LIVE_MONSTERS && types > 0; ++i) {
        LiveMonster& m = live_monsters[i];
        std::memset(&m, 0, sizeof m);
        m.kind = i % types;
        // A grid of ten columns, 60 pixels apart, with rows 42 apart. Monster 37 stands at x = 30
        // + 7 * 60 = 450, y = 30 + 3 * 42 = 156.
        m.x = static_cast<float>(30 + (i % 10) * 60);
        m.y = static_cast<float>(30 + (i / 10) * 42);
        m.screen_x = static_cast<int32_t>(m.x);
        m.screen_y = static_cast<int32_t>(m.y);
        // Ten steps of 36 degrees make a full turn, so the monsters of one column share a heading
        // and the ten columns cover the circle. The factor 0.0174 below turns degrees into
        // radians.
        m.heading = (i * 36) % 360;
        m.vx = 0.5f * static_cast<float>(std::cos(m.heading * 0.0174));
        m.vy = 0.5f * static_cast<float>(std::sin(m.heading * 0.0174) * FORESHORTENING);
        m.active = 1;
        // Full health: a hit slows a monster by the share of health it has left, so more than
        // the type's health would speed it up and off the screen.
        const Monster* type = monster_type(m.kind);
        m.health = type ? type->zivoty : 1;
        // Depth 0 together with dying_frame -1 and active 1 is what choose_target() requires of a
        // target.
        m.depth = 0;
        m.start_depth = 100;
        m.dying_frame = -1;
        m.slot = i;
        m.carried_bonus = NO_BONUS;
        m.create_played = 1;
    }

    for (BonusItem& item : bonus_items) item = BonusItem{};
    // The table was emptied just above because this loop treats the bonus it spawns as the one in
    // slot i.
    for (int i = 0; i < MAX_BONUS_ITEMS; ++i) {
        spawn_bonus(60 + i * 80, 420, bonus_kind_count > 0 ? i % bonus_kind_count : 0);
        // Far enough ahead that no bonus runs out during the measured frames.
        bonus_items[i].expire_frame = frame_count + 100000;
        if (i >= 4) bonus_items[i].taken = 1;  // in force: the panel shows its time
    }

    for (int slot = 0; slot < MAX_PLANES; ++slot) planes[slot].active = 0;
    spawn_plane(ENEMY_PLANE_SLOT, vessel.screen_x, vessel.screen_y, 3, ENEMY_PLANE_TYPE, screen);
    spawn_plane(PLAYER_PLANE_SLOT, 320, 240, 6, PLAYER_PLANE_TYPE, screen);

    score = 987654;
    laser_energy = 5;
    // Must follow the restoring of max_heat above; half of the temporary limit would be an
    // enormous heat.
    heat = settings.max_heat / 2;
}

// ---- Snapshot ----

namespace {

// A stretch of memory copied byte by byte. Pointers inside it are saved as addresses only; what
// they point to is not followed.
struct Region {
    void* address;
    size_t size;
};

template <typename T>
Region region(T& object) {
    // T is deduced with its array size, so a table passed by reference gives the size of the whole
    // table.
    return {&object, sizeof object};
}

// take() and restore() both walk this list, so its order is the layout of the saved bytes. Game
// state that a frame changes has to be listed here, or it leaks from one replay into the next.
std::vector<Region> regions() {
    return {region(particles), region(projectiles), region(live_monsters), region(monsters),
            region(bonus_items), region(bonus_effects), region(planes), region(vessel),
            region(score), region(heat), region(laser_energy), region(frame_count),
            region(monster_fire_ready), region(turn_speed), region(mouse_x), region(mouse_y),
            region(show_remaining)};
}

SDL_Surface* stamped_seabed() { return image_set.seabed[0].image; }

}  // namespace

// Saves the regions back to back, then the random generator's state. The seabed pixels go into
// their own buffer, since the tables do not contain them; without a seabed that buffer stays
// empty.
void Snapshot::take() {
    bytes_.clear();
    for (const Region& r : regions()) {
        const unsigned char* from = static_cast<const unsigned char*>(r.address);
        bytes_.insert(bytes_.end(), from, from + r.size);
    }
    const uint32_t state = game_rand_state();
    const unsigned char* from = reinterpret_cast<const unsigned char*>(&state);
    bytes_.insert(bytes_.end(), from, from + sizeof state);
    seabed_.clear();
    if (SDL_Surface* s = stamped_seabed()) {
        const unsigned char* pixels = static_cast<const unsigned char*>(s->pixels);
        // The pitch is the row length in bytes including padding, so this covers every row whole.
        // The cast makes the product a size_t.
        seabed_.assign(pixels, pixels + static_cast<size_t>(s->pitch) * s->h);
    }
}

// Needs an earlier take(). It leaves the saved copy unchanged, so it can be called before every
// replay. The seabed is written back only if its size still matches the saved one.
void Snapshot::restore() const {
    size_t at = 0;
    for (const Region& r : regions()) {
        std::memcpy(r.address, bytes_.data() + at, r.size);
        at += r.size;
    }
    uint32_t state = 0;
    // Copied rather than read through a cast pointer, because this offset need not be aligned for
    // a 32-bit value.
    std::memcpy(&state, bytes_.data() + at, sizeof state);
    reset_game_rand(state);
    if (SDL_Surface* s = stamped_seabed())
        if (seabed_.size() == static_cast<size_t>(s->pitch) * s->h) std::memcpy(s->pixels, seabed_.data(), seabed_.size());
}

// ---- Figures and targets ----

namespace {

// The table is created on first use, so it exists whenever a caller first records or looks up a
// figure.
std::map<std::string, double>& figures() {
    static std::map<std::string, double> table;
    return table;
}

// Keeps the processor time per iteration of every benchmark, in microseconds, beside the usual table.
class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Skips aggregate rows such as mean and median, which would otherwise compete with the
            // real repetitions, and avoids a division by zero.
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            // Processor time of this process: the machine is shared, and wall time counts the others.
            const double seconds = run.cpu_accumulated_time / static_cast<double>(run.iterations);
            // With repetitions the fastest one counts: the others were slowed by the neighbours.
            const std::string name = run.benchmark_name();
            // Allocation counts do not depend on the neighbours: the most of any repetition counts.
            for (const auto& counter : run.counters) {
                if (counter.first.rfind("allocs", 0) != 0) continue;
                // emplace() leaves an existing entry alone, so a later repetition only raises it
                // through the maximum below.
                auto [entry, fresh] = figures().emplace(name + "/" + counter.first, counter.second);
                if (!fresh) entry->second = std::max(entry->second, static_cast<double>(counter.second));
            }
            auto known = figures().find(name);
            // With repetitions of 520, 500 and 510 microseconds, the second replaces the first and
            // the third is skipped here. The wall time and other counters stored below therefore
            // come from the same repetition as the processor time.
            if (known != figures().end() && known->second <= seconds * 1e6) continue;
            figures()[name] = seconds * 1e6;
            figures()[name + "/real"] = run.real_accumulated_time / static_cast<double>(run.iterations) * 1e6;
            for (const auto& counter : run.counters)
                if (counter.first.rfind("allocs", 0) != 0) figures()[name + "/" + counter.first] = counter.second;
        }
    }
};

}  // namespace

void note_figure(const char* name, double value) { figures()[name] = value; }

// Has to run before run_benchmarks(), where the benchmark library would reject the option as
// unknown. The other arguments close up in order: "prog --kelpwar_iterations=50 --x" becomes "prog
// --x" with 50 returned.
int take_iterations_option(int& argc, char** argv) {
    static const char OPTION[] = "--kelpwar_iterations=";
    int iterations = 0;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], OPTION, sizeof OPTION - 1) == 0) {
            // sizeof counts the closing null, hence the - 1 to land on the first digit. Text that
            // is no number gives 0, a negative number is raised to 0, and the upper bound fits an
            // int. If the option is repeated, the last one wins.
            const long n = std::strtol(argv[i] + sizeof OPTION - 1, nullptr, 10);
            iterations = static_cast<int>(std::clamp(n, 0L, 1000000000L));
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return iterations;
}

int run_benchmarks(int argc, char** argv, const std::vector<Target>& targets) {
    // Initialize removes the library's own flags from argv, so whatever is left after it is an
    // error.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FigureReporter reporter;
    const size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (ran == 0) {
        std::printf("No benchmark matches the filter: nothing was measured.\n");
        return 1;
    }

    auto& table = figures();
    // The largest level load is the slowest of the per-level loads measured in this run, in wall
    // time: a load waits for its files too. It is the load a run does, with the digest of every
    // file read for the run's recording.
    double largest = -1;
    // Matches names such as "BM_LoadLevelWithDigest/<level>/real". Figures are in microseconds, so
    // 42000 becomes 42 ms. If no such load ran, largest stays -1 and no figure is added, which
    // leaves the target as not measured.
    const std::string suffix = "/real";
    for (const auto& [name, value] : table)
        if (name.rfind("BM_LoadLevelWithDigest/", 0) == 0 && name.size() > suffix.size() &&
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            largest = std::max(largest, value / 1000.0);
    if (largest >= 0) table["largest_level_load_ms"] = largest;

    bool all_met = true, binding_missed = false;
    std::printf("\n%-46s %12s %10s  %s\n", "Target", "measured", "limit", "");
    for (const Target& t : targets) {
        auto measured = table.find(t.measured);
        auto reference = t.reference ? table.find(t.reference) : table.end();
        // A reference of zero or less counts as not measured, which also protects the division
        // below.
        if (measured == table.end() || (t.reference && (reference == table.end() || reference->second <= 0))) {
            std::printf("%-46s %12s %9.2f%s  not measured%s\n", t.what, "-", t.limit, t.unit,
                        t.binding ? " (fails the run)" : "");
            all_met = false;
            binding_missed = binding_missed || t.binding;
            continue;
        }
        // With a reference, 1500 against 1000 microseconds gives 1.5, which meets a limit of 1.6.
        const double value = t.reference ? measured->second / reference->second : measured->second;
        // The limit itself still passes, so a limit of 0 is met by exactly zero allocations.
        const bool met = value <= t.limit;
        all_met = all_met && met;
        binding_missed = binding_missed || (t.binding && !met);
        std::printf("%-46s %11.3f%s %9.2f%s  %s\n", t.what, value, t.unit, t.limit, t.unit,
                    met ? "met" : t.binding ? "MISSED (fails the run)"
                                            : "MISSED");
    }
    std::printf("%s\n", all_met ? "All targets met." : "Not every target was met.");
    // all_met only chooses the closing message; a missed timing target alone leaves the exit
    // status at 0.
    return binding_missed ? 1 : 0;
}

}  // namespace bench
