// The headless monkey: a seeded random player drives the whole game, intro to outro, on the
// recorded-input platform with no pacing, session after session until its frames are used up.
// Each session starts as the launcher starts a new player's folder: sound and both particle
// rings on. After every frame the game's invariants are checked; after every session the game's
// exit status, fps.txt and topten.scr, and the pictures and sounds the game still holds; at the
// end, that levels were really played. On any failure it prints the seed and the frame, so the
// run can be replayed: kelpwar_monkey --seed S --frames N [--game DIR].
// --plant heat breaks an invariant on purpose (the heat above its ceiling in the 200th frame of
// a level), to show that a broken invariant fails the run.
//
// It keeps playing: it chooses NEW GAME and CODE often and EXIT rarely, presses Return, Space and
// Escape to answer every screen, holds the arrows, Tab and fire, types letters and Backspace, and
// clicks all three buttons anywhere on and off the screen.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/bonuses/bonuses.h"
#include "game/core/core.h"
#include "game/effects/effects.h"
#include "game/intro/intro.h"
#include "game/level/level.h"
#include "game/menu/menu.h"
#include "game/monsters/monsters.h"
#include "game/planes/planes.h"
#include "game/script/script.h"
#include "game/session/session.h"
#include "game/sound/sound.h"
#include "game/submarine/submarine.h"
#include "game/weapons/weapons.h"
#include "launch_words.h"

