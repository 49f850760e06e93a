// Loading BMP pictures, their transparent colour, the one conversion to the screen's format that
// keeps blits during play from converting pixels every frame, and the game's own copy for the
// pictures of play.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "game/script/script.h"

namespace {

// Loaded and not yet freed; see held_pictures.
int pictures_held = 0;

constexpr Uint32 KEY_FLAGS = SDL_SRCCOLORKEY | SDL_RLEACCEL;
// The game draws pictures up to this many rows itself (every picture of play: particles, shots,
// splashes, explosions, monsters, planes, the panel's instruments), and see-through pictures of any
// height (the panel's plate: its tabs and sockets leave most of its rectangle to the sea). Higher
// opaque ones, the seabed and the full-screen pictures of the menus, are copied by SDL, whose
// set-up is small beside their size.
constexpr int RUN_PICTURE_MAX_HEIGHT = 128;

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

PictureHook picture_hook = nullptr;

SDL_Surface* load_raw_bitmap(const char* path) {
    note_content_file(path);
    if (picture_hook && path)
        if (SDL_Surface* decoded = picture_hook(path)) return decoded;
    const char* data = nullptr;
    size_t size = 0;
    SDL_RWops* file = nullptr;
    if (!hooked_file(path, &data, &size))
        file = SDL_RWFromFile(path, "rb");
    else if (data)
        file = SDL_RWFromConstMem(data, int(std::min<size_t>(size, INT32_MAX)));
    else
        SDL_SetError("Couldn't open %s", path);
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
    visible.reserve(size_t(raw->w) * size_t(raw->h));  // grown pixel by pixel it was most of a load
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

// ---- The pictures of play, drawn by the game itself ----
//
// SDL spends some 600 instructions setting up every blit, however small the picture, and a frame
// of play draws thousands of small ones (particles, shots and their shadows, splashes, tally
// marks). So each picture of play is also kept as its opaque runs per row, in the screen's 16-bit
// pixels, and blit_part copies those runs straight into the target's pixels. The runs hold exactly
// what SDL's colour-keyed blit writes: the pixels that differ from the key in the bits SDL
// compares, converted to the screen's format as SDL converts them.

constexpr int RUN_BLOCK_SHIFT = 5;  // a row's column index steps every 32 pixels

struct Run {
    int32_t x;       // first column
    int32_t length;  // pixels
    int32_t first;   // its first pixel in RunPicture::pixels
};

// A run of one cell, placed within the cell.
struct CellRun {
    int32_t offset;  // dy * pitch + dx, for the pitch RunPicture::offset_pitch
    int32_t dy, dx;  // row and column within the cell
    int32_t length;  // pixels
    int32_t first;   // its first pixel in RunPicture::pixels
};

struct RunPicture {
    const SDL_Surface* surface = nullptr;  // the picture the runs were made from
    int w = 0, h = 0;
    Uint32 flags = 0;                        // its SDL_SRCCOLORKEY and SDL_SRCALPHA flags then
    Uint32 key = 0;                          // and its colour key
    Uint32 rmask = 0, gmask = 0, bmask = 0;  // the 16-bit format of the pixels
    bool opaque = false;                     // no transparent pixel: rows are copied whole
    int blocks = 0;                          // column blocks per row
    std::vector<int32_t> row_end;            // per row: one past its last run
    std::vector<int32_t> block_first;        // per row and block: the first run of the row ending past the block's first column
    std::vector<Run> runs;
    std::vector<Uint16> pixels;  // opaque: w * h, row by row; keyed: the runs' pixels, run after run
    // Most parts drawn are a whole cell: a frame of a strip of square frames (particles, shots,
    // monsters, planes, the vessel, explosions, turning as the heading picks the frame), or the
    // whole of any other picture (the panel's plate and instruments, bonuses, the crosshair). Each
    // cell's runs are kept once more, one flat list, so a cell drawn clear of the clip rectangle's
    // edges is copied without looking for where its rows start or cutting runs.
    int cell_w = 0;                   // the height when the width is a whole number of squares, else the width
    int cells = 0;                    // w / cell_w
    uint64_t cell_reciprocal = 0;     // 2^32 / cell_w + 1: a column's cell without a division
    int32_t offset_pitch = 0;         // the pitch, in pixels, of the surfaces CellRun::offset is for
    std::vector<int32_t> cell_first;  // cells + 1 entries: cell c's runs are [cell_first[c], cell_first[c + 1])
    std::vector<CellRun> cell_runs;
    std::vector<uint64_t> narrow;  // narrow cells' rows as CellSource::narrow holds them; else empty
};

// Slot i belongs to the surface whose unused1 field holds i + 1. SDL leaves that field alone and
// starts it at 0, so a surface freed without free_bitmap leaves a slot that no later surface
// takes for its own.
std::vector<std::unique_ptr<RunPicture>> run_pictures;
std::vector<Uint32> free_run_slots;

void drop_runs(SDL_Surface* picture) {
    const Uint32 slot = picture->unused1;
    if (slot == 0 || slot > run_pictures.size() || !run_pictures[slot - 1] ||
        run_pictures[slot - 1]->surface != picture)
        return;
    run_pictures[slot - 1].reset();
    free_run_slots.push_back(slot);
    picture->unused1 = 0;
}

// The screen's 16-bit value of every palette index, as SDL's blit converts them: a row of all
// 256 indices in the picture's palette, converted by SDL.
bool palette_values(const SDL_Surface* picture, const SDL_PixelFormat* format, Uint16 (&values)[256]) {
    const SDL_Palette* palette = picture->format->palette;
    if (!palette || !palette->colors || palette->ncolors <= 0) return false;
    SDL_Surface* indices = SDL_CreateRGBSurface(SDL_SWSURFACE, 256, 1, 8, 0, 0, 0, 0);
    if (!indices) return false;
    SDL_SetColors(indices, palette->colors, 0, std::min(palette->ncolors, 256));
    {
        PixelLock lock(indices);
        for (int i = 0; i < 256; ++i) static_cast<Uint8*>(indices->pixels)[i] = Uint8(i);
    }
    SDL_PixelFormat target = *format;
    SDL_Surface* converted = SDL_ConvertSurface(indices, &target, SDL_SWSURFACE);
    SDL_FreeSurface(indices);
    if (!converted) return false;
    bool ok = converted->format->BytesPerPixel == 2 && converted->w == 256 && converted->pixels;
    if (ok) {
        PixelLock lock(converted);
        for (int i = 0; i < 256; ++i) values[i] = Uint16(get_pixel(converted, i, 0));
    }
    SDL_FreeSurface(converted);
    return ok;
}

// Splits the rows' runs at the cells' edges into each cell's flat list (see RunPicture).
void keep_cells(RunPicture& p, int pitch) {
    p.cell_w = p.w % p.h == 0 ? p.h : p.w;
    p.cells = p.w / p.cell_w;
    p.cell_reciprocal = (uint64_t(1) << 32) / uint64_t(p.cell_w) + 1;
    // The offsets hold a whole picture's rows only where they fit (any picture a surface can show).
    p.offset_pitch = int64_t(p.h) * pitch <= INT32_MAX ? pitch : -1;
    p.cell_first.resize(size_t(p.cells) + 1);
    for (int c = 0; c < p.cells; ++c) {
        p.cell_first[size_t(c)] = static_cast<int32_t>(p.cell_runs.size());
        const int32_t x0 = c * p.cell_w, x1 = x0 + p.cell_w;
        for (int y = 0; y < p.h; ++y) {
            const int32_t end = p.row_end[size_t(y)];
            for (int32_t r = p.block_first[size_t(y) * size_t(p.blocks) + size_t(x0 >> RUN_BLOCK_SHIFT)]; r < end; ++r) {
                const Run& run = p.runs[size_t(r)];
                if (run.x >= x1) break;
                const int32_t from = std::max(run.x, x0), to = std::min(run.x + run.length, x1);
                if (from >= to) continue;
                const int32_t dx = from - x0;
                const int32_t offset = p.offset_pitch > 0 ? y * pitch + dx : 0;
                p.cell_runs.push_back({offset, y, dx, to - from, run.first + (from - run.x)});
            }
        }
    }
    p.cell_first[size_t(p.cells)] = static_cast<int32_t>(p.cell_runs.size());
    if (p.cell_w > NARROW_CELL_COLUMNS || p.h > NARROW_CELL_ROWS) return;
    p.narrow.assign(size_t(p.cells) * size_t(p.h) * 2, 0);
    for (int c = 0; c < p.cells; ++c) {
        Uint16 row_pixels[NARROW_CELL_ROWS][NARROW_CELL_COLUMNS] = {};
        Uint16 row_mask[NARROW_CELL_ROWS][NARROW_CELL_COLUMNS] = {};
        for (int32_t r = p.cell_first[size_t(c)]; r < p.cell_first[size_t(c) + 1]; ++r) {
            const CellRun& run = p.cell_runs[size_t(r)];
            for (int32_t i = 0; i < run.length; ++i) {
                row_pixels[run.dy][run.dx + i] = p.pixels[size_t(run.first) + size_t(i)];
                row_mask[run.dy][run.dx + i] = 0xffff;
            }
        }
        for (int y = 0; y < p.h; ++y) {
            uint64_t* row = &p.narrow[(size_t(c) * size_t(p.h) + size_t(y)) * 2];
            std::memcpy(&row[0], row_pixels[y], sizeof row[0]);
            std::memcpy(&row[1], row_mask[y], sizeof row[1]);
        }
    }
}

// Keeps a picture's opaque runs for the game's own copy onto surfaces of format (a 16-bit one):
// for a picture in that format, or an 8-bit one that could not be converted (a strip too wide
// for SDL's 16-bit pictures). Opaque pictures higher than RUN_PICTURE_MAX_HEIGHT keep none. The
// cells' runs are placed for surfaces whose rows are pitch bytes apart (the screen's).
void keep_runs(SDL_Surface* picture, const SDL_PixelFormat* format, int pitch_bytes) {
    if (!has_pixels(picture) || !format || format->BytesPerPixel != 2) return;
    if (int64_t(picture->w) * picture->h > INT32_MAX / 2) return;  // run and pixel numbers are 32-bit
    if (picture->h > RUN_PICTURE_MAX_HEIGHT && !(picture->flags & SDL_SRCCOLORKEY)) return;
    const int pitch = pitch_bytes / 2;
    const SDL_PixelFormat* own = picture->format;
    const bool same_format = own->BytesPerPixel == 2 && own->Rmask == format->Rmask && own->Gmask == format->Gmask &&
                             own->Bmask == format->Bmask;
    Uint16 palette[256] = {};
    if (!same_format && !(own->BytesPerPixel == 1 && palette_values(picture, format, palette))) return;

    auto runs = std::make_unique<RunPicture>();
    RunPicture& p = *runs;
    p.surface = picture;
    p.w = picture->w;
    p.h = picture->h;
    p.flags = picture->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA);
    if (p.flags & SDL_SRCALPHA) return;  // blended: left to SDL
    p.key = own->colorkey;
    p.rmask = format->Rmask;
    p.gmask = format->Gmask;
    p.bmask = format->Bmask;
    const bool keyed = (p.flags & SDL_SRCCOLORKEY) != 0;
    const Uint32 mask = compared_bits(own);
    const Uint32 key = p.key & mask;
    p.blocks = (p.w >> RUN_BLOCK_SHIFT) + 1;
    p.row_end.resize(size_t(p.h));
    p.block_first.resize(size_t(p.h) * size_t(p.blocks));
    p.pixels.reserve(size_t(p.w) * size_t(p.h));  // at most every pixel; trimmed below when far fewer
    {
        PixelLock lock(picture);
        for (int y = 0; y < p.h; ++y) {
            const size_t row_start = p.runs.size();
            for (int x = 0; x < p.w; ++x) {
                const Uint32 raw = get_pixel(picture, x, y);
                if (keyed && (raw & mask) == key) continue;
                const Uint16 value = same_format ? Uint16(raw) : palette[raw & 0xff];
                if (p.runs.size() > row_start && p.runs.back().x + p.runs.back().length == x) {
                    ++p.runs.back().length;
                } else {
                    p.runs.push_back({x, 1, static_cast<int32_t>(p.pixels.size())});
                }
                p.pixels.push_back(value);
            }
            p.row_end[size_t(y)] = static_cast<int32_t>(p.runs.size());
            size_t r = row_start;
            for (int b = 0; b < p.blocks; ++b) {
                const int32_t column = b << RUN_BLOCK_SHIFT;
                while (r < p.runs.size() && p.runs[r].x + p.runs[r].length <= column) ++r;
                p.block_first[size_t(y) * size_t(p.blocks) + size_t(b)] = static_cast<int32_t>(r);
            }
        }
    }
    if (p.pixels.capacity() > 2 * p.pixels.size() + 64) p.pixels.shrink_to_fit();
    p.opaque = p.pixels.size() == size_t(p.w) * size_t(p.h);
    keep_cells(p, pitch);
    if (p.opaque) {  // whole rows: the runs are not needed
        p.runs.clear();
        p.runs.shrink_to_fit();
        p.block_first.clear();
        p.block_first.shrink_to_fit();
        p.row_end.clear();
        p.row_end.shrink_to_fit();
    }

    drop_runs(picture);
    Uint32 slot;
    if (!free_run_slots.empty()) {
        slot = free_run_slots.back();
        free_run_slots.pop_back();
    } else {
        run_pictures.emplace_back();
        slot = static_cast<Uint32>(run_pictures.size());
    }
    run_pictures[slot - 1] = std::move(runs);
    picture->unused1 = slot;
}

// The runs of picture when the game's copy draws what SDL's blit onto surface would: the picture
// as it was when its runs were made (same size, key and no blending), onto a 16-bit surface of the
// runs' format whose pixels are at hand without locking.
inline const RunPicture* runs_for(const SDL_Surface* picture, const SDL_Surface* surface) {
    const Uint32 slot = picture->unused1;
    if (slot == 0 || slot > run_pictures.size()) return nullptr;
    const RunPicture* p = run_pictures[slot - 1].get();
    if (!p || p->surface != picture || p->w != picture->w || p->h != picture->h) return nullptr;
    if ((picture->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA)) != p->flags) return nullptr;
    if ((p->flags & SDL_SRCCOLORKEY) && picture->format->colorkey != p->key) return nullptr;
    const SDL_PixelFormat* f = surface->format;
    if (!surface->pixels || SDL_MUSTLOCK(surface) || !f || f->BytesPerPixel != 2 || f->Rmask != p->rmask ||
        f->Gmask != p->gmask || f->Bmask != p->bmask)
        return nullptr;
    return p;
}

