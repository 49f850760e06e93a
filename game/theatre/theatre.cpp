// The theatre's stage: the platform a watched run reads its input from. It answers the run from
// the recording (a RunPlayer that never waits), keeps the run's own clock, and between the game's
// calls does what watching needs: it keeps the pace of the chosen speed, reads the watcher's
// controls, draws the bar and the REPLAY mark over what the game shows, and plays on without
// showing or waiting while a seek runs to its place.
//
// A seek leaves the game's calls by an exception of its own, puts back the nearest play state
// kept before its place (or starts the run again), and plays on from there. The run's levels are
// played by the theatre's own loop (the run and level loops of a run, step for step), so that a
// level can go on from a kept state in its middle.
#include "game/theatre/theatre.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "game/bonuses/bonuses.h"
#include "game/effects/effects.h"
#include "game/font/font.h"
#include "game/monsters/monsters.h"
#include "game/planes/planes.h"
#include "game/script/script.h"
#include "game/sound/sound.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"

namespace {

constexpr uint32_t TICKS_AT_START = 1000;  // the run's clock as a RunPlayer starts it
constexpr uint32_t MOST_BEHIND_MS = 100;   // a watch further behind than this catches up at once
constexpr uint32_t WATCH_STEP_MS = 10;     // the longest wait between two looks at the controls
constexpr uint32_t REFRESH_MS = 40;        // the bar and the mark are drawn again at least this often

// Where a seek goes: the end of a frame of play, or a time into the run.
struct Target {
    bool by_frame = false;
    int64_t frame = 0;
    uint32_t ms = 0;
};

// Thrown out of the game's calls: a seek to start again from a kept state, the watcher leaving,
// a seek of the tests' and benchmarks' reaching its place.
struct SeekTo {
    Target target;
};
struct Leave {};
struct Landed {};

// The whole play state at the end of a frame of play: the live tables and the run's numbers. The
// tables of kinds loaded with the level keep their pictures and sounds when put back.
struct PlayState {
    std::vector<Particle> particles;  // the used part of the pool
    std::vector<Projectile> projectiles;
    std::vector<LiveMonster> live;
    std::vector<Monster> kinds;
    std::vector<BonusItem> bonuses;
    BonusEffects effects{};
    std::vector<Plane> flying;
    Submarine sub;
    int32_t score = 0, heat = 0, planes_left = 0, frame = 0, fire_ready = 0, x = 0, y = 0, remaining = 0;
    int32_t enemy_interval = 0, level = 0;
    float turn = 0;
    uint32_t level_start = 0, level_end = 0;
    TopTen table{};
    uint32_t random = 1;
    SeabedWalk walk;
    std::vector<uint16_t> seabed_rows;  // the rows of the seabed that differ from its picture as loaded
    std::vector<unsigned char> seabed_bytes;