namespace {

namespace fs = std::filesystem;

uint64_t seed = 1;
long frame_budget = 100000;
bool plant_heat = false;
FILE* report = stdout;  // the monkey's own lines; the game's go to the sinks

[[noreturn]] void fail(long frame, const std::string& what) {
    std::fprintf(report, "monkey: seed %llu, frame %ld: %s\nreplay: tools/monkey.sh --seed %llu --frames %ld\n",
                 static_cast<unsigned long long>(seed), frame, what.c_str(), static_cast<unsigned long long>(seed),
                 frame_budget);
    std::fflush(report);
    std::_Exit(1);
}

// What the sessions played: levels loaded from the menu and frames inside them.
int levels_started = 0;
long level_frames = 0;
bool in_level = false;
int32_t last_frame_count = 0;

void follow_levels(const std::string& step) {
    if (step.rfind("load ", 0) == 0 && !in_level) {
        in_level = true;
        levels_started += 1;
        last_frame_count = frame_count;
    } else if (step.rfind("free ", 0) == 0) {
        in_level = false;
    }
}

// What must hold after every frame, whatever the player did.
std::string broken_invariant() {
    if (level_count < 0 || level_count > MAX_LEVELS) return "level_count " + std::to_string(level_count);
    if (current_level < 0 || current_level > level_count) return "current_level " + std::to_string(current_level);
    if (weapon_count < 0 || weapon_count > MAX_WEAPONS) return "weapon_count " + std::to_string(weapon_count);
    if (bonus_kind_count < 0 || bonus_kind_count > MAX_BONUS_KINDS)
        return "bonus_kind_count " + std::to_string(bonus_kind_count);
    if (last_monster_type < -1 || last_monster_type >= MAX_MONSTER_TYPES)
        return "last_monster_type " + std::to_string(last_monster_type);
    if (last_plane_type < -1 || last_plane_type >= MAX_PLANE_TYPES)
        return "last_plane_type " + std::to_string(last_plane_type);
    if (intro_count < 0 || intro_count > MAX_INTRO_PICTURES) return "intro_count " + std::to_string(intro_count);
    if (outro_count < 0 || outro_count > MAX_OUTRO_LINES) return "outro_count " + std::to_string(outro_count);
    if (heat < 0 || heat > std::max(settings.max_heat, 0))
        return "heat " + std::to_string(heat) + " outside 0.." + std::to_string(settings.max_heat);
    if (vessel.current_weapon < 0 || (weapon_count > 0 && vessel.current_weapon >= weapon_count))
        return "current weapon " + std::to_string(vessel.current_weapon);
    if (vessel.vybuch < 0 || vessel.vybuch >= MAX_EXPLOSIONS) return "vessel explosion " + std::to_string(vessel.vybuch);
    for (int i = 0; i < MAX_PARTICLES; ++i)
        if (particles[i].active && (particles[i].image < 0 || particles[i].image >= MAX_COLOURS))
            return "particle " + std::to_string(i) + " picture " + std::to_string(particles[i].image);
    for (int i = 0; i < MAX_PROJECTILES; ++i)
        if (projectiles[i].active && (projectiles[i].weapon < 0 || projectiles[i].weapon >= MAX_WEAPONS))
            return "projectile " + std::to_string(i) + " weapon " + std::to_string(projectiles[i].weapon);
    for (int i = 0; i < MAX_LIVE_MONSTERS; ++i)
        if (live_monsters[i].active && (live_monsters[i].kind < 0 || live_monsters[i].kind > last_monster_type))
            return "monster " + std::to_string(i) + " type " + std::to_string(live_monsters[i].kind);
    for (int i = 0; i < MAX_PLANES; ++i)
        if (planes[i].active && (planes[i].type < 0 || planes[i].type > last_plane_type || planes[i].direction < 0 ||
                                 planes[i].direction > 7))
            return "plane " + std::to_string(i) + " type " + std::to_string(planes[i].type) + " direction " +
                   std::to_string(planes[i].direction);
    for (int i = 0; i < MAX_BONUS_ITEMS; ++i)
        if (bonus_items[i].active && (bonus_items[i].kind < 0 || bonus_items[i].kind >= bonus_kind_count))
            return "bonus " + std::to_string(i) + " kind " + std::to_string(bonus_items[i].kind);
    for (int i = 0; i + 1 < TOP_TEN_SIZE; ++i)
        if (top_ten_table.entries[i].score < top_ten_table.entries[i + 1].score)
            return "top ten not sorted at " + std::to_string(i);
    for (const TopTenEntry& entry : top_ten_table.entries)
        if (std::memchr(entry.name, '\0', sizeof entry.name) == nullptr) return "top ten name not terminated";
    return "";
}

const SDLKey KEYS[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_TAB, SDLK_p, SDLK_ESCAPE,
                       SDLK_RETURN, SDLK_SPACE, SDLK_BACKSPACE, SDLK_a, SDLK_z, SDLK_k, SDLK_0};

uint16_t unicode_of(SDLKey key) {
    switch (key) {
        case SDLK_RETURN: return 13;
        case SDLK_BACKSPACE: return 8;
        case SDLK_SPACE: return 32;
        case SDLK_TAB: return 9;
        case SDLK_ESCAPE: return 27;
        default: return key >= SDLK_0 && key <= SDLK_z ? uint16_t(key) : 0;
    }
}

// The random player: makes each frame's input as the game asks for it, and checks the game after
// every frame.
class Monkey : public ScriptedPlatform {
public:
    explicit Monkey(uint64_t seed) : random_(seed) {}

    long frames_made() const { return long(recording().size()); }
    bool finishing() const { return frames_made() >= frame_budget; }

    void delay(uint32_t milliseconds) override {
        if (in_level && frame_count != last_frame_count) {
            last_frame_count = frame_count;
            level_frames += 1;
            if (plant_heat && frame_count == 200) heat = settings.max_heat + 1;
        }
        const std::string broken = broken_invariant();
        if (!broken.empty()) fail(long(frame()), broken);
        make_frames();
        ScriptedPlatform::delay(milliseconds);
    }
    bool poll_event(SDL_Event& event) override {
        make_frames();
        return ScriptedPlatform::poll_event(event);
    }
    bool wait_event(SDL_Event& event) override {
        make_frames();
        return ScriptedPlatform::wait_event(event);
    }

private:
    bool chance(int percent) { return int(random_() % 100) < percent; }
    int below(int n) { return int(random_() % uint64_t(n)); }

    void make_frames() {
        while (recording().size() < frame() + 3) add(finishing() ? leaving_frame() : playing_frame());
    }

