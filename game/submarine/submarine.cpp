// The player's vessel.
#include "game/submarine/submarine.h"

Submarine vessel;
float turn_speed = 0.0f;

int load_submarines(const char*, Submarine*) { return -1; }
void init_submarine(Submarine&, int, int, int, int, int, int, int, int, int, int) {}
void free_submarine(Submarine& record) { record = Submarine{}; }
void update_submarine(Submarine&, int, int, int, int, int) {}
void set_shot_arc(Submarine& sub) {
    sub.shot_arc_b = -sub.aim_distance;
    sub.shot_arc_c = 0;
}
void draw_submarine(Submarine&, SDL_Surface*) {}
void draw_range_ring(Submarine&, SDL_Surface*) {}
void play_collision_sound(Submarine&) {}
int submarine_half_height(const Submarine& sub) { return sub.image ? sub.image->h / 2 : 0; }