    size_t bytes() const {
        return sizeof *this + particles.size() * sizeof(Particle) + projectiles.size() * sizeof(Projectile) +
               live.size() * sizeof(LiveMonster) + kinds.size() * sizeof(Monster) + bonuses.size() * sizeof(BonusItem) +
               flying.size() * sizeof(Plane) + seabed_rows.size() * sizeof(uint16_t) + seabed_bytes.size();
    }
};

SDL_Surface* stamped_seabed() { return image_set.seabed[0].image; }

size_t row_bytes(const SDL_Surface* s) { return size_t(s->w) * s->format->BytesPerPixel; }

unsigned char* row_of(SDL_Surface* s, int y) { return static_cast<unsigned char*>(s->pixels) + ptrdiff_t(y) * s->pitch; }

void take_state(PlayState& p, const std::vector<unsigned char>& pristine) {
    p.particles.assign(particles, particles + std::clamp(particle_slots_used(), 0, MAX_PARTICLES));
    p.projectiles.assign(projectiles, projectiles + MAX_PROJECTILES);
    p.live.assign(live_monsters, live_monsters + MAX_LIVE_MONSTERS);
    p.kinds.assign(monsters, monsters + MAX_MONSTER_TYPES);
    p.bonuses.assign(bonus_items, bonus_items + MAX_BONUS_ITEMS);
    p.effects = bonus_effects;
    p.flying.assign(planes, planes + MAX_PLANES);
    p.sub = vessel;
    p.score = score;
    p.heat = heat;
    p.planes_left = laser_energy;
    p.frame = frame_count;
    p.fire_ready = monster_fire_ready;
    p.x = mouse_x;
    p.y = mouse_y;
    p.remaining = show_remaining;
    p.enemy_interval = enemy_plane_interval;
    p.level = current_level;
    p.turn = turn_speed;
    p.level_start = level_start_ticks;
    p.level_end = level_end_ticks;
    p.table = top_ten_table;
    p.random = game_rand_state();
    p.walk = seabed_walk();
    p.seabed_rows.clear();
    p.seabed_bytes.clear();
    SDL_Surface* s = stamped_seabed();
    if (!s || !s->pixels) return;
    const size_t row = row_bytes(s);
    if (pristine.size() != row * size_t(s->h)) return;
    for (int y = 0; y < s->h; ++y) {
        const unsigned char* now = row_of(s, y);
        if (std::memcmp(now, pristine.data() + row * size_t(y), row) == 0) continue;
        p.seabed_rows.push_back(uint16_t(y));
        p.seabed_bytes.insert(p.seabed_bytes.end(), now, now + row);
    }
}

void put_state(const PlayState& p, const std::vector<unsigned char>& pristine) {
    std::fill(particles, particles + MAX_PARTICLES, Particle{});
    std::copy(p.particles.begin(), p.particles.end(), particles);
    recount_particle_slots();
    std::copy(p.projectiles.begin(), p.projectiles.end(), projectiles);
    std::copy(p.live.begin(), p.live.end(), live_monsters);
    for (size_t t = 0; t < p.kinds.size() && t < size_t(MAX_MONSTER_TYPES); ++t) {
        Monster kept = p.kinds[t];
        kept.bitmap = monsters[t].bitmap;
        kept.skore_b = monsters[t].skore_b;
        kept.death_sound = monsters[t].death_sound;
        kept.create_sound = monsters[t].create_sound;
        monsters[t] = kept;
    }
    std::copy(p.bonuses.begin(), p.bonuses.end(), bonus_items);
    bonus_effects = p.effects;
    std::copy(p.flying.begin(), p.flying.end(), planes);
    Submarine sub = p.sub;
    sub.image = vessel.image;
    sub.death_sound = vessel.death_sound;
    sub.collision_sound = vessel.collision_sound;
    vessel = sub;
    score = p.score;
    heat = p.heat;
    laser_energy = p.planes_left;
    frame_count = p.frame;
    monster_fire_ready = p.fire_ready;
    mouse_x = p.x;
    mouse_y = p.y;
    show_remaining = p.remaining;
    enemy_plane_interval = p.enemy_interval;
    current_level = p.level;
    turn_speed = p.turn;
    level_start_ticks = p.level_start;
    level_end_ticks = p.level_end;
    top_ten_table = p.table;
    reset_game_rand(p.random);
    set_seabed_walk(p.walk);
    SDL_Surface* s = stamped_seabed();
    if (!s || !s->pixels) return;
    const size_t row = row_bytes(s);
    if (pristine.size() != row * size_t(s->h)) return;
    for (int y = 0; y < s->h; ++y) std::memcpy(row_of(s, y), pristine.data() + row * size_t(y), row);
    for (size_t i = 0; i < p.seabed_rows.size(); ++i)
        if (p.seabed_rows[i] < s->h) std::memcpy(row_of(s, p.seabed_rows[i]), p.seabed_bytes.data() + row * i, row);
}

// What is kept at the end of a frame of play: the play state, the loop's, the tape's place.
struct Kept {
    int64_t run_frame = 0;
    uint32_t clock = 0;
    int ordinal = 0;  // which level of the run (its loading's number, from 0)
    PlayState state;
    LevelLoop loop{};
    RunPlayer tape;
};

enum class Mode { INDEXING,
                  SEEKING,
                  WATCHING };

}  // namespace

struct Theatre::Stage : public RunTape {
    Stage(const Recording& recording, Platform* watcher) : recording_(recording), watcher_(watcher) {}
    ~Stage() override {
        free_loaded();
        if (copy_) SDL_FreeSurface(copy_);
        if (bar_) SDL_FreeSurface(bar_);
        set_muted(false);
    }

