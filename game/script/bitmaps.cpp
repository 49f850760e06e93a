// Loading BMP pictures, their transparent colour, and the one conversion to the screen's format
// that keeps blits during play from converting pixels every frame.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "game/script/script.h"

namespace {

constexpr Uint32 KEY_FLAGS = SDL_SRCCOLORKEY | SDL_RLEACCEL;

// Holds a surface locked for direct pixel access for as long as it lives.
class PixelLock {
public:
    explicit PixelLock(SDL_Surface* surface) : surface_(surface) {
        locked_ = SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) == 0;
    }
    ~PixelLock() {
        if (locked_) SDL_UnlockSurface(surface_);
    }
    PixelLock(const PixelLock&) = delete;
    PixelLock& operator=(const PixelLock&) = delete;

private:
    SDL_Surface* surface_;
    bool locked_ = false;
};

bool has_pixels(const SDL_Surface* surface) {
    return surface && surface->pixels && surface->w > 0 && surface->h > 0 && surface->format &&
           surface->format->BytesPerPixel >= 1 && surface->format->BytesPerPixel <= 4;
}

// The raw value of one pixel, whatever the depth (the surface must be locked).
Uint32 get_pixel(const SDL_Surface* surface, int x, int y) {
    int bytes = surface->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + size_t(y) * surface->pitch + size_t(x) * bytes;
    switch (bytes) {
        case 1: return p[0];
        case 2: {
            Uint16 v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        case 3:
            if (SDL_BYTEORDER == SDL_BIG_ENDIAN) return Uint32(p[0]) << 16 | Uint32(p[1]) << 8 | p[2];
            return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16;
        default: {
            Uint32 v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
    }
}

void put_pixel(SDL_Surface* surface, int x, int y, Uint32 value) {
    int bytes = surface->format->BytesPerPixel;
    Uint8* p = static_cast<Uint8*>(surface->pixels) + size_t(y) * surface->pitch + size_t(x) * bytes;
    switch (bytes) {
        case 1: p[0] = Uint8(value); break;
        case 2: {
            Uint16 v = Uint16(value);
            std::memcpy(p, &v, sizeof v);
            break;
        }
        case 3:
            if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
                p[0] = Uint8(value >> 16), p[1] = Uint8(value >> 8), p[2] = Uint8(value);
            } else {
                p[0] = Uint8(value), p[1] = Uint8(value >> 8), p[2] = Uint8(value >> 16);
            }
            break;
        default: std::memcpy(p, &value, sizeof value); break;
    }
}

// The bits of a pixel that a colour-keyed blit compares: the colour channels, or the whole
// index of a palettized surface.
Uint32 compared_bits(const SDL_PixelFormat* format) {
    Uint32 mask = format->Rmask | format->Gmask | format->Bmask;
    if (mask) return mask;
    int bits = format->BitsPerPixel;
    return bits >= 32 ? 0xffffffffu : (Uint32(1) << bits) - 1;
}

// Spreads the bits of n over the set bits of mask, lowest first: the n-th value that mask allows.
Uint32 nth_masked_value(Uint32 n, Uint32 mask) {
    Uint32 value = 0;
    for (Uint32 bit = 1; bit && mask; bit <<= 1) {
        if (!(mask & bit)) continue;
        if (n & 1) value |= bit;
        n >>= 1;
        mask &= ~bit;
    }
    return value;
}

// The transparent colour of a freshly loaded picture: its top-left pixel. For the game's 8-bit
// pictures that is the first byte of the pixel data, a palette index; for other depths it is the
// top-left pixel's whole value, so "the colour in the corner is see-through" holds for every depth.
Uint32 top_left_key(SDL_Surface* surface) {
    if (!has_pixels(surface)) return 0;
    PixelLock lock(surface);
    return get_pixel(surface, 0, 0);
}

SDL_Surface* load_raw_bitmap(const char* path) {
    const char* data = nullptr;
    size_t size = 0;
    SDL_RWops* file = hooked_file(path, &data, &size) ? SDL_RWFromConstMem(data, int(std::min<size_t>(size, INT32_MAX)))
                                                      : SDL_RWFromFile(path, "rb");
    SDL_Surface* surface = file ? SDL_LoadBMP_RW(file, 1) : nullptr;
    if (!surface) {
        std::fprintf(stderr, "Nemohu nahrat soubor : %s. Chyba: %s\n", path, SDL_GetError());
    }
    return surface;
}

// Gives the converted picture's transparent pixels exactly the pixels of the key in the raw
// picture. The screen's 16 bits can merge two palette colours into one value; then the key
// pixels are moved to a value no visible pixel has, so a near-key colour stays visible.
Uint32 mark_transparent_pixels(SDL_Surface* raw, Uint32 raw_key, SDL_Surface* converted) {
    PixelLock raw_lock(raw);
    PixelLock converted_lock(converted);
    const Uint32 mask = compared_bits(converted->format);
    const Uint32 key = get_pixel(converted, 0, 0) & mask;
    std::vector<Uint32> visible;
    bool clash = false;
    for (int y = 0; y < raw->h; ++y) {
        for (int x = 0; x < raw->w; ++x) {
            if (get_pixel(raw, x, y) == raw_key) continue;
            Uint32 v = get_pixel(converted, x, y) & mask;
            visible.push_back(v);
            if (v == key) clash = true;
        }
    }
    if (!clash) return key;
    std::sort(visible.begin(), visible.end());
    visible.erase(std::unique(visible.begin(), visible.end()), visible.end());
    // Among visible.size() + 1 allowed values one is free (unless the mask allows fewer values
    // than the picture has colours: then the merged colour stays transparent, as it would be).
    Uint32 chosen = key;
    for (Uint32 n = 0; n <= visible.size(); ++n) {
        Uint32 candidate = nth_masked_value(n, mask);
        if (n > 0 && candidate == 0) break;  // the mask's values are used up
        if (!std::binary_search(visible.begin(), visible.end(), candidate)) {
            chosen = candidate;
            break;
        }
    }
    if (chosen == key) return key;
    for (int y = 0; y < raw->h; ++y) {
        for (int x = 0; x < raw->w; ++x) {
            if (get_pixel(raw, x, y) == raw_key) put_pixel(converted, x, y, chosen);
        }
    }
    return chosen;
}

// Opaque pictures (the seabed, the colours) may live in video memory; see-through ones are kept
// in system memory, where their run-length encoding makes the keyed blits cheap.
SDL_Surface* convert_to_screen(SDL_Surface* raw, int colour_key) {
    if (!raw) return nullptr;
    const bool keyed = colour_key == 1;
    const Uint32 raw_key = top_left_key(raw);
    const Uint32 flags = keyed ? SDL_SWSURFACE : SDL_HWSURFACE;
    SDL_Surface* converted = screen ? SDL_ConvertSurface(raw, screen->format, flags) : nullptr;
    if (!converted) {
        // No screen yet (or no memory): the picture as loaded still draws correctly, only slower.
        if (keyed) SDL_SetColorKey(raw, KEY_FLAGS, raw_key);
        return raw;
    }
    if (keyed) {
        Uint32 key = has_pixels(raw) && has_pixels(converted) && raw->w == converted->w && raw->h == converted->h
                         ? mark_transparent_pixels(raw, raw_key, converted)
                         : 0;
        SDL_SetColorKey(converted, KEY_FLAGS, key);
    }
    SDL_FreeSurface(raw);
    return converted;
}

}  // namespace

