// kelpwar-text: a level's prepare picture or a weapon's panel plate with an author's own words,
// drawn like the shipped ones (dark glass plate, lit rim, rivets, the DejaVu lettering) and saved
// as an 8-bit BMP in the game's sea palette.
//
//   kelpwar-text prepare OUT.bmp TITLE [LINE1 [LINE2]]
//   kelpwar-text weapon OUT.bmp NAME [NOTE] [--accent R,G,B] [--picture STRIP.bmp]
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "tools/mediagen/mediagen.h"

using namespace mediagen;

namespace {

const char* const USAGE =
    "usage: kelpwar-text prepare OUT.bmp TITLE [LINE1 [LINE2]]\n"
    "       kelpwar-text weapon OUT.bmp NAME [NOTE] [--accent R,G,B] [--picture STRIP.bmp]\n"
    "Draws a level's prepare picture (480x240; put it in images.scr as the second misc picture,\n"
    "\"misc OUT.bmp 222,255\", so the level code lands in its field) or a weapon's panel plate\n"
    "(124x44; the weapon's \"menu\" picture in weapons.scr) in the game's style and palette.\n"
    "With --picture the first square frame of a shot strip is drawn on the plate.\n";

// The largest size (from `size` down to 8) at which text fits within width pixels; a text that
// does not fit even then is drawn at 8 and reported.
template <typename Style>
int fitting(const std::string& text, int size, int width, Style style) {
    while (size > 8 && text_width(text, style(size)) > width) --size;
    const int wide = text_width(text, style(size));
    if (wide > width)
        std::fprintf(stderr, "kelpwar-text: \"%s\" is %d pixels wide even in the smallest letters; it has room for %d\n",
                     text.c_str(), wide, width);
    return size;
}

TextStyle prepare_title(int size) { return title_style(size, rgb(255, 255, 255), rgb(120, 220, 255)); }
TextStyle prepare_body(int size) { return body_style(size); }
TextStyle plate_note(int size) { return body_style(size, rgb(170, 210, 225)); }

// The prepare picture: 480x240, the title, two lines, the CODE field (where the game writes the
// level code: screen position 222,255 when the picture is centred) and the key prompt.
Canvas prepare(const std::string& name, const std::string& line1, const std::string& line2) {
    const Colour cyan = rgb(60, 200, 255);
    Canvas c(480, 240);
    glass_plate(c, 0, 0, 480, 240, cyan, 14);
    draw_text_centred(c, 240, 52, name, prepare_title(fitting(name, 27, 440, prepare_title)));
    draw_text_centred(c, 240, 86, line1, prepare_body(fitting(line1, 16, 440, prepare_body)));
    draw_text_centred(c, 240, 108, line2, prepare_body(fitting(line2, 16, 440, prepare_body)));
    draw_text(c, 40, 158, "CODE", title_style(22, rgb(255, 240, 200), rgb(255, 190, 60)));
    fill_round_rect(c, 130, 128, 250, 44, 6, cyan);
    fill_round_rect(c, 132, 130, 246, 40, 5, rgb(2, 8, 14));
    fill_gradient(c, 134, 132, 242, 14, rgb(30, 60, 80, 0.5f), rgb(2, 8, 14, 0));
    draw_text_centred(c, 240, 214, "Press any key to dive", body_style(15, rgb(150, 210, 230)));
    return c;
}

// The first square frame of a strip, with its top-left colour transparent, as a canvas.
bool strip_frame(const std::string& path, Canvas& out) {
    SDL_Surface* s = SDL_LoadBMP(path.c_str());
    if (!s) return false;
    SDL_Surface* rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, 32, 0xff0000, 0xff00, 0xff, 0xff000000);
    SDL_Surface* plain = rgba ? SDL_ConvertSurface(s, rgba->format, SDL_SWSURFACE) : nullptr;
    bool ok = plain != nullptr;
    if (ok) {
        const int side = std::min(plain->w, plain->h);
        out = Canvas(side, side);
        SDL_LockSurface(plain);
        const auto pixel = [&](int x, int y) {
            return static_cast<Uint32*>(plain->pixels)[size_t(y) * (plain->pitch / 4) + x] & 0xffffffu;
        };
        const Uint32 key = pixel(0, 0);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const Uint32 p = pixel(x, y);
                if (p == key) continue;
                out.at(x, y) = rgb(int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255));
            }
        SDL_UnlockSurface(plain);
    }
    if (plain) SDL_FreeSurface(plain);
    if (rgba) SDL_FreeSurface(rgba);
    SDL_FreeSurface(s);
    return ok;
}