    // ---- The platform ----
    uint32_t ticks() override {
        if (!restoring_) frame_end_check();
        return clock_ + TICKS_AT_START;
    }
    void delay(uint32_t milliseconds) override {
        if (restoring_) return;  // a level loaded to put a kept state back: its time is not the run's
        frame_end_check();
        clock_ += milliseconds;
        time_passed();
    }
    bool poll_event(SDL_Event& event) override {
        if (mode_ == Mode::WATCHING) look_at_watcher();
        return tape_->poll_event(event);
    }
    bool wait_event(SDL_Event& event) override {
        const uint32_t before = tape_->ticks();
        const bool got = tape_->wait_event(event);
        clock_ += tape_->ticks() - before;
        time_passed();
        return got;
    }
    const uint8_t* key_state() override { return tape_->key_state(); }
    uint8_t mouse_state(int* x, int* y) override { return tape_->mouse_state(x, y); }
    const PadState& pad_state() override { return tape_->pad_state(); }
    int open_pads() override { return tape_->open_pads(); }
    void warp_mouse(int x, int y) override { tape_->warp_mouse(x, y); }
    void flip(SDL_Surface* surface) override {
        if (mode_ == Mode::WATCHING) show(surface);
    }
    void level_loaded(int index, const char* directory, uint64_t digest) override {
        tape_->level_loaded(index, directory, digest);
        ++ordinal_;
        loaded_ordinal_ = ordinal_;
        note_pristine();
        if (mode_ == Mode::INDEXING) index_.level_starts.push_back(clock_);
    }
    void entering_top_ten(int32_t score_now, int32_t level) override { tape_->entering_top_ten(score_now, level); }
    void run_ended(int result, int32_t last_frame, bool entered) override {
        tape_->run_ended(result, last_frame, entered);
    }

    // ---- The run ----
    // The run's levels as play_run and play_level play them; from a kept state in the middle of
    // a level when one is given.
    void run(const Kept* from) {
        int result = LEVEL_PLAYING;
        int last_result = LEVEL_LOST;
        bool entered = false;
        LevelLoop loop{};
        bool resumed = false;
        if (from) {
            put_back(*from);
            loop = from->loop;
            resumed = true;
        }
        while (result == LEVEL_PLAYING) {
            if (!resumed) {
                const uint64_t digest = load_level_with_digest();
                loaded_ = true;
                const bool listed = current_level >= 0 && current_level < level_count && current_level < MAX_LEVELS;
                level_loaded(current_level, listed ? level_table[current_level].directory : "", digest);
                start_level_loop(loop);
            }
            resumed = false;
            in_play_ = true;
            while (loop.end_state == LEVEL_PLAYING) {
                in_frame_ = true;
                frame_at_begin_ = frame_count;
                run_level_frame(loop, true);
                frame_end_check();
                if (mode_ == Mode::INDEXING && clock_ >= next_keep_) keep(loop);
            }
            in_play_ = false;
            result = finish_level_loop(loop);
            last_result = result;
            if (result == LEVEL_WON) {
                current_level += 1;
                result = LEVEL_PLAYING;
                if (current_level >= level_count) result = LEVEL_LOST;
            }
            if (result == LEVEL_LOST) {
                entered = top_ten_qualifies(score);
                if (entered) entering_top_ten(score, current_level);
                if (entered) enter_high_score(menu, screen, TopTenFile::UNTOUCHED);
                result = LEVEL_LOST;
            }
            free_loaded();
        }
        run_ended(last_result, frame_count, entered);
    }

    // The run from its first read, as its header starts it.
    void from_the_top(Mode mode) {
        free_loaded();
        set_up_recorded_run(recording_.header);
        tape_.emplace(recording_, PlayMode::FAST, nullptr);
        clock_ = 0;
        run_frame_ = 0;
        ordinal_ = -1;
        in_frame_ = false;
        in_play_ = false;
        reset_frame_pacing();
        mode_ = mode;
    }

