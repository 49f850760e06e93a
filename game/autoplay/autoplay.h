// Input the game plays from without a person: recorded input fed frame by frame on a virtual clock
// (the scripted platform), the automatic players that decide each frame's input as they look at
// the game (the perfect one and the human-like one), and the state of a frame as a few hashes.
// kelpwar-check --play, the benchmarks and the tests play with them.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <random>
#include <utility>
#include <vector>

#include "game/core/core.h"

struct LiveMonster;
struct Weapon;

// One frame of recorded input: the events that arrive during it, the keys held, the mouse.
struct InputFrame {
    InputFrame() = default;
    InputFrame(std::vector<SDL_Event> frame_events, std::vector<SDLKey> held_keys = {}, int x = 0, int y = 0,
               PadState pads = {})
        : events(std::move(frame_events)), held(std::move(held_keys)), mouse_x(x), mouse_y(y), pad(pads) {}

    std::vector<SDL_Event> events;
    std::vector<SDLKey> held;
    int mouse_x = 0, mouse_y = 0;
    PadState pad;  // what the pads hold during the frame (connected 0: no pad)
};

SDL_Event key_down_event(SDLKey key, uint16_t unicode = 0);
SDL_Event key_up_event(SDLKey key);
SDL_Event button_down_event(int button, int x, int y);
SDL_Event button_up_event(int button, int x, int y);
SDL_Event motion_event(int x, int y);
// Pad events, of the first pad.
SDL_Event pad_button_down_event(PadButton button);
SDL_Event pad_button_up_event(PadButton button);
SDL_Event pad_axis_event(PadAxis axis, int16_t value);
// A frame's pad state with one pad connected, these buttons down and these axes set.
PadState pad_holding(std::initializer_list<PadButton> buttons, std::initializer_list<std::pair<PadAxis, int16_t>> axes = {});

// Installs itself as the platform for its lifetime. poll_event hands out the current frame's
// events and then reports none; every delay ends the frame and advances the virtual clock.
// wait_event (the modal screens) hands out the current frame's events, moving on to later frames
// as they run dry. When the recording is used up, Escape is held (on every other frame, so a
// level that began with Escape held sees it let go once) and every wait gets an Escape press, so
// no loop can wait for ever; ran_out() tells a test that this happened.
class ScriptedPlatform : public Platform {
public:
    explicit ScriptedPlatform(std::vector<InputFrame> frames = {});
    ~ScriptedPlatform() override;

    void add(InputFrame frame) { frames_.push_back(std::move(frame)); }
    size_t frame() const { return frame_; }
    bool ran_out() const { return ran_out_; }
    uint32_t now() const { return now_; }
    // Everything recorded so far: a recording built while playing can be played back as it is.
    const std::vector<InputFrame>& recording() const { return frames_; }
    // True while the current frame still has events to hand out.
    bool events_left() const { return frame_ < frames_.size() && event_ < frames_[frame_].events.size(); }

    uint32_t ticks() override { return now_; }
    void delay(uint32_t milliseconds) override;
    bool poll_event(SDL_Event& event) override;
    bool wait_event(SDL_Event& event) override;
    const uint8_t* key_state() override;
    uint8_t mouse_state(int* x, int* y) override;
    // The current frame's pads; none once the recording is used up.
    const PadState& pad_state() override;
    int open_pads() override { return pad_state().connected; }
    // Where the game last put the system pointer, and in which frame (SIZE_MAX: never).
    void warp_mouse(int x, int y) override;
    int warped_x() const { return warped_x_; }
    int warped_y() const { return warped_y_; }
    size_t warped_frame() const { return warped_frame_; }

private:
    void next_frame();

    std::vector<InputFrame> frames_;
    size_t frame_ = 0;
    size_t event_ = 0;
    uint32_t now_ = 1000;
    bool ran_out_ = false;
    size_t frames_past_end_ = 0;  // frames ended after the recording was used up
    uint8_t keys_[SDLK_LAST] = {};
    PadState no_pad_;
    int warped_x_ = 0, warped_y_ = 0;
    size_t warped_frame_ = SIZE_MAX;
};

// ---- The automatic players ----
// They sit on the scripted platform: at the end of every frame a player looks at the game and
// records the input of the next one, so what it played can be played back as it is.