// The few pixels of a particle or a shot's run are copied in place; longer runs by memcpy.
inline void copy_pixels(Uint16* to, const Uint16* from, int32_t n) {
    if (n > 16) {
        std::memcpy(to, from, size_t(n) * sizeof(Uint16));
        return;
    }
    for (; n >= 4; n -= 4, to += 4, from += 4) {
        uint64_t four;
        std::memcpy(&four, from, sizeof four);
        std::memcpy(to, &four, sizeof four);
    }
    if (n >= 2) {
        uint32_t two;
        std::memcpy(&two, from, sizeof two);
        std::memcpy(to, &two, sizeof two);
        n -= 2, to += 2, from += 2;
    }
    if (n) *to = *from;
}

// Copies the part [x0, x1) x [y0, y1) of the picture to (tx, ty) of surface; the part is already
// clipped to both.
inline void draw_runs(const RunPicture& p, int x0, int y0, int x1, int y1, SDL_Surface* surface, int tx, int ty) {
    const size_t pitch = surface->pitch / sizeof(Uint16);
    Uint16* target = static_cast<Uint16*>(surface->pixels) + size_t(ty) * pitch + size_t(tx);
    const Uint16* pixels = p.pixels.data();
    if (p.opaque) {
        const int32_t n = x1 - x0;
        const Uint16* source = pixels + size_t(y0) * size_t(p.w) + size_t(x0);
        for (int y = y0; y < y1; ++y, target += pitch, source += p.w) copy_pixels(target, source, n);
        return;
    }
    const Run* runs = p.runs.data();
    const int32_t* first = p.block_first.data() + size_t(y0) * size_t(p.blocks) + size_t(x0 >> RUN_BLOCK_SHIFT);
    for (int y = y0; y < y1; ++y, target += pitch, first += p.blocks) {
        const int32_t end = p.row_end[size_t(y)];
        for (int32_t r = *first; r < end; ++r) {
            const Run& run = runs[r];
            if (run.x >= x1) break;
            const int32_t from = run.x > x0 ? run.x : x0;
            const int32_t to = run.x + run.length < x1 ? run.x + run.length : x1;
            if (from < to) copy_pixels(target + (from - x0), pixels + run.first + (from - run.x), to - from);
        }
    }
}