    // Starts playing toward the target: from the last state kept before it, or from the top.
    const Kept* start_toward(const Target& target) {
        const Kept* from = nullptr;
        for (const Kept& k : kept_)
            if (target.by_frame ? k.run_frame < target.frame : k.clock < target.ms) from = &k;
        if (!from) from_the_top(Mode::SEEKING);
        mode_ = Mode::SEEKING;
        target_ = target;
        set_muted(true);
        return from;
    }

    // Plays from a seek's start until the target: the state there is left as it is.
    void seek_and_stop(const Target& target) {
        PlatformSwap swap(*this);
        stop_on_landing_ = true;
        try {
            const Kept* from = start_toward(target);
            if (!from && !target.by_frame && target.ms == 0) throw Landed{};
            run(from);
        } catch (const Landed&) {
        } catch (const GameStopped&) {
            if (!tape_ || tape_->end() == PlayEnd::PLAYING) {
                stop_on_landing_ = false;
                throw;
            }
        }
        stop_on_landing_ = false;
    }

    bool index(std::string& error, uint32_t every_ms) {
        PlatformSwap swap(*this);
        kept_.clear();
        index_ = RunIndex{};
        every_ms_ = std::max<uint32_t>(every_ms, 1);
        next_keep_ = every_ms_;
        from_the_top(Mode::INDEXING);
        set_muted(true);
        try {
            run(nullptr);
            index_.end_line = "Played the whole run: it ended at frame " + std::to_string(frame_count) + " of the last level";
        } catch (const Leave&) {
            index_.left = true;
            free_loaded();
            return false;
        } catch (const GameStopped&) {
            if (!tape_ || tape_->end() == PlayEnd::PLAYING) throw;  // a stop signal
            if (tape_->end() == PlayEnd::MISFIT) {
                error = tape_->stopped();
                free_loaded();
                return false;
            }
            index_.cut = true;
            index_.end_line = tape_->stopped();
        }
        index_.length_ms = clock_;
        free_loaded();
        for (const Kept& k : kept_) index_.kept_bytes += sizeof k + k.state.bytes();
        index_.kept_states = kept_.size();
        return true;
    }

    // ---- Watching ----
    int watch(uint32_t from_ms, const std::string& title) {
        PlatformSwap swap(*this);
        title_ = "REPLAY " + title;
        prepare_drawing();
        SDL_EnableKeyRepeat(300, 80);
        std::optional<Target> pending;
        if (from_ms > 0) pending = Target{false, 0, from_ms};
        int status = 0;
        for (;;) {
            try {
                if (pending) {
                    const Kept* from = start_toward(*pending);
                    pending.reset();
                    run(from);
                } else {
                    from_the_top(Mode::WATCHING);
                    set_muted(speed_ != WATCH_NORMAL_SPEED);
                    anchor();
                    run(nullptr);
                }
                std::printf("%s\n", index_.end_line.c_str());
                break;
            } catch (const SeekTo& seek) {
                pending = seek.target;
            } catch (const Leave&) {
                std::printf("Stopped watching at frame %d of %s\n", frame_count, level_name().c_str());
                break;
            } catch (const GameStopped&) {
                if (!tape_ || tape_->end() == PlayEnd::PLAYING) {
                    SDL_EnableKeyRepeat(0, 0);
                    throw;
                }
                if (tape_->end() == PlayEnd::MISFIT) {
                    std::fprintf(stderr, "%s\n", tape_->stopped().c_str());
                    status = 1;
                    break;
                }
                // The recording ends before the run did: the screen says so for a while.
                try {
                    cut_notice();
                } catch (const Leave&) {
                }
                std::printf("%s\n", tape_->stopped().c_str());
                break;
            }
        }
        SDL_EnableKeyRepeat(0, 0);
        halt_all_sounds();
        set_muted(false);
        free_loaded();
        return status;
    }

    const RunIndex& run_index() const { return index_; }
    std::function<void(int64_t)>* on_frame = nullptr;

private:
    void free_loaded() {
        if (!loaded_) return;
        free_level();
        loaded_ = false;
        loaded_ordinal_ = -1;
    }

    std::string level_name() const {
        if (current_level >= 0 && current_level < level_count && current_level < MAX_LEVELS)
            return level_table[current_level].directory;
        return "?";
    }

