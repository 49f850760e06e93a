// Headless replays: a small level made by the test (tiny pictures and its seven scripts) played
// frame by frame from recorded input with the dummy drivers, checked by its outcome and a
// summary of state. Any change to the order of a frame or to its arithmetic shows here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "game/autoplay/autoplay.h"
#include "game/core/core.h"
#include "game/level/level.h"
#include "game/monsters/monsters.h"
#include "game/script/script.h"
#include "game/submarine/submarine.h"
#include "support/play_state.h"

namespace {

using test::operator<<;  // failures name the case

// A picture of one palette index whose top-left pixel (the transparent colour) is index 0.
void keyed_bmp(const std::string& path, int width, int height, uint8_t index) {
    std::vector<uint8_t> pixels(size_t(width) * height, index);
    pixels[0] = 0;
    test::write_bmp8(path, width, height, pixels, {});
}

void write_level() {
    test::write_solid_bmp8("sea.bmp", 640, 480, 20);
    keyed_bmp("dot.bmp", 4, 2, 200);
    keyed_bmp("splash.bmp", 8, 4, 180);
    keyed_bmp("boom.bmp", 24, 8, 160);
    keyed_bmp("rise.bmp", 16, 8, 140);
    keyed_bmp("in.bmp", 5, 5, 250);
    keyed_bmp("out.bmp", 5, 5, 240);
    keyed_bmp("sub.bmp", 128, 16, 120);
    keyed_bmp("shot.bmp", 4, 4, 230);
    keyed_bmp("shadow.bmp", 4, 4, 10);
    keyed_bmp("monster.bmp", 16, 16, 90);
    test::write_file("SCRIPT/L/images.scr",
                     "[*DNO] -1\nsea.bmp\n[END]\n"
                     "[*BARVA]\ndot.bmp 2\n[END]\n"
                     "[*ZBLUNK]\nsplash.bmp 2 2\n[END]\n"
                     "[*VYBUCH]\nboom.bmp\npocet_snimku 3\ndoba 1\nrise.bmp\npocet_snimku 2\ndoba 1\n[END]\n"
                     "zamerovac in.bmp\nzamerovac out.bmp\n");
    test::write_file("SCRIPT/L/weapons.scr",
                     "*\nstrela shot.bmp\nstin shadow.bmp\nmenu NULL\nexploze NULL\nposkozeni 1\n"
                     "rychlost_vystreleni 6\nmaximalni_rychlost 6\ndostrel 400\nprodleva 8\nzahrivani 20\n"
                     "typ 0\nzblunk 0\npocet_castic_vlny 6\ndosah_vlny 12\ntolerance 10\n"
                     "fire_sound NULL\nhit_sound NULL\nwater_sound NULL\n"
                     "*\ntyp 1\nklesani 2\n"
                     "*\nstrela shot.bmp\ndostrel 300\nprodleva 4\nzahrivani 5\nrychlost_vystreleni 10\n"
                     "maximalni_rychlost 10\npocet_strel_na_vystrel 2\nrozptyl 3\ntyp 0\nposkozeni 1\ntolerance 10\n");
    test::write_file("SCRIPT/L/delo.scr",
                     "[*PONORKA]\nimage sub.bmp\nradius 150\nstred_x 320\nstred_y 240\nrychlost_otaceni 3\n"
                     "pocet_snimku 8\nuhel 0\nvybuch 0\nzivoty 10\nalpha 0\nstit 0\n[END]\n");
    // One type that surfaces at the track's centre every 30 frames and stays there.
    test::write_file("SCRIPT/L/potvory.scr",
                     "[*A]\nbitmap monster.bmp\ndolez 1\npocet_snimku 1\npocet 2\nrychlost 0\n"
                     "dolni_interval 30\nhorni_interval 31\nzivoty 1\nzbran -1\nalfa 0\nvystrel_prodleva 0\n"
                     "hloubka_max 1\nhloubka_min 0\nvynorovani 1\nsila 0\nskore 50\n[END]\n");
    test::write_file("SCRIPT/L/panel.scr", "");
    test::write_file("SCRIPT/L/plane.scr", "enemy_plane 0\n");
    test::write_file("SCRIPT/L/bonusy.scr", "");
}

// The recording, by level frame: level frames 0 and 1 both read recorded frame 1 (the first
// frame is never held back, so it does not move the recording on); recorded frame 0 is used up
// by the loading pause.
struct Recording {
    std::vector<InputFrame> frames;
    explicit Recording(int length) : frames(length + 1) {
        frames[1].events.push_back(key_down_event(SDLK_SPACE));  // ends the prepare screen
    }
    InputFrame& at(int level_frame) { return frames[level_frame]; }
    void hold(SDLKey key, int from, int to) {
        for (int f = from; f <= to; ++f) at(f).held.push_back(key);
    }
    void event(int f, SDL_Event e) { at(f).events.push_back(e); }
    // The pointer moves to (x, y) at frame f and stays there.
    void point(int f, int x, int y) {
        event(f, motion_event(x, y));
        for (size_t i = f; i < frames.size(); ++i) {
            frames[i].mouse_x = x;
            frames[i].mouse_y = y;
        }
    }
};

struct ReplayCase {
    const char* name;
    int quota;
    std::function<void(Recording&)> record;
    int length;
    const char* summary;
};

class Replay : public testing::TestWithParam<ReplayCase> {
protected:
    void SetUp() override {
        test::reset_play_state();
        reset_frame_pacing();
        reset_seabed_animation();
        clear_live_monsters();
        monster_fire_ready = 0;
    }
    void TearDown() override {
        {
            test::CapturedOutput quiet;
            free_level();
        }
        test::reset_play_state();
    }
    test::DummyScreen display;
    test::TempFolder folder;
    test::MenuFont font;
};

std::string summary(int outcome, int launched) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "outcome %d frames %d score %d heat %d launched %d angle %.3f speed %.4f weapon %d lives %d "
                  "killed %d",
                  outcome, frame_count, score, heat, launched, static_cast<double>(vessel.angle),
                  static_cast<double>(turn_speed), vessel.current_weapon, vessel.lives, monsters[0].killed);
    return text;
}