// Copies cell c of the picture with its top-left corner at (dx, dy) when it lies clear of the
// edges of the surface's clip rectangle: the cell's runs straight, with nothing to cut. False:
// it does not, and nothing was drawn.
inline bool draw_whole_cell(const RunPicture& p, int64_t c, SDL_Surface* surface, int64_t dx, int64_t dy) {
    const SDL_Rect& clip = surface->clip_rect;
    if (dx < clip.x || dy < clip.y || dx > clip.x + clip.w - p.cell_w || dy > clip.y + clip.h - p.h) return false;
    const int32_t pitch = surface->pitch / int32_t(sizeof(Uint16));
    Uint16* target = static_cast<Uint16*>(surface->pixels) + dy * pitch + dx;
    const Uint16* pixels = p.pixels.data();
    const CellRun* run = p.cell_runs.data() + p.cell_first[size_t(c)];
    const CellRun* end = p.cell_runs.data() + p.cell_first[size_t(c) + 1];
    if (pitch == p.offset_pitch) {
        for (; run != end; ++run) copy_pixels(target + run->offset, pixels + run->first, run->length);
    } else {
        for (; run != end; ++run)
            copy_pixels(target + int64_t(run->dy) * pitch + run->dx, pixels + run->first, run->length);
    }
    return true;
}