    void note_pristine() {
        pristine_.clear();
        SDL_Surface* s = stamped_seabed();
        if (!s || !s->pixels) return;
        const size_t row = row_bytes(s);
        for (int y = 0; y < s->h; ++y) pristine_.insert(pristine_.end(), row_of(s, y), row_of(s, y) + row);
    }

    void keep(const LevelLoop& loop) {
        Kept k{run_frame_, clock_, ordinal_, {}, loop, *tape_};
        take_state(k.state, pristine_);
        kept_.push_back(std::move(k));
        next_keep_ = clock_ + every_ms_;
    }

    // The kept state back, with its level loaded (the pictures of the level loaded now).
    void put_back(const Kept& k) {
        if (!loaded_ || loaded_ordinal_ != k.ordinal) {
            free_loaded();
            current_level = k.state.level;
            restoring_ = true;
            try {
                load_level();
            } catch (...) {
                restoring_ = false;
                throw;
            }
            restoring_ = false;
            loaded_ = true;
            loaded_ordinal_ = k.ordinal;
            note_pristine();
        }
        put_state(k.state, pristine_);
        tape_.emplace(k.tape);
        clock_ = k.clock;
        run_frame_ = k.run_frame;
        ordinal_ = k.ordinal;
        in_frame_ = false;
        in_play_ = true;
        // The pacing as the end of that frame left it: the next frame starts a frame's time later.
        reset_frame_pacing();
        pace_frame();
    }

    void frame_end_check() {
        if (!in_frame_ || frame_count == frame_at_begin_) return;
        in_frame_ = false;
        ++run_frame_;
        if (mode_ == Mode::INDEXING) index_.frame_ends.push_back(clock_);
        if (on_frame && *on_frame) (*on_frame)(run_frame_);
        if (mode_ == Mode::SEEKING && (target_.by_frame ? run_frame_ >= target_.frame : clock_ >= target_.ms)) land();
        if (mode_ == Mode::WATCHING && stepping_) {
            stepping_ = false;
            show(screen);
        }
    }

    // A time lands where it is reached: in play at the end of the frame shown then, elsewhere
    // (a still screen, a loading) as soon as the clock gets there.
    void time_passed() {
        if (mode_ != Mode::WATCHING) look_for_leave();
        if (mode_ == Mode::SEEKING && !in_play_ && !target_.by_frame && clock_ >= target_.ms) land();
        if (mode_ == Mode::WATCHING) keep_pace();
    }

    void land() {
        if (stop_on_landing_) throw Landed{};
        mode_ = Mode::WATCHING;
        set_muted(speed_ != WATCH_NORMAL_SPEED || paused_);
        show(screen);
        anchor();
    }

    // A seek from here: played on when nothing kept lies between here and the place, else from
    // the state kept last before it.
    void seek(const Target& target) {
        const bool ahead = target.by_frame ? target.frame > run_frame_ : target.ms > clock_;
        const Kept* from = nullptr;
        for (const Kept& k : kept_)
            if (target.by_frame ? k.run_frame < target.frame : k.clock < target.ms) from = &k;
        if (ahead && (!from || from->clock <= clock_)) {
            mode_ = Mode::SEEKING;
            target_ = target;
            set_muted(true);
            return;
        }
        throw SeekTo{target};
    }

    // ---- The watcher's clock and controls ----
    uint32_t real_ms() { return watcher_ ? watcher_->ticks() : SDL_GetTicks(); }
    void real_wait(uint32_t ms) {
        if (watcher_)
            watcher_->delay(ms);
        else
            SDL_Delay(ms);
    }

    void anchor() {
        anchor_real_ = real_ms();
        anchor_clock_ = clock_;
    }

    void keep_pace() {
        look_at_watcher();
        for (;;) {
            stop_point();
            if (mode_ != Mode::WATCHING || stepping_) return;
            const uint32_t now = real_ms();
            // Still screens are flipped by the game itself: the mark and the bar come back on them.
            if (now - last_shown_ >= REFRESH_MS) show(screen);
            if (paused_) {
                real_wait(WATCH_STEP_MS);
                look_at_watcher();
                continue;
            }
            const uint64_t due =
                uint64_t(anchor_real_) + uint64_t(clock_ - anchor_clock_) * 4 / uint64_t(watch_speed_quarters(speed_));
            if (now >= due) {
                if (now > due + MOST_BEHIND_MS) anchor();
                return;
            }
            real_wait(uint32_t(std::min<uint64_t>(due - now, WATCH_STEP_MS)));
            look_at_watcher();
        }
    }