// What a player did during one level.
struct PlayTally {
    int clicks = 0;           // left-button presses recorded
    int shells = 0;           // shells the vessel launched
    int plane_calls = 0;      // right-button presses recorded
    int weapon_switches = 0;  // frames with Tab held
    int steered = 0;          // frames with an arrow key held
};

// What every player on the scripted platform shares: the pointer stays where it was last put,
// and each still screen that waits for a key gets a Space press, recorded like any other input.
class PointerPlayer : public ScriptedPlatform {
public:
    static constexpr double SLANT = 0.623;                // vertical screen distances are this much shorter
    static constexpr double DEG = 0.0174;                 // the game's degrees-to-radians factor
    static constexpr int STEER_HORIZON = 36;              // frames the steering looks ahead
    static constexpr int BIG_MONSTER_HEALTH = 60;         // worth the mortar, and worth a plane call
    static constexpr int PLANE_CALL_GAP = 400;            // frames between two plane calls
    static constexpr double PLANE_SAFE_DISTANCE = 170.0;  // the bomb line should pass well away from the vessel

    // The distance on the sea plane of a screen offset (dx, dy).
    static double sea_distance(double dx, double dy);

    PointerPlayer();
    bool wait_event(SDL_Event& event) override;

protected:
    // A frame with no key and no button: the pointer where it is.
    InputFrame quiet_frame() const;

    int mx_ = SCREEN_WIDTH / 2, my_ = SCREEN_HEIGHT / 2;
};

// A simple, steady player: it steers away from what could hit the vessel, aims where the nearest
// monster it can reach will be when the shell comes down, clicks when the gun is reloaded and cool
// enough, changes guns with Tab for big or far monsters, and calls its plane on big far ones.
class AutoPlayer : public PointerPlayer {
public:
    // After frame_limit frames of a level the player gives up and holds Escape.
    explicit AutoPlayer(int frame_limit) : limit_(frame_limit) {}

    // Call before each load_level: the loading pause and the prepare screen get no play input.
    void begin_level();
    const PlayTally& tally() const { return tally_; }

    // The end of a frame: count its shots, then decide the next frame's input.
    void delay(uint32_t milliseconds) override;

private:
    struct Target {
        const LiveMonster* monster = nullptr;
        double x = 0, y = 0;  // where the shell should come down
        double distance = 0;  // sea-plane distance from the vessel to that point
    };

    void count_shells();
    Target lead(const LiveMonster& m, const Weapon& w) const;
    int damage_in_flight(const LiveMonster& m) const;
    Target choose_target(const Weapon& w, int range) const;
    int longest_range() const;
    int wanted_weapon(const Target& t) const;
    double clearance(int steer) const;
    int choose_steering() const;
    InputFrame decide();

    int limit_;
    bool fresh_ = true;
    PlayTally tally_;
    int last_call_ = -PLANE_CALL_GAP;
    int last_event_ = SDL_NOEVENT;
    int pressed_button_ = 0;  // the mouse button pressed in the last frame, let go in this one
};

// An automatic player with a person's limits, beside the perfect one (AutoPlayer), to measure how
// hard the levels are for people:
// - it sees the game late: it decides from a copy of what the screen showed LAG_FRAMES ago;
// - its hand is not exact: the pointer lands around the point it means, a few pixels off;
// - it clicks at most four times a second (one click in CLICK_GAP frames at 40 frames a second);
// - it never leads a shot: it aims where it saw the monster, not where the monster will be;
// - its chance comes from its own generator, seeded per try; it never draws from the game's;
// - with a pad in its hands (Hand::pad) it aims with the right stick, which moves the crosshair
//   only as fast as the game lets a stick move it, steers with the left stick and presses A, X
//   and Y where the mouse player clicks and holds Tab; its eyes, delay and aim error are the same.
// Like the perfect player it records the input it gives, so every game it plays is a replay.
class HumanPlayer : public PointerPlayer {
public:
    static constexpr int LAG_FRAMES = 10;           // what it sees is this old (a quarter of a second)
    static constexpr int CLICK_GAP = 10;            // frames from one click to the next: four a second
    static constexpr double AIM_SPREAD = 4.0;       // pixels: how far, as a rule, the pointer lands from the point meant
    static constexpr double AIM_SPREAD_CAP = 10.0;  // and never farther than this
    static constexpr double CLEARANCE = 28.0;       // sea-plane pixels it tries to keep between the vessel and danger

    // What it holds: the mouse and the keys, or a pad alone.
    enum class Hand {
        mouse,
        pad,
    };