// The same for a part (sx, sy, w, h) that may be a whole cell. False: it is not one, or not clear
// of the edges, and nothing was drawn.
inline bool draw_cell(const RunPicture& p, int64_t sx, int64_t sy, int64_t w, int64_t h, SDL_Surface* surface,
                      int64_t dx, int64_t dy) {
    if (sy != 0 || h != p.h || w != p.cell_w || sx < 0 || sx > p.w - p.cell_w) return false;
    const int64_t c = int64_t((uint64_t(sx) * p.cell_reciprocal) >> 32);
    if (c * p.cell_w != sx) return false;  // not on a cell's edge
    return draw_whole_cell(p, c, surface, dx, dy);
}

// Whether SDL's blit of picture onto surface is a plain copy of the bytes that the game can do
// itself: an opaque picture (no colour key, no blending) in the surface's 16-bit format, both with
// their pixels at hand without locking. The seabed is such a copy of the whole screen every frame,
// and SDL's copy writes it past the caches: every picture drawn over it, and the flip that reads
// it, would fetch the screen back from memory.
bool copies_plainly(const SDL_Surface* picture, const SDL_Surface* surface) {
    if (picture == surface) return false;  // rows that may overlap: SDL's blit knows their order
    if (picture->flags & (SDL_SRCCOLORKEY | SDL_SRCALPHA)) return false;
    if (!picture->pixels || !surface->pixels || SDL_MUSTLOCK(picture) || SDL_MUSTLOCK(surface)) return false;
    const SDL_PixelFormat* from = picture->format;
    const SDL_PixelFormat* to = surface->format;
    return from && to && from->BytesPerPixel == 2 && to->BytesPerPixel == 2 && from->Rmask == to->Rmask &&
           from->Gmask == to->Gmask && from->Bmask == to->Bmask && from->Amask == to->Amask;
}