// Scales a canvas to size x size (nearest pixel: shots are small and crisp).
Canvas scaled(const Canvas& in, int size) {
    Canvas out(size, size);
    if (in.width == 0) return out;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) out.at(x, y) = in.at(x * in.width / size, y * in.height / size);
    return out;
}

// The weapon plate: 124x44, a lit disc with the shot on the left, the name and a note.
Canvas weapon(const std::string& name, const std::string& note, const Colour& accent, const Canvas* shot) {
    Canvas c(124, 44);
    glass_plate(c, 0, 0, 124, 44, accent, 8);
    fill_circle(c, 22, 22, 15, scale(accent, 0.22f));
    if (shot) {
        const int side = std::min(28, std::max(8, shot->width * 2));
        c.draw(scaled(*shot, side), 22 - side / 2, 22 - side / 2);
    }
    // The words stand between the disc and the right-hand rivets.
    constexpr int ROOM = 72;
    auto name_style = [&](int size) { return title_style(size, rgb(255, 255, 255), accent); };
    draw_text(c, 38, note.empty() ? 27 : 21, name, name_style(fitting(name, 12, ROOM, name_style)));
    if (!note.empty()) draw_text(c, 38, 35, note, plate_note(fitting(note, 9, ROOM, plate_note)));
    return c;
}

// "R,G,B", each a whole number 0..255, nothing after the last.
bool parse_colour(const std::string& text, Colour& colour) {
    int parts[3];
    const char* at = text.c_str();
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        const long value = std::strtol(at, &end, 10);
        if (end == at || value < 0 || value > 255) return false;
        parts[i] = int(value);
        at = end;
        if (i < 2 && *at++ != ',') return false;
    }
    if (*at != '\0') return false;
    colour = rgb(parts[0], parts[1], parts[2]);
    return true;
}

}  // namespace

int main(int count, char** arguments) {
    std::vector<std::string> words, options;
    Colour accent = rgb(255, 210, 80);
    std::string picture;
    for (int i = 1; i < count; ++i) {
        std::string a = arguments[i];
        if ((a == "--accent" || a == "--picture") && i + 1 < count) {
            std::string value = arguments[++i];
            if (a == "--picture") {
                picture = value;
            } else if (!parse_colour(value, accent)) {
                std::fprintf(stderr, "kelpwar-text: --accent wants R,G,B from 0 to 255, not %s\n", value.c_str());
                return 2;
            }
        } else if (a == "--help" || a == "-h") {
            std::fputs(USAGE, stdout);
            return 0;
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            std::fprintf(stderr, "kelpwar-text: unknown option %s\n%s", a.c_str(), USAGE);
            return 2;
        } else {
            words.push_back(a);
        }
    }
    const bool is_prepare = words.size() >= 3 && words.size() <= 5 && words[0] == "prepare";
    const bool is_weapon = words.size() >= 3 && words.size() <= 4 && words[0] == "weapon";
    if (!is_prepare && !is_weapon) {
        std::fputs(USAGE, stderr);
        return 2;
    }
    Canvas c;
    try {
        if (!text_init()) {
            std::fprintf(stderr, "kelpwar-text: FreeType could not start\n");
            return 1;
        }
        if (is_prepare) {
            c = prepare(words[2], words.size() > 3 ? words[3] : "", words.size() > 4 ? words[4] : "");
        } else {
            Canvas shot;
            if (!picture.empty() && !strip_frame(picture, shot)) {
                std::fprintf(stderr, "kelpwar-text: cannot load the picture %s: %s\n", picture.c_str(), SDL_GetError());
                text_done();
                return 1;
            }
            c = weapon(words[2], words.size() > 3 ? words[3] : "", accent, picture.empty() ? nullptr : &shot);
        }
        make_parent(words[1]);
        save_picture(words[1], c, true);
        text_done();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kelpwar-text: %s\n", e.what());
        text_done();
        return 1;
    }
    std::printf("%s: %dx%d, 8-bit, the sea palette\n", words[1].c_str(), c.width, c.height);
    return 0;
}