    // What it saw of the game at the end of one frame.
    struct Sight {
        struct Monster {
            double x, y, vx, vy;
            int kind, health, depth, half;  // half: half its picture's height
        };
        struct Shot {
            double x, y, vx, vy;  // a falling or running shot of a monster or a plane
            int reach;            // how close to the vessel's edge it hurts
        };
        struct Shell {
            double land_x, land_y;  // where one of the player's shells comes down
            int damage, reach;
        };
        int32_t frame = 0;
        double vessel_x = 0, vessel_y = 0, vessel_angle = 0, turn = 0;
        int vessel_half = 0;
        int weapon = 0;  // the gun shown on the panel
        int32_t last_switch = 0;
        bool ready = true;  // the panel's fire-ready lamp
        int32_t heat = 0;
        int range_bonus = 0, steer_bonus = 0, shells_bonus = 0;
        int32_t plane_calls = 0;
        bool own_plane_flying = false;
        std::vector<Monster> monsters;
        std::vector<Shot> shots;
        std::vector<Shell> shells;
    };
    // The game as it is now, as the player will see it LAG_FRAMES later.
    static Sight look();

    // A push of the right stick and where it takes the crosshair in one frame.
    struct StickPush {
        int16_t x = 0, y = 0;
        int32_t to_x = 0, to_y = 0;
    };
    // The push along the line from the crosshair to (x, y) that brings it nearest to the point in
    // one frame, as a thumb that knows its stick would find it; no push when none comes nearer.
    static StickPush stick_towards(int32_t from_x, int32_t from_y, int x, int y);

    // seed: this try's own random numbers. After frame_limit frames of a level it gives up.
    HumanPlayer(uint32_t seed, int frame_limit, Hand hand = Hand::mouse);

    // Call before each load_level: the loading pause and the prepare screen get no play input.
    void begin_level();
    const PlayTally& tally() const { return tally_; }

    // The end of a frame: what the screen shows is seen, and the input of the next frame decided
    // from what was seen LAG_FRAMES ago.
    void delay(uint32_t milliseconds) override;

private:
    double range_of(const Sight& s, int w) const;
    int longest_range(const Sight& s) const;
    const Sight::Monster* choose_target(const Sight& s, double range) const;
    int wanted_weapon(const Sight& s, const Sight::Monster& m) const;
    double clearance(const Sight& s, int steer) const;
    int choose_steering(const Sight& s) const;
    void draw_aim_error();
    void point(InputFrame& f, SDL_Event& event, int x, int y);
    void push_stick(InputFrame& f, int x, int y);
    void press(InputFrame& f, PadButton button);
    InputFrame decide(const Sight& s);

    Hand hand_;
    int limit_;
    std::mt19937 random_;
    int pad_pressed_ = -1;   // the pad button pressed in the last frame decided, let go in this one
    int mouse_pressed_ = 0;  // the mouse button pressed in the last frame decided, let go in this one
    bool fresh_ = true;
    std::deque<Sight> seen_;
    PlayTally tally_;
    double ex_ = 0, ey_ = 0;
    bool aiming_ = false, pressed_ = false;
    int last_steer_ = 0;
    int32_t last_click_ = -CLICK_GAP;
    int32_t last_call_ = -PLANE_CALL_GAP;
};

// ---- The state of a frame ----
// The state of a frame of play as a few hashes, one per part of the game: the vessel, the
// monsters, the shots, the planes, the bonuses, the particles, the run's numbers, the random
// generator and the pixels of the screen. Two runs that agree on every part of every frame have
// played the same game; the first part that differs tells what moved. The golden replays, the
// theatre's seek checks and the seek benchmark compare runs by them.

// The parts of a frame's state, in the order a difference is looked for.
enum StatePart {
    STATE_VESSEL,
    STATE_MONSTERS,
    STATE_SHOTS,
    STATE_PLANES,
    STATE_BONUSES,
    STATE_PARTICLES,
    STATE_RUN,
    STATE_RANDOM,
    STATE_SCREEN,
    STATE_PART_COUNT
};
// The part's name ("vessel", "monsters", ...), "?" for a number that is no part.
const char* state_part_name(int part);

using FrameStateParts = std::array<uint64_t, STATE_PART_COUNT>;
// The hash of each part of the state of the frame now.
FrameStateParts frame_state_parts();
// One number for the whole frame.
uint64_t frame_state_hash();
