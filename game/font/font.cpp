// The bitmap font: scanning marked font bitmaps, drawing, measuring and centring text, and the
// one-line input field of the code and name screens, typed on the keyboard or picked with a pad.
#include "game/font/font.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/core/core.h"

BitmapFont current_font;

namespace {

// The Czech letters in glyph order (Windows-1250 bytes), ended by a line feed: the search stops
// there, so the line feed itself is never a letter.
const char CZECH_LETTERS[] = "\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xEF\xF2\xF3\x9D\xFA\xF9\n";
static_assert(sizeof CZECH_LETTERS == FONT_CZECH_LETTERS + 2, "15 letters, the line feed and the zero");
static_assert(FONT_CZECH_CODE - FONT_FIRST_CODE + FONT_CZECH_LETTERS == FONT_GLYPHS,
              "the Czech glyphs follow the 94 printable ASCII glyphs");
static_assert(FONT_CZECH_CODE + FONT_CZECH_LETTERS - 1 <= 255, "glyph codes fit in a byte");

const char* const REPORT_FAULT =
    " Please report this fault to the Kelpwar maintainers (see README.md).\n";

constexpr int SPACE = 32;
constexpr int BACKSPACE = 8;
constexpr int CARRIAGE_RETURN = 13;
constexpr int FIRST_TYPED = 32;  // codes 32..127 are typed as they are
constexpr int PAST_TYPED = 128;
constexpr uint32_t BLINK_MS = 500;
// A letter picker held up or down turns on by itself after the delay keys have before they
// repeat, then at a pace an eye can follow.
constexpr uint32_t PICKER_REPEAT_DELAY_MS = SDL_DEFAULT_REPEAT_DELAY;
constexpr uint32_t PICKER_REPEAT_MS = 100;
constexpr int PAD_HINT_MARGIN = 4;  // pixels between the pad's hint and the screen's foot
// How a pad enters letters, shown under a field while a pad is connected: the first that fits
// the screen's width.
const char* const PAD_HINTS[] = {
    "PAD: UP/DOWN PICKS A LETTER, A TAKES IT, B ERASES, START ENDS",
    "UP/DOWN LETTER  A TAKE  B ERASE  START END",
};

// Every glyph of a complete font once, in the pad's picking order. The Czech letters are a
// literal of their own so that no letter after a hex escape is read as part of it.
const char PICKER_ORDER[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"
    "\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xEF\xF2\xF3\x9D\xFA\xF9";
static_assert(sizeof PICKER_ORDER == FONT_GLYPHS + 1, "one picker letter per glyph");

// What a pad does in the input field.
enum class PadEdit { NONE,
                     NEXT_LETTER,
                     PREVIOUS_LETTER,
                     ACCEPT,
                     REMOVE,
                     FINISH };

int32_t clamp_to_int(int64_t value) {
    return int32_t(std::min<int64_t>(INT32_MAX, std::max<int64_t>(INT32_MIN, value)));
}

// Index o = 2k+1 into the edges for the glyph of c, or -1 when the font has no glyph for it
// (control characters, codes beyond the last run found). Glyph k needs runs k and k+1.
int glyph_edge(const BitmapFont& font, char c) {
    int code = GlyphCode(c);
    if (code < FONT_FIRST_CODE) return -1;
    int k = code - FONT_FIRST_CODE;
    int runs = std::min(std::max(font.runs, 0), FONT_MAX_RUNS);
    if (k + 1 >= runs) return -1;
    return 2 * k + 1;
}

// How far the pen moves for c: the "!" glyph's width for a space, the glyph's own width
// otherwise, nothing for a character without a glyph.
int64_t pen_advance(const BitmapFont& font, char c) {
    if (c == SPACE) {
        if (glyph_edge(font, '!') < 0) return 0;
        return int64_t(font.edges[2]) - font.edges[1];
    }
    int o = glyph_edge(font, c);
    if (o < 0) return 0;
    return int64_t(font.edges[o + 1]) - font.edges[o];
}

bool fits_sint16(int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

// A rectangle from wide numbers, or false when it is empty or cannot be placed.
bool make_rect(int64_t x, int64_t y, int64_t w, int64_t h, SDL_Rect& rect) {
    if (w <= 0 || h <= 0 || !fits_sint16(x) || !fits_sint16(y)) return false;
    rect.x = Sint16(x);
    rect.y = Sint16(y);
    rect.w = Uint16(std::min<int64_t>(w, UINT16_MAX));
    rect.h = Uint16(std::min<int64_t>(h, UINT16_MAX));
    return true;
}

// Updates the part of rect that lies on the surface.
void update_on_screen(SDL_Surface* surface, const SDL_Rect& rect) {
    int left = std::max<int>(rect.x, 0);
    int top = std::max<int>(rect.y, 0);
    int right = std::min<int>(rect.x + rect.w, surface->w);
    int bottom = std::min<int>(rect.y + rect.h, surface->h);
    if (right > left && bottom > top) SDL_UpdateRect(surface, left, top, right - left, bottom - top);
}

// The input field's background strip: copied once from the screen, copied back before each redraw.
class Strip {
public:
    Strip(SDL_Surface* dest, int y, int height) : dest_(dest) {
        if (!make_rect(0, y, dest->w, height, rect_)) return;
        scratch_ = SDL_CreateRGBSurface(dest->flags, dest->w, height, dest->format->BitsPerPixel,
                                        dest->format->Rmask, dest->format->Gmask, dest->format->Bmask, 0);
        if (scratch_) {
            SDL_Rect from = rect_;
            SDL_BlitSurface(dest, &from, scratch_, nullptr);
        }
    }
    ~Strip() {
        if (scratch_) SDL_FreeSurface(scratch_);
    }
    Strip(const Strip&) = delete;
    Strip& operator=(const Strip&) = delete;

    void restore() {
        if (!scratch_) return;
        SDL_Rect to = rect_;
        SDL_BlitSurface(scratch_, nullptr, dest_, &to);
    }
    const SDL_Rect& rect() const { return rect_; }
    bool valid() const { return scratch_ != nullptr; }

private:
    SDL_Surface* dest_;
    SDL_Surface* scratch_ = nullptr;
    SDL_Rect rect_ = {0, 0, 0, 0};
};

}  // namespace

uint32_t GetPixel(SDL_Surface* surface, int32_t x, int32_t y) {
    if (!surface) return FONT_NO_PIXEL;
    if (x < 0) {
        std::printf("SFONT ERROR: x too small in GetPixel.%s", REPORT_FAULT);
        return FONT_NO_PIXEL;
    }
    if (x >= surface->w) {
        std::printf("SFONT ERROR: x too big in GetPixel.%s", REPORT_FAULT);
        return FONT_NO_PIXEL;
    }
    if (y < 0 || y >= surface->h) {
        std::printf("SFONT ERROR: y out of range in GetPixel.%s", REPORT_FAULT);
        return FONT_NO_PIXEL;
    }
    if (!surface->pixels) return FONT_NO_PIXEL;
    const SDL_PixelFormat* format = surface->format;
    int b = format->BytesPerPixel;
    const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + size_t(y) * surface->pitch + size_t(x) * b;
    switch (b) {
        case 1:
            return *p;
        case 2: {
            uint16_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        case 3: {
            int r = format->Rshift / 8, g = format->Gshift / 8, bl = format->Bshift / 8;
            if (r > 2 || g > 2 || bl > 2) return FONT_NO_PIXEL;
            return SDL_MapRGB(surface->format, p[r], p[g], p[bl]);
        }
        case 4: {
            uint32_t v;
            std::memcpy(&v, p, sizeof v);
            return v;
        }
        default:
            return FONT_NO_PIXEL;
    }
}

int GlyphCode(char c) {
    for (int i = 0; CZECH_LETTERS[i] != '\n'; ++i) {
        if (c == CZECH_LETTERS[i]) return FONT_CZECH_CODE + i;
    }
    return static_cast<unsigned char>(c);
}

void ScanFont(BitmapFont& font) {
    if (!font.bitmap) {
        std::printf("The font has not been loaded!\n");
        std::fflush(stdout);
        std::exit(1);
    }
    SDL_Surface* bitmap = font.bitmap;
    bool locked = false;
    if (SDL_MUSTLOCK(bitmap)) locked = SDL_LockSurface(bitmap) == 0;

    const int width = bitmap->w;
    const int height = bitmap->h;
    int found = 0;  // edges found, stored or not
    bool key_known = false;
    uint32_t key = 0;
    if (height > 0 && width > 0 && (locked || !SDL_MUSTLOCK(bitmap))) {
        const uint32_t marker = SDL_MapRGB(bitmap->format, 255, 0, 255);
        int x = 0;
        while (x < width) {
            if (GetPixel(bitmap, x, 0) == marker) {
                if (found < FONT_EDGES) font.edges[found] = x;
                ++found;
                while (x < width - 1 && GetPixel(bitmap, x, 0) == marker) ++x;
                if (found < FONT_EDGES) font.edges[found] = x;
                ++found;
            }
            ++x;
        }
        key = GetPixel(bitmap, 0, height - 1);
        key_known = true;
    }
    if (locked) SDL_UnlockSurface(bitmap);

    font.runs = std::min(found / 2, FONT_MAX_RUNS);
    font.height = height;
    if (key_known) SDL_SetColorKey(bitmap, SDL_SRCCOLORKEY, key);
}

void SetCurrentFont(SDL_Surface* bitmap) {
    current_font.bitmap = bitmap;
    ScanFont(current_font);
}

void WriteTextWith(SDL_Surface* dest, const BitmapFont& font, int x, int y, const char* text) {
    if (!dest || !font.bitmap || !text) return;
    const int32_t* e = font.edges;
    int64_t pen = x;
    for (const char* c = text; *c; ++c) {
        if (*c == SPACE) {
            pen = clamp_to_int(pen + pen_advance(font, *c));
            continue;
        }
        int o = glyph_edge(font, *c);
        if (o < 0) continue;
        // The source reaches from the middle of the run before the glyph to the middle of the run
        // after it, so overhanging pixels are drawn too; the glyph's own first column lands on
        // the pen.
        int64_t left = (int64_t(e[o]) + e[o - 1]) / 2;
        int64_t width = (int64_t(e[o + 2]) + e[o + 1]) / 2 - left;
        int64_t target_x = trunc_to_int(double(pen) - (int64_t(e[o]) - e[o - 1]) / 2.0);
        SDL_Rect source, target;
        if (make_rect(left, 1, width, int64_t(font.bitmap->h) - 1, source) &&
            make_rect(target_x, y, 1, 1, target)) {
            SDL_BlitSurface(font.bitmap, &source, dest, &target);
        }
        pen = clamp_to_int(pen + pen_advance(font, *c));
    }
}

void WriteText(SDL_Surface* dest, int x, int y, const char* text) { WriteTextWith(dest, current_font, x, y, text); }

int MeasureTextWith(const BitmapFont& font, const char* text) {
    if (!text) return 0;
    int64_t width = 0;
    for (const char* c = text; *c; ++c) width = clamp_to_int(width + pen_advance(font, *c));
    return int(width);
}

int MeasureText(const char* text) { return MeasureTextWith(current_font, text); }

void WriteCentredWith(SDL_Surface* dest, const BitmapFont& font, int y, const char* text) {
    if (!dest) return;
    int x = dest->w / 2 - MeasureTextWith(font, text) / 2;
    WriteTextWith(dest, font, x, y, text);
}

void WriteCentred(SDL_Surface* dest, int y, const char* text) { WriteCentredWith(dest, current_font, y, text); }

int picker_letters(const BitmapFont& font, char* letters) {
    int count = 0;
    for (const char* c = PICKER_ORDER; *c; ++c)
        if (glyph_edge(font, *c) >= 0) letters[count++] = *c;
    return count;
}

int stick_step(StickAxis& axis, int value) {
    const int way = value <= -STICK_PUSHED ? -1 : value >= STICK_PUSHED ? 1
                                                                        : 0;
    if (way != 0 && way != axis.pushed) {
        axis.pushed = way;
        return way;
    }
    if (value >= -STICK_CENTRED && value <= STICK_CENTRED) axis.pushed = 0;
    return 0;
}

void ReadTextWith(SDL_Surface* dest, const BitmapFont& font, int x, int y, int max_width, char* text,
                  int capacity) {
    if (!dest || !text || capacity < 1) return;
    size_t length = strnlen(text, size_t(capacity));
    if (length == size_t(capacity)) length = size_t(capacity) - 1;
    text[length] = '\0';

    // The pad's letter picker: the letter waiting at the cursor, and whether it is shown there.
    char letters[FONT_GLYPHS];
    const int letter_count = picker_letters(font, letters);
    int letter = 0;
    const PadState& pad = platform().pad_state();
    bool picking = pad.connected > 0 && letter_count > 0;
    StickAxis stick_x, stick_y;
    stick_step(stick_x, pad.axes[PAD_LEFT_X]);
    stick_step(stick_y, pad.axes[PAD_LEFT_Y]);

    // A pad's player is told how it enters letters, at the foot of the screen, clear of the field.
    if (pad.connected > 0 && letter_count > 0) {
        const int hint_y = dest->h - font.height - PAD_HINT_MARGIN;
        for (const char* hint : PAD_HINTS) {
            if (hint_y <= int64_t(y) + font.height || MeasureTextWith(font, hint) > dest->w) continue;
            WriteCentredWith(dest, font, hint_y, hint);
            SDL_Rect line = {0, Sint16(hint_y), Uint16(dest->w), Uint16(font.height)};
            update_on_screen(dest, line);
            break;
        }
    }

    Strip strip(dest, y, font.height);
    // The cursor is a bar right after the text, where the next letter goes: shown at once when
    // the field opens and after every key, and blinking while nothing is typed. While a pad
    // picks, the waiting letter stands in for the bar.
    bool cursor_on = true;
    auto redraw = [&] {
        strip.restore();
        WriteTextWith(dest, font, x, y, text);
        const char waiting[2] = {picking ? letters[letter] : '|', '\0'};
        if (cursor_on) WriteTextWith(dest, font, clamp_to_int(int64_t(x) + MeasureTextWith(font, text)), y, waiting);
    };
    redraw();
    if (strip.valid()) update_on_screen(dest, strip.rect());

    // A typed character or a backspace, by the same rules for keys and the pad.
    auto edit = [&](int typed) {
        if (typed == BACKSPACE) {
            if (length > 0) text[--length] = '\0';
        } else if (length < size_t(capacity) - 1) {
            text[length++] = char(typed);
            text[length] = '\0';
        }
        if (length > 0 && MeasureTextWith(font, text) > max_width) text[--length] = '\0';
    };
    auto pad_edit = [&](const SDL_Event& e) {
        if (e.type == SDL_JOYBUTTONDOWN) {
            switch (e.jbutton.button) {
                case PAD_DPAD_UP: return PadEdit::NEXT_LETTER;
                case PAD_DPAD_DOWN: return PadEdit::PREVIOUS_LETTER;
                case PAD_DPAD_RIGHT:
                case PAD_A: return PadEdit::ACCEPT;
                case PAD_DPAD_LEFT:
                case PAD_B: return PadEdit::REMOVE;
                case PAD_START: return PadEdit::FINISH;
                default: return PadEdit::NONE;
            }
        }
        if (e.type == SDL_JOYAXISMOTION && e.jaxis.axis == PAD_LEFT_Y) {
            const int step = stick_step(stick_y, e.jaxis.value);
            return step < 0 ? PadEdit::NEXT_LETTER : step > 0 ? PadEdit::PREVIOUS_LETTER
                                                              : PadEdit::NONE;
        }
        if (e.type == SDL_JOYAXISMOTION && e.jaxis.axis == PAD_LEFT_X) {
            const int step = stick_step(stick_x, e.jaxis.value);
            return step > 0 ? PadEdit::ACCEPT : step < 0 ? PadEdit::REMOVE
                                                         : PadEdit::NONE;
        }
        return PadEdit::NONE;
    };

    // The letter picker held up (1) or down (-1) by the d-pad or the stick, and when it turns on.
    int held_way = 0;
    uint32_t repeat_at = 0;
    auto turn_letter = [&](int way) {
        letter = (letter + letter_count + (way > 0 ? 1 : -1)) % letter_count;
    };

    SDL_EnableUNICODE(1);
    int last_char = -1;
    uint32_t blink_deadline = platform().ticks() + BLINK_MS;
    SDL_Event event;
    bool have_event = false;

    while (last_char != CARRIAGE_RETURN) {
        if (have_event && event.type == SDL_KEYDOWN) {
            last_char = event.key.keysym.unicode;
            if ((last_char >= FIRST_TYPED || last_char == BACKSPACE) && last_char < PAST_TYPED) {
                edit(last_char);
                picking = false;
                cursor_on = true;
                blink_deadline = platform().ticks() + BLINK_MS;
                redraw();
                SDL_Flip(dest);
                have_event = platform().wait_event(event);
            }
        }
        if (have_event && event.type == SDL_JOYBUTTONUP) {
            have_event = false;
            if ((event.jbutton.button == PAD_DPAD_UP && held_way > 0) ||
                (event.jbutton.button == PAD_DPAD_DOWN && held_way < 0))
                held_way = 0;
        }
        if (have_event && (event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYAXISMOTION)) {
            // Each pad event acts once: unlike a key press it is not read again on later passes.
            have_event = false;
            const PadEdit action = pad_edit(event);
            // The stick back near the centre lets go of the picker it held.
            if (event.type == SDL_JOYAXISMOTION && event.jaxis.axis == PAD_LEFT_Y && stick_y.pushed == 0) held_way = 0;
            if (action == PadEdit::FINISH) break;
            if (action != PadEdit::NONE) {
                // While the waiting letter is hidden, the first press only shows it: nothing unseen
                // is appended.
                const bool shown = picking;
                if (action == PadEdit::REMOVE) edit(BACKSPACE);
                if (action == PadEdit::ACCEPT && shown) edit(static_cast<unsigned char>(letters[letter]));
                if (action == PadEdit::NEXT_LETTER || action == PadEdit::PREVIOUS_LETTER) {
                    held_way = action == PadEdit::NEXT_LETTER ? 1 : -1;
                    repeat_at = platform().ticks() + PICKER_REPEAT_DELAY_MS;
                    if (shown) turn_letter(held_way);
                }
                picking = letter_count > 0;
                cursor_on = true;
                blink_deadline = platform().ticks() + BLINK_MS;
                redraw();
                SDL_Flip(dest);
            }
        }
        uint32_t now = platform().ticks();
        if (held_way != 0 && picking && now >= repeat_at) {
            turn_letter(held_way);
            repeat_at = now + PICKER_REPEAT_MS;
            cursor_on = true;
            blink_deadline = now + BLINK_MS;
            redraw();
            SDL_Flip(dest);
        }
        if (now >= blink_deadline) {
            cursor_on = !cursor_on;
            blink_deadline = now + BLINK_MS;
            redraw();
            SDL_Flip(dest);
        }
        platform().delay(1);
        SDL_Event polled;
        if (platform().poll_event(polled)) {
            event = polled;
            have_event = true;
        }
    }
}

void ReadText(SDL_Surface* dest, int x, int y, int max_width, char* text, int capacity) {
    ReadTextWith(dest, current_font, x, y, max_width, text, capacity);
}