    // While the run plays unseen (the first pass, a seek), only leaving is looked for, a few
    // times a second of real time.
    void look_for_leave() {
        if (!watcher_) return;
        const uint32_t now = real_ms();
        if (now - last_look_ < WATCH_STEP_MS * 5) return;
        last_look_ = now;
        SDL_Event event;
        while (watcher_->poll_event(event)) {
            WatchControl control;
            if (event.type == SDL_QUIT || (watch_control_of(event, control) && control == WatchControl::LEAVE))
                throw Leave{};
        }
    }

    void look_at_watcher() {
        if (!watcher_) return;
        SDL_Event event;
        while (watcher_->poll_event(event)) {
            if (event.type == SDL_QUIT) throw Leave{};
            WatchControl control;
            if (!watch_control_of(event, control)) continue;
            bar_since_ = real_ms();
            bar_shown_ = true;
            act(control);
            if (mode_ == Mode::WATCHING) show(screen);
        }
    }

    void act(WatchControl control) {
        const uint32_t length = index_.length_ms;
        const uint32_t last_frame_end = index_.frame_ends.empty() ? 0 : index_.frame_ends.back();
        switch (control) {
            case WatchControl::PAUSE:
                paused_ = !paused_;
                stepping_ = false;
                anchor();
                set_muted(paused_ || speed_ != WATCH_NORMAL_SPEED);
                break;
            case WatchControl::STEP_FORWARD:
                if (paused_) stepping_ = true;
                break;
            case WatchControl::STEP_BACK:
                if (paused_ && run_frame_ > 1) seek(Target{true, run_frame_ - 1, 0});
                break;
            case WatchControl::SKIP_FORWARD: {
                uint32_t to = clock_ + WATCH_SKIP_MS;
                if (to > last_frame_end) to = std::max(last_frame_end, clock_);
                if (to > clock_ && to <= length) seek(Target{false, 0, to});
                break;
            }
            case WatchControl::SKIP_BACK:
                seek(Target{false, 0, clock_ > WATCH_SKIP_MS ? clock_ - WATCH_SKIP_MS : 0});
                break;
            case WatchControl::TO_START:
                seek(Target{false, 0, 0});
                break;
            case WatchControl::FASTER:
            case WatchControl::SLOWER:
                speed_ = std::clamp(speed_ + (control == WatchControl::FASTER ? 1 : -1), 0, WATCH_SPEED_COUNT - 1);
                anchor();
                set_muted(paused_ || speed_ != WATCH_NORMAL_SPEED);
                break;
            case WatchControl::LEAVE:
                throw Leave{};
        }
    }

    // Sound is heard at x1 only, and never while a seek runs.
    void set_muted(bool muted) {
        if (muted == muted_ || settings.sound_enabled != 1) return;
        muted_ = muted;
        if (muted) halt_all_sounds();
        Mix_Volume(-1, muted ? 0 : MIX_MAX_VOLUME);
    }