    InputFrame playing_frame() {
        InputFrame frame;
        // Holds: a key is held for a random number of frames.
        if (chance(25)) {
            SDLKey key = KEYS[below(int(sizeof KEYS / sizeof KEYS[0]))];
            // The bias that keeps it playing: Escape is rare, and Return on EXIT rarer.
            if (key == SDLK_ESCAPE && !chance(15)) key = SDLK_SPACE;
            if (key == SDLK_RETURN && menu.selected == BUTTON_EXIT && !chance(2)) key = SDLK_DOWN;
            if ((key == SDLK_UP || key == SDLK_DOWN) && menu.selected == BUTTON_CODE && chance(50))
                key = SDLK_RETURN;  // CODE often
            frame.events.push_back(key_down_event(key, unicode_of(key)));
            holds_.push_back({key, 1 + below(chance(70) ? 4 : 60)});
        }
        if (menu.selected == BUTTON_NEW_GAME && chance(10)) {
            frame.events.push_back(key_down_event(SDLK_RETURN, 13));
            holds_.push_back({SDLK_RETURN, 1});
        }
        // Clicks of all three buttons, anywhere on and off the screen.
        mouse_x_ += below(41) - 20;
        mouse_y_ += below(41) - 20;
        if (chance(3)) {
            mouse_x_ = below(SCREEN_WIDTH + 200) - 100;
            mouse_y_ = below(SCREEN_HEIGHT + 200) - 100;
        }
        frame.mouse_x = mouse_x_;
        frame.mouse_y = mouse_y_;
        if (chance(5)) frame.events.push_back(motion_event(mouse_x_, mouse_y_));
        if (chance(8)) {
            const int button = 1 + below(3);
            frame.events.push_back(button_down_event(button, mouse_x_, mouse_y_));
            frame.events.push_back(button_up_event(button, mouse_x_, mouse_y_));
        }
        release_and_hold(frame);
        return frame;
    }

    // Out of frames: leave whatever screen is up and choose EXIT, so the session ends through the
    // outro and writes its files.
    InputFrame leaving_frame() {
        InputFrame frame;
        SDLKey key = SDLK_ESCAPE;
        const long step = frames_made() - frame_budget;
        if (step > 50000) fail(long(this->frame()), "the game could not be left");
        if (step % 4 == 1) key = menu.selected == BUTTON_EXIT || step % 40 == 1 ? SDLK_RETURN : SDLK_UP;
        if (step % 4 == 2) key = SDLK_SPACE;
        if (step % 4 == 3) key = SDLK_p;  // the pause ends only with P
        frame.events.push_back(key_down_event(key, unicode_of(key)));
        holds_.clear();
        frame.held.push_back(key);
        frame.events.push_back(key_up_event(key));
        return frame;
    }

    void release_and_hold(InputFrame& frame) {
        std::vector<Hold> kept;
        for (Hold& hold : holds_) {
            if (--hold.frames < 0) {
                frame.events.push_back(key_up_event(hold.key));
            } else {
                frame.held.push_back(hold.key);
                kept.push_back(hold);
            }
        }
        holds_.swap(kept);
    }

    struct Hold {
        SDLKey key;
        int frames;
    };
    std::mt19937_64 random_;
    std::vector<Hold> holds_;
    int mouse_x_ = SCREEN_WIDTH / 2, mouse_y_ = SCREEN_HEIGHT / 2;
};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// fps.txt and topten.scr as the session left them: whole, in their formats.
std::string broken_files() {
    const std::string fps = read_file("fps.txt");
    if (fps.rfind("KELPWAR v0.2 -= Murkel software =-\n--------------------------\nfps : ", 0) != 0)
        return "fps.txt does not start with its header: " + fps;
    if (fps.find("\nTIME : ") == std::string::npos || fps.find("\nFRAMES : ") == std::string::npos ||
        fps.back() != '\n')
        return "fps.txt is not whole: " + fps;
    const std::string top = read_file("SCRIPT/topten.scr");
    std::istringstream lines(top);
    std::string line;
    int count = 0;
    long previous = 0;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name;
        long score_read = 0, level = 0;
        std::string rest;
        if (!(fields >> name >> score_read >> level) || (fields >> rest)) return "topten.scr line: " + line;
        if (count > 0 && score_read > previous) return "topten.scr not sorted: " + top;
        previous = score_read;
        ++count;
    }
    if (count != TOP_TEN_SIZE || top.empty() || top.back() != '\n') return "topten.scr is not ten lines: " + top;
    return "";
}

}  // namespace

