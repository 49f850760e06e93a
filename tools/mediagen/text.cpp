// Text with FreeType and the DejaVu faces: captions painted into pictures, and the game's two
// bitmap fonts with their marker row.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "tools/mediagen/mediagen.h"

namespace mediagen {

namespace {

// Turns strings into pixels by way of FreeType. A caption is decoded from UTF-8 to code points,
// rendered into a coverage mask, then painted on a canvas as shadow, outline and gradient ink; the
// font writer sends single code points down the same path and packs them side by side into an
// indexed bitmap. The library handle and the opened faces are shared by these steps, so text_init
// must succeed before text is measured or drawn, and text_done closes both at the end.
FT_Library library = nullptr;
std::map<Face, FT_Face> faces;

const char* face_file(Face face) {
    switch (face) {
        case Face::SANS_BOLD: return "DejaVuSans-Bold.ttf";
        case Face::SANS: return "DejaVuSans.ttf";
        case Face::SERIF_BOLD: return "DejaVuSerif-Bold.ttf";
        case Face::SANS_CONDENSED_BOLD: return "DejaVuSansCondensed-Bold.ttf";
    }
    return "DejaVuSans.ttf";
}

// Opens a face on first use and keeps it for later calls; a font that can't be opened throws and
// leaves nothing in the map.
FT_Face get_face(Face face, int size) {
    auto it = faces.find(face);
    FT_Face f;
    if (it == faces.end()) {
        std::string path = std::string("/usr/share/fonts/truetype/dejavu/") + face_file(face);
        if (FT_New_Face(library, path.c_str(), 0, &f) != 0)
            throw std::runtime_error("cannot open the font " + path + " (package fonts-dejavu-core)");
        faces[face] = f;
    } else {
        f = it->second;
    }
    // A cached face is shared by every size, so the size is set on each call; metrics read from an
    // earlier result change with it. Width 0 means the same as the height.
    FT_Set_Pixel_Sizes(f, 0, FT_UInt(size));
    return f;
}

// The lead byte gives the first bits and the number of continuation bytes, each adding six more.
// The bytes C4 9B give 4, then 4 * 64 + 0x1B = 0x11B. Nothing is validated: a sequence cut short
// by the end of the string yields the bits gathered so far.
std::vector<uint32_t> decode_utf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        uint32_t cp;
        int extra;
        if (c < 0x80) {
            cp = c;
            extra = 0;
        } else if ((c & 0xe0) == 0xc0) {
            cp = c & 0x1f;
            extra = 1;
        } else if ((c & 0xf0) == 0xe0) {
            cp = c & 0x0f;
            extra = 2;
        } else {
            cp = c & 0x07;
            extra = 3;
        }
        ++i;
        for (int k = 0; k < extra && i < s.size(); ++k, ++i) cp = (cp << 6) | (s[i] & 0x3f);
        out.push_back(cp);
    }
    return out;
}

// A coverage mask (0..1) with its origin: the pen starts at (origin_x, baseline).
struct Mask {
    int width = 0, height = 0;
    int origin_x = 0, baseline = 0;
    std::vector<float> v;
    // Reads outside the mask give zero, so dilate can probe past the edges without bounds checks
    // of its own.
    float get(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return v[size_t(y) * width + x];
    }
};