// Copies the part [x0, x1) x [y0, y1) of the picture to (tx, ty) of surface row by row; the part
// is already clipped to both.
void copy_rows(const SDL_Surface* picture, int64_t x0, int64_t y0, int64_t x1, int64_t y1, SDL_Surface* surface,
               int64_t tx, int64_t ty) {
    const size_t bytes = size_t(x1 - x0) * sizeof(Uint16);
    const Uint8* from = static_cast<const Uint8*>(picture->pixels) + size_t(y0) * picture->pitch + size_t(x0) * 2;
    Uint8* to = static_cast<Uint8*>(surface->pixels) + size_t(ty) * surface->pitch + size_t(tx) * 2;
    for (int64_t y = y0; y < y1; ++y, from += picture->pitch, to += surface->pitch) std::memcpy(to, from, bytes);
}

// A surface that shows the part of another from (x, y) on, sharing its pixels, with its palette,
// colour key and alpha: SDL's rectangles hold 16-bit positions, and a long strip's far frames lie
// beyond them. The other surface must stay locked while the view is used.
SDL_Surface* view_of(SDL_Surface* s, int64_t x, int64_t y, int64_t w, int64_t h) {
    if (!has_pixels(s)) return nullptr;
    const SDL_PixelFormat* f = s->format;
    Uint8* start = static_cast<Uint8*>(s->pixels) + size_t(y) * s->pitch + size_t(x) * f->BytesPerPixel;
    SDL_Surface* view = SDL_CreateRGBSurfaceFrom(start, int(w), int(h), f->BitsPerPixel, s->pitch, f->Rmask, f->Gmask,
                                                 f->Bmask, f->Amask);
    if (!view) return nullptr;
    if (f->palette && f->palette->colors)
        SDL_SetColors(view, f->palette->colors, 0, std::min(f->palette->ncolors, 256));
    if (s->flags & SDL_SRCCOLORKEY) SDL_SetColorKey(view, SDL_SRCCOLORKEY, f->colorkey);
    if (s->flags & SDL_SRCALPHA) SDL_SetAlpha(view, SDL_SRCALPHA, f->alpha);
    return view;
}

