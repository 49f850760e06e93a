// The particle pool.
#include "game/effects/effects.h"

Particle particles[MAX_PARTICLES];

void spawn_particles(int, int, int, float, int, int, int, int, int, int) {}
void init_particle(Particle&, int, int, int, float, int, int, int) {}
void update_particles(SDL_Surface*) {}
void update_particle(Particle&, SDL_Surface*) {}
void clamp_vector_length(float&, float&, int) {}
