// The slide-show intro before the first menu and the rising credits at the end.
#pragma once

#include <SDL.h>

void load_in_script(const char* path);
void play_intro(SDL_Surface* surface);
void play_outro(SDL_Surface* surface);