bool fits_rectangle(int64_t x, int64_t y, int64_t w, int64_t h) {
    return x >= INT16_MIN && x <= INT16_MAX && y >= INT16_MIN && y <= INT16_MAX && w <= UINT16_MAX && h <= UINT16_MAX;
}

// SDL's blit of a part already clipped to both surfaces; parts or places beyond SDL's 16-bit
// rectangles go through views that start there.
void sdl_blit(SDL_Surface* picture, int64_t x0, int64_t y0, int64_t w, int64_t h, SDL_Surface* surface, int64_t tx,
              int64_t ty) {
    if (fits_rectangle(x0, y0, w, h) && fits_rectangle(tx, ty, w, h)) {
        SDL_Rect source = {Sint16(x0), Sint16(y0), Uint16(w), Uint16(h)};
        SDL_Rect target = {Sint16(tx), Sint16(ty), Uint16(w), Uint16(h)};
        SDL_LowerBlit(picture, &source, surface, &target);
        return;
    }
    if (w > UINT16_MAX || h > UINT16_MAX) {  // larger than a rectangle: in pieces
        const int64_t pw = std::min<int64_t>(w, UINT16_MAX), ph = std::min<int64_t>(h, UINT16_MAX);
        for (int64_t y = 0; y < h; y += ph)
            for (int64_t x = 0; x < w; x += pw)
                sdl_blit(picture, x0 + x, y0 + y, std::min(pw, w - x), std::min(ph, h - y), surface, tx + x, ty + y);
        return;
    }
    // Each surface that cannot be reached by a rectangle is drawn from or onto a view, locked
    // while the view shares its pixels.
    std::optional<PixelLock> picture_lock, surface_lock;
    SDL_Surface* from = picture;
    SDL_Surface* onto = surface;
    if (!fits_rectangle(x0, y0, w, h)) {
        picture_lock.emplace(picture);
        from = view_of(picture, x0, y0, w, h);
        x0 = y0 = 0;
    }
    if (!fits_rectangle(tx, ty, w, h)) {
        surface_lock.emplace(surface);
        onto = view_of(surface, tx, ty, w, h);
        tx = ty = 0;
    }
    if (from && onto) {
        SDL_Rect source = {Sint16(x0), Sint16(y0), Uint16(w), Uint16(h)};
        SDL_Rect target = {Sint16(tx), Sint16(ty), Uint16(w), Uint16(h)};
        SDL_LowerBlit(from, &source, onto, &target);
    }
    if (from && from != picture) SDL_FreeSurface(from);
    if (onto && onto != surface) SDL_FreeSurface(onto);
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
        // No screen yet (or no memory, or a strip wider than SDL's 16-bit pictures): the picture
        // as loaded still draws correctly, only slower.
        if (keyed) SDL_SetColorKey(raw, KEY_FLAGS, raw_key);
        if (screen) keep_runs(raw, screen->format, screen->pitch);
        return raw;
    }
    if (keyed) {
        Uint32 key = has_pixels(raw) && has_pixels(converted) && raw->w == converted->w && raw->h == converted->h
                         ? mark_transparent_pixels(raw, raw_key, converted)
                         : 0;
        SDL_SetColorKey(converted, KEY_FLAGS, key);
    }
    SDL_FreeSurface(raw);
    keep_runs(converted, screen->format, screen->pitch);
    return converted;
}

}  // namespace

