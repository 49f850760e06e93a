// The level's image set from images.scr (seabed, colours, splashes, explosions, crosshairs and the
// screen pictures), and the two pictures drawn for the rest of the game: explosions and the seabed.
#include <algorithm>
#include <cstdio>

#include "game/script/script.h"

namespace {
template <size_t N>
void start_unloaded(Animation (&table)[N]) {
    for (Animation& entry : table) entry.frames = 0;
}
}  // namespace

ImageSet::ImageSet() {
    start_unloaded(seabed);
    start_unloaded(colours);
    start_unloaded(splashes);
    start_unloaded(explosions);
    start_unloaded(crosshairs);
    for (MiscImage& entry : misc_images) entry.picture.frames = 0;
}

ImageSet image_set;

namespace {

// Where the seabed animation stands. It lives for the whole program, so a new level's seabed goes
// on from the previous level's picture and direction.
int seabed_index = 0;
int seabed_step = 1;

// Puts a freshly loaded picture into an entry, releasing what the entry held (a second load
// without a release in between would otherwise lose it).
void store_picture(Animation& entry, SDL_Surface* picture) {
    free_bitmap(entry.image);
    entry.image = picture;
}

bool is_section_end(const std::string& word) { return has_key(word, "[END]"); }

// "[*DNO]": the delay, then one picture path per record. The pictures are opaque and drawn
// whole every frame, so they are kept in the screen's format.
void read_seabed(ScriptReader& script, const char* path) {
    std::printf("script: %s : NAHRAVAM BITMAPY DNA\n", path);
    script.read_int(image_set.seabed_delay);
    std::string name;
    while (script.next_word(name) && !is_section_end(name)) {
        int n = image_set.seabed_last = saturating_add(image_set.seabed_last, 1);
        if (n >= MAX_SEABEDS) {
            std::fprintf(stderr, "script: %s : Prilis mnoho bitmap dna !!!\n", path);
            continue;
        }
        store_picture(image_set.seabed[n], load_display_bitmap(name.c_str(), 0));
        std::printf("script: %s : bitmapa : %s ... nahrana do dno[%d]\n", path, name.c_str(), n);
    }
}

// "[*BARVA]": path and frame count per record; opaque particle pictures.
void read_colours(ScriptReader& script, const char* path) {
    std::printf("script: %s : NAHRAVAM BARVY\n", path);
    std::string name;
    while (true) {
        int32_t frames = 1;
        if (script.read_pattern("%s %d", {&name, &frames}) == SCAN_EOF || is_section_end(name)) break;
        int n = image_set.colour_last = saturating_add(image_set.colour_last, 1);
        if (n >= MAX_COLOURS) {
            std::fprintf(stderr, "script: %s : Prilis mnoho barev !!!\n", path);
            continue;
        }
        Animation& entry = image_set.colours[n];
        store_picture(entry, load_display_bitmap(name.c_str(), 0));
        entry.frames = uint8_t(frames);
        std::printf("script: %s : barva : %s ... nahrana do barvy[%d]\n", path, name.c_str(), n);
    }
}

// "[*ZBLUNK]": path, frame count and frame delay per record.
void read_splashes(ScriptReader& script, const char* path) {
    std::printf("script: %s : NAHRAVAM SPLUCHNUTI\n", path);
    std::string name;
    while (true) {
        int32_t frames = 1, delay = 0;
        if (script.read_pattern("%s %d %d", {&name, &frames, &delay}) == SCAN_EOF || is_section_end(name)) break;
        int n = image_set.splash_last = saturating_add(image_set.splash_last, 1);
        if (n >= MAX_SPLASHES) {
            std::fprintf(stderr, "script: %s : Prilis mnoho zblunknuti!!!\n", path);
            continue;
        }
        Animation& entry = image_set.splashes[n];
        store_picture(entry, load_display_bitmap(name.c_str(), 1));
        entry.frames = uint8_t(frames);
        entry.delay = uint16_t(delay);
        std::printf("script: %s : zblunknuti : %s ... nahrana do zblunk[%d]\n", path, name.c_str(), n);
    }
}

// "[*VYBUCH]": a path, then "pocet_snimku <frames>" and "doba <number>". A record past the table
// is only named: its number lines are then read as further records.
void read_explosions(ScriptReader& script, const char* path) {
    std::printf("script: %s : NAHRAVAM BITMAPY VYBUCHU\n", path);
    std::string name;
    while (script.read_name(name) && !is_section_end(name)) {
        int n = image_set.explosion_last = saturating_add(image_set.explosion_last, 1);
        if (n >= MAX_EXPLOSIONS) {
            std::fprintf(stderr, "script: %s : Prilis mnoho bitmap stitu !!!\n", path);
            continue;
        }
        Animation& entry = image_set.explosions[n];
        store_picture(entry, load_display_bitmap(name.c_str(), 1));
        int32_t frames = entry.frames, duration = entry.delay;
        script.read_pattern("pocet_snimku %d\n", {&frames});
        script.read_pattern("doba %d\n", {&duration});
        entry.frames = uint8_t(frames);
        entry.delay = uint16_t(duration);
        // The line shows the frame count as the file gives it; the entry keeps its low 8 bits.
        std::printf("script: %s : bitmapa : %s / %d snimku... nahrana do vybuch[%d]\n", path, name.c_str(), frames,
                    n);
    }
}

// "zamerovac": one crosshair picture. Each takes its place in file order, also one that does not
// load (that place stays empty and draws nothing). The table holds MAX_CROSSHAIRS: a further
// picture is named, not loaded, and reported.
void read_crosshair(ScriptReader& script, const char* path) {
    std::string name;
    if (!script.read_name(name)) return;
    if (image_set.crosshair_count >= MAX_CROSSHAIRS) {
        std::fprintf(stderr, "script: %s : Prilis mnoho zamerovacu !!!\n", path);
        return;
    }
    Animation& entry = image_set.crosshairs[image_set.crosshair_count++];
    store_picture(entry, load_display_bitmap(name.c_str(), 1));
    if (!entry.image) std::fprintf(stderr, "script: %s : Nenahrana bitmapa %s !!!\n", path, name.c_str());
}

// "misc": a screen picture with the position "x,y". Each record takes its place in file order,
// also one whose picture does not load (that screen then shows no picture), so every later one
// keeps its own place. The table holds MAX_MISC_IMAGES: a further record is read, not loaded,
// and reported.
void read_misc(ScriptReader& script, const char* path) {
    std::string name;
    if (image_set.misc_count >= MAX_MISC_IMAGES) {
        int32_t x = 0, y = 0;
        if (script.read_pattern("%s %d,%d\n", {&name, &x, &y}) == SCAN_EOF) return;
        std::fprintf(stderr, "script: %s : Prilis mnoho obrazku misc !!!\n", path);
        return;
    }
    MiscImage& entry = image_set.misc_images[image_set.misc_count];
    if (script.read_pattern("%s %d,%d\n", {&name, &entry.x, &entry.y}) == SCAN_EOF) return;
    ++image_set.misc_count;
    store_picture(entry.picture, load_display_bitmap(name.c_str(), 1));
    if (!entry.picture.image) std::fprintf(stderr, "script: %s : Nenahrana bitmapa %s !!!\n", path, name.c_str());
}

struct ImageKey {
    const char* key;
    void (*read)(ScriptReader& script, const char* path);
};

// Every top-level word is tested against every key, in this order.
const ImageKey IMAGE_KEYS[] = {
    {"[*DNO]", read_seabed},
    {"[*BARVA]", read_colours},
    {"[*ZBLUNK]", read_splashes},
    {"[*VYBUCH]", read_explosions},
    {"zamerovac", read_crosshair},
    {"misc", read_misc},
};

void release(Animation& entry) { free_animation(entry); }

}  // namespace

