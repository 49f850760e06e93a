// The shared look of the game's panels and captions: the glass plate and the two letterings, used
// by the media generator and by the level author's lettering tool (kelpwar-text).
#include <algorithm>
#include <cmath>

#include "tools/mediagen/mediagen.h"

namespace mediagen {

// Fills in the text styles for titles and body text and paints the framed plate behind them. The
// styles are plain values that the caller may still alter, while glass_plate draws straight onto
// the canvas, layer over layer.
TextStyle title_style(int size, const Colour& top, const Colour& bottom) {
    TextStyle s;
    s.face = Face::SANS_BOLD;
    s.size = size;
    s.top = top;
    s.bottom = bottom;
    s.outline = rgb(4, 16, 30);
    // Outline and shadow grow with the size but never vanish: size 32 gives an outline of 2 and a
    // shadow of 1 by 2, size 10 gives 1 for each.
    s.outline_width = std::max(1, size / 16);
    s.shadow = rgb(0, 0, 0, 0.7f);
    s.shadow_dx = std::max(1, size / 18);
    s.shadow_dy = std::max(1, size / 14);
    return s;
}

TextStyle body_style(int size, const Colour& ink) {
    TextStyle s;
    s.face = Face::SANS;
    s.size = size;
    s.top = ink;
    s.bottom = scale(ink, 0.85f);
    s.shadow = rgb(0, 0, 0, 0.8f);
    s.shadow_dx = 1;
    s.shadow_dy = 1;
    return s;
}

// The layers must keep this order, as each covers part of the one before: dark base, gradient, two
// rim lines, rivets.
void glass_plate(Canvas& c, float x, float y, float w, float h, const Colour& accent, float radius) {
    fill_round_rect(c, x, y, w, h, radius, rgb(4, 10, 18));
    fill_sdf(
        c, x + 2, y + 2, x + w - 2, y + h - 2,
        [=](float px, float py) {
            float cx = x + w / 2, cy = y + h / 2;
            float qx = std::fabs(px - cx) - (w / 2 - 2 - radius), qy = std::fabs(py - cy) - (h / 2 - 2 - radius);
            // Taking off radius - 1 puts the gradient's edge 3 pixels inside the plate, under the
            // middle of the accent line.
            return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) -
                   (radius - 1);
        },
        [=](float, float py) { return mix(rgb(16, 40, 60), rgb(6, 18, 32), clamp01((py - y) / h)); });
    stroke_round_rect(c, x + 3, y + 3, w - 6, h - 6, radius - 2, 2, accent);
    stroke_round_rect(c, x + 6, y + 6, w - 12, h - 12, radius - 5, 1, scale(accent, 0.45f));
    for (float rx : {x + 11, x + w - 11})
        for (float ry : {y + 11, y + h - 11}) {
            fill_circle(c, rx, ry, 2.2f, rgb(140, 160, 176));
            fill_circle(c, rx - 0.6f, ry - 0.6f, 1, rgb(230, 240, 250));
        }
}

}  // namespace mediagen