// Renders the code points into one mask with room for the outline and the shadow.
Mask render_mask(const std::vector<uint32_t>& text, const TextStyle& style, int* advance_out) {
    FT_Face f = get_face(style.face, style.size);
    // FreeType metrics are in 1/64 pixel, hence the shift by 6; the descender is negative below
    // the baseline and is turned into a positive height.
    int ascent = int(f->size->metrics.ascender >> 6), descent = int(-(f->size->metrics.descender >> 6));
    // The mask never grows after this, so the border must already hold the widened outline and the
    // shadow's reach.
    int pad = style.outline_width + std::max(std::abs(style.shadow_dx), std::abs(style.shadow_dy)) + 2;
    int advance = 0;
    // Starting at 0 keeps the pen origin inside the mask even when all ink lies to its right; a
    // first glyph reaching left of the pen makes min_x negative and moves origin_x right.
    int min_x = 0, max_x = 0;
    for (uint32_t cp : text) {
        if (FT_Load_Char(f, cp, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = f->glyph;
        min_x = std::min(min_x, advance + g->bitmap_left);
        max_x = std::max(max_x, advance + g->bitmap_left + int(g->bitmap.width));
        advance += int(g->advance.x >> 6);
    }
    max_x = std::max(max_x, advance);
    Mask m;
    m.origin_x = pad - min_x;
    m.baseline = pad + ascent;
    m.width = max_x - min_x + 2 * pad;
    m.height = ascent + descent + 2 * pad;
    m.v.assign(size_t(m.width) * m.height, 0);
    int pen = 0;
    for (uint32_t cp : text) {
        // Skips the same failed glyphs as the measuring pass, so the pen positions match the
        // measured width.
        if (FT_Load_Char(f, cp, FT_LOAD_RENDER) != 0) continue;
        FT_GlyphSlot g = f->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                int x = m.origin_x + pen + g->bitmap_left + int(col);
                int y = m.baseline - g->bitmap_top + int(row);
                if (x < 0 || y < 0 || x >= m.width || y >= m.height) continue;
                float cov = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
                float& d = m.v[size_t(y) * m.width + x];
                // Where neighbouring glyphs overlap, the stronger coverage wins; a sum could pass
                // 1.
                d = std::max(d, cov);
            }
        pen += int(g->advance.x >> 6);
    }
    if (advance_out) *advance_out = advance;
    return m;
}

// Each pixel takes the strongest coverage within the radius, faded over the last pixel for a
// smooth rim. With radius 2, a neighbour at distance 1.41 counts in full, at 2 by 0.5, at 2.24 by
// about 0.26, and at 2.83 not at all.
Mask dilate(const Mask& m, int radius) {
    Mask out = m;
    if (radius <= 0) return out;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            float best = 0;
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx) {
                    float dist = std::sqrt(float(dx * dx + dy * dy));
                    if (dist > radius + 0.5f) continue;
                    float k = clamp01(radius + 0.5f - dist);
                    best = std::max(best, m.get(x + dx, y + dy) * k);
                }
            out.v[size_t(y) * m.width + x] = best;
        }
    return out;
}

// Paints a mask's shadow, outline and ink with the mask's pen origin at (x, baseline).
void paint_mask(Canvas& c, const Mask& m, int x, int baseline, const TextStyle& style) {
    int left = x - m.origin_x, top = baseline - m.baseline;
    FT_Face f = get_face(style.face, style.size);
    int ascent = int(f->size->metrics.ascender >> 6);
    // The gradient runs from three quarters of the ascent down to the baseline. With ascent 20 and
    // baseline row 24 it starts at row 9, so row 15 gets t = 6 / 15 = 0.4; rows above or below are
    // clamped to the end colours.
    int cap_top = m.baseline - ascent * 3 / 4, ink_bottom = m.baseline;
    Mask outline = dilate(m, style.outline_width);
    if (style.shadow.a > 0) {
        // The shadow falls from the outlined shape when there is an outline, and from the bare
        // glyphs otherwise.
        const Mask& s = style.outline_width > 0 ? outline : m;
        for (int y = 0; y < m.height; ++y)
            for (int i = 0; i < m.width; ++i)
                c.blend(left + i + style.shadow_dx, top + y + style.shadow_dy, style.shadow, s.get(i, y));
    }
    if (style.outline_width > 0 && style.outline.a > 0)
        for (int y = 0; y < m.height; ++y)
            for (int i = 0; i < m.width; ++i) c.blend(left + i, top + y, style.outline, outline.get(i, y));
    for (int y = 0; y < m.height; ++y) {
        float t = clamp01(float(y - cap_top) / float(std::max(1, ink_bottom - cap_top)));
        Colour ink = mix(style.top, style.bottom, t);
        for (int i = 0; i < m.width; ++i) c.blend(left + i, top + y, ink, m.get(i, y));
    }
}

}  // namespace

bool text_init() { return FT_Init_FreeType(&library) == 0; }

void text_done() {
    // Faces go before the library, because FT_Done_FreeType destroys the faces it still owns.
    // Clearing the map and the handle makes a second call harmless.
    for (auto& entry : faces) FT_Done_Face(entry.second);
    faces.clear();
    if (library) FT_Done_FreeType(library);
    library = nullptr;
}

// The result is the pen's advance, without outline or shadow.
int text_width(const std::string& text, const TextStyle& style) {
    int advance = 0;
    render_mask(decode_utf8(text), style, &advance);
    return advance;
}

void draw_text(Canvas& c, int x, int baseline, const std::string& text, const TextStyle& style) {
    Mask m = render_mask(decode_utf8(text), style, nullptr);
    // Every text line of a picture lies whole inside it: a line cut off at a side is a fault of
    // the layout, and stops the generator.
    const int left = x - m.origin_x;
    // Measures glyph ink against the left and right sides before anything is painted, so a throw
    // leaves the canvas untouched. Coverage up to 5 / 255 is ignored as a faint edge.
    for (int i = 0; i < m.width; ++i)
        for (int y = 0; y < m.height; ++y)
            if (m.get(i, y) > 0.02f && (left + i < 0 || left + i >= c.width))
                throw std::runtime_error("the text \"" + text + "\" runs off the side of its picture");
    paint_mask(c, m, x, baseline, style);
}