void load_image_set(const char* path) {
    ScriptReader script(path);
    image_set.crosshair_count = 0;
    image_set.misc_count = 0;
    std::string word;
    while (script.next_word(word)) {
        for (const ImageKey& k : IMAGE_KEYS) {
            if (has_key(word, k.key)) k.read(script, path);
        }
    }
}

void free_image_set() {
    image_set.seabed_last = -1;
    image_set.colour_last = -1;
    image_set.splash_last = -1;
    image_set.explosion_last = -1;
    image_set.crosshair_count = 0;
    image_set.misc_count = 0;
    for (Animation& entry : image_set.colours) release(entry);
    for (Animation& entry : image_set.seabed) release(entry);
    for (Animation& entry : image_set.explosions) release(entry);
    for (Animation& entry : image_set.crosshairs) release(entry);
    for (Animation& entry : image_set.splashes) release(entry);
    for (MiscImage& entry : image_set.misc_images) {
        release(entry.picture);
        entry.x = entry.y = 0;
    }
    std::printf("UVOLNEN SKRIPT BITMAP Z PAMETI\n");
}

int draw_explosion(int x, int y, int index, int frame, SDL_Surface* surface) {
    // An index outside the table names an explosion that was never loaded: one frame, no picture.
    static const Animation none;
    const Animation& explosion = index >= 0 && index < MAX_EXPLOSIONS ? image_set.explosions[index] : none;
    if (frame >= explosion.frames || frame < 0) return EXPLOSION_OVER;
    if (!explosion.image) {
        std::fprintf(stderr, "Pokus o vykresleni nenahrane bitmapy vybuchu #%d !!!\n", index);
        return EXPLOSION_NO_PICTURE;
    }
    const int64_t fw = explosion.image->w / explosion.frames;
    const int64_t h = explosion.image->h;
    blit_part(explosion.image, frame * fw, 0, fw, h, surface, x - fw / 2, y - h / 2);
    return EXPLOSION_DRAWN;
}

void draw_seabed(SDL_Surface* surface) {
    // A delay of 0 steps every frame, as 1 does: no frames to wait between pictures.
    const int32_t delay = image_set.seabed_delay;
    if (delay == 0 || safe_mod(frame_count, delay) == 0) seabed_index += seabed_step;
    // Entries past the table were never kept, so the walk turns at the last entry the table holds.
    const int last = std::min(image_set.seabed_last, MAX_SEABEDS - 1);
    if (seabed_index > last) {
        seabed_index -= 2;
        seabed_step = -seabed_step;
    }
    if (seabed_index < 0) {
        seabed_index = 1;
        seabed_step = -seabed_step;
    }
    if (delay == -1) seabed_index = 0;
    // A walk carried over from a level with more pictures may still stand past this level's last
    // one: it goes on from the last picture, walking back. A single picture stays steady.
    if (seabed_index > last && last >= 0) {
        seabed_index = last;
        if (last > 0) seabed_step = -1;
    }
    if (seabed_index < 0 || seabed_index > last || seabed_index >= MAX_SEABEDS || !surface) return;
    SDL_Surface* picture = image_set.seabed[seabed_index].image;
    blit_whole(picture, 0, 0, surface);
}

void reset_seabed_animation() {
    seabed_index = 0;
    seabed_step = 1;
}

SeabedWalk seabed_walk() { return {seabed_index, seabed_step}; }

void set_seabed_walk(const SeabedWalk& walk) {
    seabed_index = walk.index;
    seabed_step = walk.step;
}