int main(int argc, char** argv) {
    std::string game = KELPWAR_DIST_DIR;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seed") == 0) seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--frames") == 0) frame_budget = std::strtol(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--game") == 0) game = argv[i + 1];
        else if (std::strcmp(argv[i], "--plant") == 0 && std::strcmp(argv[i + 1], "heat") == 0) plant_heat = true;
        else {
            std::fprintf(stderr, "usage: %s [--seed S] [--frames N] [--game DIR] [--plant heat]\n", argv[0]);
            return 2;
        }
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    // A copy of the game folder to play in: the sessions write its top ten and statistics.
    char folder[] = "/tmp/kelpwar-monkey-XXXXXX";
    if (!mkdtemp(folder)) return 2;
    std::error_code error;
    fs::copy(game, folder, fs::copy_options::recursive, error);
    if (error || chdir(folder) != 0) {
        std::fprintf(stderr, "monkey: cannot copy %s to %s: %s\n", game.c_str(), folder, error.message().c_str());
        return 2;
    }
    // The game's log lines are formatted as always and dropped (the sanitizers still write to the
    // terminal); only the monkey speaks, on the real standard output.
    cookie_io_functions_t drop = {nullptr, [](void*, const char*, size_t size) { return ssize_t(size); }, nullptr,
                                  nullptr};
    stdout = fopencookie(nullptr, "w", drop);
    stderr = fopencookie(nullptr, "w", drop);
    if (!stdout || !stderr) return 2;

    Monkey monkey(seed);
    std::string program = "kelpwar", token = std::string(KELPWAR_LAUNCH_TOKEN);
    // As the launcher starts a new player's folder: sound, the death rings and the shot splashes.
    std::string sound = "-SND", rings = "-EF1", splashes = "-EF2";
    std::vector<char*> arguments = {program.data(), token.data(), sound.data(), rings.data(), splashes.data()};
    set_level_trace(follow_levels);
    int sessions = 0;
    while (!monkey.finishing()) {
        const int status = kelpwar_main(int(arguments.size()), arguments.data());
        ++sessions;
        if (status != 0) fail(long(monkey.frame()), "the game ended with status " + std::to_string(status));
        const std::string broken = broken_files();
        if (!broken.empty()) fail(long(monkey.frame()), broken);
        // A session leaves only what the next one's intro script releases: the intro's pictures
        // and the credits' font. Everything of the menu and the levels has been given back.
        int intro_held = outro_font ? 1 : 0;
        for (int i = 0; i < MAX_INTRO_PICTURES; ++i)
            if (intro_pictures[i].image) intro_held += 1;
        if (held_pictures() != intro_held || held_sounds() != 0)
            fail(long(monkey.frame()), "after the session the game holds " + std::to_string(held_pictures()) +
                                           " pictures (the intro's " + std::to_string(intro_held) + ") and " +
                                           std::to_string(held_sounds()) + " sounds");
    }
    set_level_trace(nullptr);
    if (levels_started == 0 || level_frames == 0)
        fail(long(monkey.frame()), "no level was played: " + std::to_string(levels_started) + " levels started, " +
                                       std::to_string(level_frames) + " frames in levels");
    fs::remove_all(folder, error);
    std::fprintf(report,
                 "monkey: seed %llu, %ld frames, %d sessions, %d levels started, %ld frames in levels, every "
                 "invariant held\n",
                 static_cast<unsigned long long>(seed), long(monkey.frame()), sessions, levels_started, level_frames);
    std::fflush(report);  // the leak check at exit ends the process without flushing
    return 0;
}
