// Bitmaps and the level image set: placeholders until the image loader is built.
#include "game/script/script.h"

ImageSet image_set;

SDL_Surface* load_bitmap(const char*, int) { return nullptr; }
SDL_Surface* load_display_bitmap(const char* path, int colour_key) { return load_bitmap(path, colour_key); }
void free_bitmap(SDL_Surface* surface) {
    if (surface) SDL_FreeSurface(surface);
}
void free_animation(Animation& entry) {
    free_bitmap(entry.image);
    entry = Animation{};
}
void load_image_set(const char*) {}
void free_image_set() {}
int draw_explosion(int, int, int, int, SDL_Surface*) { return EXPLOSION_NO_PICTURE; }
void draw_seabed(SDL_Surface*) {}