SDL_Surface* load_bitmap(const char* path, int colour_key) {
    SDL_Surface* surface = load_raw_bitmap(path);
    if (surface && colour_key == 1) SDL_SetColorKey(surface, KEY_FLAGS, top_left_key(surface));
    return surface;
}

SDL_Surface* load_display_bitmap(const char* path, int colour_key) {
    return convert_to_screen(load_raw_bitmap(path), colour_key);
}

void free_bitmap(SDL_Surface* surface) {
    if (surface) SDL_FreeSurface(surface);
}

void free_animation(Animation& entry) {
    free_bitmap(entry.image);
    entry = Animation{};
}

void blit_part(SDL_Surface* picture, int64_t sx, int64_t sy, int64_t w, int64_t h, SDL_Surface* surface, int64_t dx,
               int64_t dy) {
    if (!picture || !surface || w <= 0 || h <= 0) return;
    int64_t x0 = sx, y0 = sy, x1 = sx + w, y1 = sy + h;
    int64_t tx = dx, ty = dy;
    // Clip against the picture; cutting the left or top edge moves the target with it.
    if (x0 < 0) { tx -= x0; x0 = 0; }
    if (y0 < 0) { ty -= y0; y0 = 0; }
    if (x1 > picture->w) x1 = picture->w;
    if (y1 > picture->h) y1 = picture->h;
    if (x1 <= x0 || y1 <= y0) return;
    // Then against the target surface.
    const SDL_Rect& clip = surface->clip_rect;
    int64_t cx0 = clip.x, cy0 = clip.y, cx1 = cx0 + clip.w, cy1 = cy0 + clip.h;
    if (tx < cx0) { x0 += cx0 - tx; tx = cx0; }
    if (ty < cy0) { y0 += cy0 - ty; ty = cy0; }
    if (tx + (x1 - x0) > cx1) x1 = x0 + (cx1 - tx);
    if (ty + (y1 - y0) > cy1) y1 = y0 + (cy1 - ty);
    if (x1 <= x0 || y1 <= y0) return;
    SDL_Rect source = {static_cast<Sint16>(x0), static_cast<Sint16>(y0), static_cast<Uint16>(x1 - x0),
                       static_cast<Uint16>(y1 - y0)};
    SDL_Rect target = {static_cast<Sint16>(tx), static_cast<Sint16>(ty), static_cast<Uint16>(x1 - x0),
                       static_cast<Uint16>(y1 - y0)};
    // The rectangles are clipped exactly as SDL's own blit would clip them, so the lower-level blit
    // can skip that work (thousands of particles a frame); locked surfaces are refused as SDL does.
    // Rectangles beyond SDL's 16-bit range (a very long strip) go through SDL's own clipping.
    if (x1 > INT16_MAX || y1 > INT16_MAX || tx > INT16_MAX || ty > INT16_MAX) {
        SDL_BlitSurface(picture, &source, surface, &target);
        return;
    }
    if (picture->locked || surface->locked) return;
    SDL_LowerBlit(picture, &source, surface, &target);
}

void blit_whole(SDL_Surface* picture, int64_t x, int64_t y, SDL_Surface* surface) {
    if (picture) blit_part(picture, 0, 0, picture->w, picture->h, surface, x, y);
}