void set_picture_hook(PictureHook hook) { picture_hook = hook; }

SDL_Surface* load_bitmap(const char* path, int colour_key) {
    SDL_Surface* surface = load_raw_bitmap(path);
    if (surface && colour_key == 1) SDL_SetColorKey(surface, KEY_FLAGS, top_left_key(surface));
    if (surface) pictures_held += 1;
    return surface;
}

SDL_Surface* load_display_bitmap(const char* path, int colour_key) {
    SDL_Surface* surface = convert_to_screen(load_raw_bitmap(path), colour_key);
    if (surface) pictures_held += 1;
    return surface;
}

void free_bitmap(SDL_Surface* surface) {
    if (!surface) return;
    pictures_held -= 1;
    drop_runs(surface);
    SDL_FreeSurface(surface);
}

int held_pictures() { return pictures_held; }

void free_animation(Animation& entry) {
    free_bitmap(entry.image);
    entry = Animation{};
}

void blit_part(SDL_Surface* picture, int64_t sx, int64_t sy, int64_t w, int64_t h, SDL_Surface* surface, int64_t dx,
               int64_t dy) {
    if (!picture || !surface || w <= 0 || h <= 0) return;
    // SDL's blit refuses locked surfaces.
    if (picture->locked || surface->locked) return;
    const RunPicture* runs = runs_for(picture, surface);
    if (runs && draw_cell(*runs, sx, sy, w, h, surface, dx, dy)) return;
    int64_t x0 = sx, y0 = sy, x1 = sx + w, y1 = sy + h;
    int64_t tx = dx, ty = dy;
    // Clip against the picture; cutting the left or top edge moves the target with it.
    if (x0 < 0) {
        tx -= x0;
        x0 = 0;
    }
    if (y0 < 0) {
        ty -= y0;
        y0 = 0;
    }
    if (x1 > picture->w) x1 = picture->w;
    if (y1 > picture->h) y1 = picture->h;
    if (x1 <= x0 || y1 <= y0) return;
    // Then against the target surface.
    const SDL_Rect& clip = surface->clip_rect;
    int64_t cx0 = clip.x, cy0 = clip.y, cx1 = cx0 + clip.w, cy1 = cy0 + clip.h;
    if (tx < cx0) {
        x0 += cx0 - tx;
        tx = cx0;
    }
    if (ty < cy0) {
        y0 += cy0 - ty;
        ty = cy0;
    }
    if (tx + (x1 - x0) > cx1) x1 = x0 + (cx1 - tx);
    if (ty + (y1 - y0) > cy1) y1 = y0 + (cy1 - ty);
    if (x1 <= x0 || y1 <= y0) return;
    // SDL's blit would clip the rectangles exactly so.
    if (runs) {
        draw_runs(*runs, int(x0), int(y0), int(x1), int(y1), surface, int(tx), int(ty));
        return;
    }
    if (copies_plainly(picture, surface)) {
        copy_rows(picture, x0, y0, x1, y1, surface, tx, ty);
        return;
    }
    sdl_blit(picture, x0, y0, x1 - x0, y1 - y0, surface, tx, ty);
}