    // ---- Drawing ----
    void prepare_drawing() {
        if (!screen) return;
        const SDL_PixelFormat* f = screen->format;
        if (!copy_)
            copy_ = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, f->BitsPerPixel, f->Rmask, f->Gmask,
                                         f->Bmask, f->Amask);
        if (menu.font && !font_.bitmap) {
            font_.bitmap = menu.font;
            ScanFont(font_);
        }
        const int height = std::max(font_.height, 10) + 18;
        if (!bar_)
            bar_ = SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, height, f->BitsPerPixel, f->Rmask, f->Gmask, f->Bmask,
                                        f->Amask);
    }

    bool bar_visible(uint32_t now) const { return bar_shown_ && (paused_ || now - bar_since_ < WATCH_BAR_MS + WATCH_BAR_FADE_MS); }

    void write(SDL_Surface* s, int x, int y, const std::string& text) {
        if (font_.bitmap) WriteTextWith(s, font_, x, y, text.c_str());
    }
    int measure(const std::string& text) const { return font_.bitmap ? MeasureTextWith(font_, text.c_str()) : 0; }

    static void fill(SDL_Surface* s, int x, int y, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        SDL_Rect rect;
        if (make_rect(x, y, w, h, rect)) SDL_FillRect(s, &rect, SDL_MapRGB(s->format, r, g, b));
    }

    void draw_bar(SDL_Surface* s, uint32_t now) {
        if (!bar_ || !bar_visible(now)) return;
        const int w = bar_->w, h = bar_->h;
        fill(bar_, 0, 0, w, h, 8, 16, 32);
        const std::string time = run_time_text(clock_) + " / " + run_time_text(index_.length_ms);
        write(bar_, 12, 4, time);
        const std::string state = paused_ ? std::string("PAUSED") : std::string(watch_speed_name(speed_));
        write(bar_, w - 12 - measure(state), 4, state);
        const int track_x = 12, track_w = w - 24, track_y = h - 9;
        fill(bar_, track_x, track_y, track_w, 4, 70, 80, 100);
        const uint32_t length = std::max<uint32_t>(index_.length_ms, 1);
        const int done = int(int64_t(track_w) * std::min(clock_, length) / length);
        fill(bar_, track_x, track_y, done, 4, 120, 200, 255);
        for (uint32_t start : index_.level_starts) {
            const int at = track_x + int(int64_t(track_w) * std::min(start, length) / length);
            fill(bar_, at - 1, track_y - 4, 2, 12, 255, 210, 60);
        }
        fill(bar_, track_x + done - 2, track_y - 3, 5, 10, 255, 255, 255);
        const uint32_t shown_for = now - bar_since_;
        int alpha = 255;
        if (!paused_ && shown_for > WATCH_BAR_MS)
            alpha = int(255 - int64_t(255) * (shown_for - WATCH_BAR_MS) / WATCH_BAR_FADE_MS);
        SDL_SetAlpha(bar_, SDL_SRCALPHA, uint8_t(std::clamp(alpha, 0, 255)));
        SDL_Rect to;
        if (make_rect(0, s->h - h, w, h, to)) SDL_BlitSurface(bar_, nullptr, s, &to);
    }

    // What the game drew, with the mark, the bar and the notice over it; the game's picture
    // itself is left as it was.
    void show(SDL_Surface* s, const std::string& notice = {}) {
        if (!s) return;
        const uint32_t now = real_ms();
        last_shown_ = now;
        if (copy_) SDL_BlitSurface(s, nullptr, copy_, nullptr);
        // The mark stays in the lower right corner, clear of the panel, just above the bar.
        const int lines = index_.cut ? 2 : 1;
        const int mark_y = s->h - (bar_ ? bar_->h : 0) - 4 - lines * font_.height;
        write(s, s->w - 12 - measure(title_), mark_y, title_);
        if (index_.cut) {
            const std::string cut = "ENDS EARLY AT " + run_time_text(index_.length_ms);
            write(s, s->w - 12 - measure(cut), mark_y + font_.height, cut);
        }
        if (!notice.empty()) {
            const int y = s->h / 2 - font_.height;
            fill(s, 0, y - 8, s->w, font_.height * 2 + 16, 8, 16, 32);
            WriteCentredWith(s, font_, y, notice.c_str());
            WriteCentredWith(s, font_, y + font_.height, "THE RECORDING ENDS HERE");
        }
        draw_bar(s, now);
        SDL_Flip(s);
        if (copy_) SDL_BlitSurface(copy_, nullptr, s, nullptr);
    }

    // A run killed as it was recorded: its last screen says so for a while, or until a control.
    void cut_notice() {
        mode_ = Mode::WATCHING;
        if (!watcher_ || !screen || !font_.bitmap) return;
        const uint32_t start = real_ms();
        while (real_ms() - start < WATCH_CUT_NOTICE_MS) {
            stop_point();
            show(screen, "THE RUN WAS CUT SHORT");
            SDL_Event event;
            while (watcher_->poll_event(event)) {
                WatchControl control;
                if (event.type == SDL_QUIT || watch_control_of(event, control)) return;
            }
            real_wait(WATCH_STEP_MS * 4);
        }
    }

    const Recording& recording_;
    Platform* watcher_;
    std::optional<RunPlayer> tape_;
    Mode mode_ = Mode::INDEXING;
    Target target_;
    bool stop_on_landing_ = false;
    bool restoring_ = false;
    uint32_t last_look_ = 0;
    uint32_t clock_ = 0;  // run time, milliseconds
    int64_t run_frame_ = 0;
    bool in_frame_ = false;
    bool in_play_ = false;  // between a level's prepare screen and its last frame
    int32_t frame_at_begin_ = 0;
    int ordinal_ = -1;
    bool loaded_ = false;
    int loaded_ordinal_ = -1;
    std::vector<unsigned char> pristine_;
    RunIndex index_;
    std::vector<Kept> kept_;
    uint32_t every_ms_ = WATCH_SNAPSHOT_MS;
    uint32_t next_keep_ = 0;

    int speed_ = WATCH_NORMAL_SPEED;
    bool paused_ = false, stepping_ = false, muted_ = false;
    uint32_t anchor_real_ = 0, anchor_clock_ = 0;
    bool bar_shown_ = false;
    uint32_t bar_since_ = 0, last_shown_ = 0;
    std::string title_ = "REPLAY";
    SDL_Surface* copy_ = nullptr;
    SDL_Surface* bar_ = nullptr;
    BitmapFont font_;
};