TEST_P(Replay, PlaysBackToTheSameState) {
    const ReplayCase& c = GetParam();
    write_level();
    std::string scripts = test::read_file("SCRIPT/L/potvory.scr");
    scripts.replace(scripts.find("pocet 2"), 7, "pocet " + std::to_string(c.quota));
    test::write_file("SCRIPT/L/potvory.scr", scripts);
    copy_bounded(level_table[0].directory, std::string("L"));
    copy_bounded(level_table[0].code, std::string("KELP"));
    level_count = 1;
    current_level = 0;
    settings.max_heat = 100;
    settings.cooling = 1;
    settings.effect1 = 1;
    settings.effect2 = 1;

    Recording recording(c.length);
    c.record(recording);
    ScriptedPlatform input(recording.frames);
    const int before = launched_projectile_count();
    int outcome = 0;
    {
        test::CapturedOutput quiet;
        load_level();
        outcome = play_level();
    }
    EXPECT_EQ(summary(outcome, launched_projectile_count() - before), c.summary);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Replay,
    testing::Values(
        // Speeds up, aims at the centre where the monsters surface, fires the shell gun, steps
        // past the bomb to the twin gun, fires again; both monsters fall and the level is won.
        ReplayCase{"ClearsTheLevel", 2,
                   [](Recording& r) {
                       r.hold(SDLK_RIGHT, 1, 29);
                       r.point(32, 320, 240);
                       r.event(34, button_down_event(1, 320, 240));
                       r.event(35, button_up_event(1, 320, 240));
                       r.hold(SDLK_TAB, 40, 45);
                       r.event(50, button_down_event(1, 320, 240));
                       r.event(51, button_up_event(1, 320, 240));
                       r.event(51, motion_event(320, 240));
                   },
                   300,
                   "outcome 2 frames 63 score 100 heat 1 launched 3 angle 154.329 speed 1.5402 weapon 2 lives 10 "
                   "killed 2"},
        // Holds the button down past the heat ceiling (shells leave again as the cannon cools),
        // slows down with the left arrow, then leaves with Escape while monsters are still to come.
        ReplayCase{"LeavesWithEscape", 9,
                   [](Recording& r) {
                       r.hold(SDLK_RIGHT, 1, 60);
                       r.hold(SDLK_LEFT, 100, 110);
                       r.point(20, 330, 250);
                       r.event(21, button_down_event(1, 330, 250));
                       r.event(130, button_up_event(1, 330, 250));
                       r.hold(SDLK_TAB, 140, 200);
                       r.hold(SDLK_ESCAPE, 220, 220);
                   },
                   260,
                   "outcome 1 frames 221 score 100 heat 0 launched 10 angle 274.203 speed 0.0000 weapon 2 lives 10 "
                   "killed 2"}),
    [](const testing::TestParamInfo<ReplayCase>& info) { return std::string(info.param.name); });

}  // namespace