void blit_whole(SDL_Surface* picture, int64_t x, int64_t y, SDL_Surface* surface) {
    if (picture) blit_part(picture, 0, 0, picture->w, picture->h, surface, x, y);
}

CellSource prepare_cells(SDL_Surface* picture, int64_t cell_width, SDL_Surface* surface) {
    CellSource source;
    source.picture = picture;
    source.surface = surface;
    source.cell_width = cell_width;
    if (!picture || !surface || picture->locked || surface->locked) return source;
    const RunPicture* runs = runs_for(picture, surface);
    if (!runs || runs->cell_w != cell_width) return source;
    source.runs = runs;
    if (!runs->narrow.empty()) {
        const SDL_Rect& clip = surface->clip_rect;
        source.narrow = runs->narrow.data();
        source.cells = runs->cells;
        source.rows = runs->h;
        source.pixels = static_cast<Uint16*>(surface->pixels);
        source.pitch = surface->pitch / int64_t(sizeof(Uint16));
        source.x_min = clip.x;
        source.x_max = int64_t(clip.x) + clip.w - NARROW_CELL_COLUMNS;
        source.y_min = clip.y;
        source.y_max = int64_t(clip.y) + clip.h - runs->h;
    }
    return source;
}

void copy_cell_by_runs(const CellSource& source, int64_t cell, int64_t x, int64_t y) {
    const auto* runs = static_cast<const RunPicture*>(source.runs);
    if (runs && cell >= 0 && cell < runs->cells && draw_whole_cell(*runs, cell, source.surface, x, y)) return;
    int64_t sx = 0;
    if (!source.picture || __builtin_mul_overflow(cell, source.cell_width, &sx)) return;  // far past the picture
    blit_part(source.picture, sx, 0, source.cell_width, source.picture->h, source.surface, x, y);
}

bool blits_directly(const SDL_Surface* picture, const SDL_Surface* surface) {
    return picture && surface && runs_for(picture, surface);
}
