// Weapon types (weapons.scr) and the shots in flight.
#include "game/weapons/weapons.h"

Weapon weapons[MAX_WEAPONS];
int32_t weapon_count = 0;
Projectile projectiles[MAX_PROJECTILES];

const Weapon& weapon_at(int index) {
    static const Weapon none;
    return index >= 0 && index < MAX_WEAPONS ? weapons[index] : none;
}
int shot_half_size(const Weapon& weapon) { return weapon.strela ? weapon.strela->h / 2 : 0; }
void load_weapons(const char*) {}
void free_weapons() {}
int find_free_projectile() { return 0; }
int launch_projectile(int, int, int, int, int, int, int, int, int, int) { return 0; }
void update_projectile(int) {}
void update_projectile_height(int) {}
void draw_projectile(int, SDL_Surface*) {}
int draw_splash(int, SDL_Surface*) { return 1; }
void cool_cannon() {}
int32_t launched_projectile_count() { return 0; }
