// Intro and outro: placeholders until the slide show is built.
#include "game/intro/intro.h"

void load_in_script(const char*) {}
void play_intro(SDL_Surface*) {}
void play_outro(SDL_Surface*) {}