void draw_text_centred(Canvas& c, int cx, int baseline, const std::string& text, const TextStyle& style) {
    draw_text(c, cx - text_width(text, style) / 2, baseline, text, style);
}

// The glyph order of the game's fonts: "!" to "~", then ě š č ř ž ý á í é ď ň ó ť ú ů.
static std::vector<uint32_t> font_code_points() {
    std::vector<uint32_t> cps;
    // These 94 code points put glyph k at 33 + k, which the digit indices in write_font rely on;
    // the Czech letters follow as glyphs 94 to 108.
    for (uint32_t c = 33; c <= 126; ++c) cps.push_back(c);
    const uint32_t czech[15] = {0x11B, 0x161, 0x10D, 0x159, 0x17E, 0xFD, 0xE1, 0xED,
                                0xE9, 0x10F, 0x148, 0xF3, 0x165, 0xFA, 0x16F};
    cps.insert(cps.end(), czech, czech + 15);
    return cps;
}

void write_font(const std::string& path, const FontSpec& spec) {
    const TextStyle& style = spec.style;
    FT_Face f = get_face(style.face, style.size);
    int ascent = int(f->size->metrics.ascender >> 6), descent = int(-(f->size->metrics.descender >> 6));
    int ow = style.outline_width + std::max(std::abs(style.shadow_dx), std::abs(style.shadow_dy));
    int height = 1 + spec.ascent_pad + ascent + descent + 2 * ow;  // row 0 holds the markers
    int baseline = 1 + spec.ascent_pad + ow + ascent;

    struct Cell {
        Mask mask;
        int width, ink_offset;
        bool blank;
    };
    std::vector<Cell> cells;
    int total = 1;  // the first marker
    for (uint32_t cp : font_code_points()) {
        int advance = 0;
        Mask m = render_mask({cp}, style, &advance);
        Cell cell;
        cell.blank = spec.blank_underscore && cp == '_';
        // The glyph's own columns hold its ink and its outline; the pen moves on by their width.
        int ink_left = m.width, ink_right = -1;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x)
                if (m.get(x, y) > 0.02f) {
                    ink_left = std::min(ink_left, x);
                    ink_right = std::max(ink_right, x);
                }
        // The cell spans the pen's advance or the ink with its border, whichever reaches further.
        // With origin 6, advance 10, ink in columns 5 to 16 and ow 2, it runs from 3 to 19: width
        // 16, ink_offset 3. A glyph without ink falls back to its advance.
        int left = std::min(m.origin_x, ink_left - ow);
        int right = std::max(m.origin_x + advance, ink_right + 1 + ow);
        cell.width = right - left;
        cell.ink_offset = m.origin_x - left;
        if (cell.blank) cell.width = advance;
        cell.mask = std::move(m);
        cells.push_back(std::move(cell));
    }
    if (spec.tabular_digits) {
        // Glyph k is code point 33 + k: "!" is glyph 0, the digits glyphs 15 to 24.
        int widest = 0;
        for (int d = 0; d < 10; ++d) widest = std::max(widest, cells[size_t('0' - 33) + size_t(d)].width);
        // The exclamation mark shares the digits' width. Half the added width goes to the left: a
        // cell of 8 widened to 14 moves its ink by 3.
        for (int k : {0, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}) {
            Cell& cell = cells[size_t(k)];
            cell.ink_offset += (widest - cell.width) / 2;
            cell.width = widest;
        }
    }
    // Each cell is followed by one marker column; this sum must match the walk of x below, or
    // columns would land outside the bitmap.
    for (const Cell& cell : cells) total += cell.width + 1;

    Canvas ink(total, height);
    std::vector<int> marker_columns;
    int x = 0;
    marker_columns.push_back(x++);
    for (Cell& cell : cells) {
        if (!cell.blank) paint_mask(ink, cell.mask, x + cell.ink_offset, baseline, style);
        x += cell.width;
        marker_columns.push_back(x++);
    }
    std::vector<uint8_t> indices(size_t(total) * height, INDEX_FONT_PAPER);
    for (int y = 1; y < height; ++y)
        for (int i = 0; i < total; ++i) {
            const Colour& p = ink.at(i, y);
            // A palette index can't be partly transparent, so pixels at least half opaque take the
            // nearest colour and the rest stay paper.
            if (p.a >= 0.5f) indices[size_t(y) * total + i] = nearest_index(p);
        }
    for (int column : marker_columns) indices[size_t(column)] = INDEX_KEY;
    for (int column : marker_columns)  // a glyph never paints under a marker column
        for (int y = 1; y < height; ++y) indices[size_t(y) * total + column] = INDEX_FONT_PAPER;
    write_bmp8(path, total, height, indices);
}

}  // namespace mediagen