Theatre::Theatre(const Recording& recording, Platform* watcher) : stage_(new Stage(recording, watcher)) {
    stage_->on_frame = &on_frame;
}

Theatre::~Theatre() = default;

bool Theatre::index(std::string& error, uint32_t every_ms) { return stage_->index(error, every_ms); }

const RunIndex& Theatre::run_index() const { return stage_->run_index(); }

void Theatre::seek_frame(int64_t frame) { stage_->seek_and_stop(Target{true, frame, 0}); }

void Theatre::seek_time(uint32_t milliseconds) { stage_->seek_and_stop(Target{false, 0, milliseconds}); }

int Theatre::watch(uint32_t from_ms, const std::string& title) { return stage_->watch(from_ms, title); }

void set_up_recorded_run(const RunHeader& h) {
    settings.effect1 = h.effect1;
    settings.effect2 = h.effect2;
    // Sound changes nothing in play: it is heard when both the run and this game have it on.
    if (h.sound == 0) settings.sound_enabled = 0;
    menu.selected = h.start == RunStart::CODE ? BUTTON_CODE : BUTTON_NEW_GAME;
    current_level = h.level;
    score = h.score;
    laser_energy = h.planes;
    reset_game_rand(h.random);
    top_ten_table = h.top_ten;
    begin_run(h.pointer_x, h.pointer_y);
}

int watch_recording(const Recording& recording, const std::string& path, uint32_t at_ms) {
    Platform& watcher = platform();
    Theatre theatre(recording, &watcher);
    std::string error;
    if (!theatre.index(error)) {
        if (theatre.run_index().left) {
            std::printf("Stopped watching at frame 0 of %s\n", recording.header.directory.c_str());
            return 0;
        }
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const RunIndex& index = theatre.run_index();
    if (at_ms > index.length_ms) {
        std::fprintf(stderr, "%s\n", past_the_end_line(at_ms, index.length_ms).c_str());
        return 1;
    }
    return theatre.watch(at_ms, run_date_text(path));
}

void play_run_on_tape(RunTape& tape, TopTenFile file) {
    if (current_level < 0 || current_level >= level_count || current_level >= MAX_LEVELS) return;
    int result = LEVEL_PLAYING;
    int last_result = LEVEL_LOST;
    bool entered = false;
    while (result == LEVEL_PLAYING) {
        const uint64_t digest = load_level_with_digest();
        tape.level_loaded(current_level, level_table[current_level].directory, digest);
        result = play_level();
        last_result = result;
        if (result == LEVEL_WON) {
            current_level += 1;
            result = LEVEL_PLAYING;
            if (current_level >= level_count) result = LEVEL_LOST;
        }
        if (result == LEVEL_LOST) {
            entered = top_ten_qualifies(score);
            if (entered) tape.entering_top_ten(score, current_level);
            if (entered) enter_high_score(menu, screen, file);
            result = LEVEL_LOST;
        }
        free_level();
    }
    tape.run_ended(last_result, frame_count, entered);
}
