// The one-line input field of the code and name screens, typed on the keyboard or picked
// letter by letter with a pad.
#include "game/menu/menu.h"

#include <algorithm>
#include <cstring>

#include "game/core/core.h"
#include "game/font/font.h"

namespace {

constexpr int BACKSPACE = 8;
constexpr int CARRIAGE_RETURN = 13;
constexpr int FIRST_TYPED = 32;  // codes 32..127 are typed as they are
constexpr int PAST_TYPED = 128;
constexpr uint32_t BLINK_MS = 500;
// A letter picker held up or down turns on by itself after the delay keys have before they
// repeat, then at a pace an eye can follow.
constexpr uint32_t PICKER_REPEAT_DELAY_MS = SDL_DEFAULT_REPEAT_DELAY;
constexpr uint32_t PICKER_REPEAT_MS = 100;
constexpr int PAD_HINT_MARGIN = 4;    // pixels between the pad's hint and the screen's foot
constexpr int PAD_HINT_LINE_GAP = 2;  // pixels between the hint's lines
constexpr int PAD_HINT_LINES = 2;
// How a pad enters letters, shown under a field while a pad is connected: the first whose every
// line fits the screen's width, in one or two lines (a second line may be null). The shipped menu
// font is too wide for the one-line forms on a 640-pixel screen.
const char* const PAD_HINTS[][PAD_HINT_LINES] = {
    {"PAD: UP/DOWN PICKS A LETTER, A TAKES IT, B ERASES, START ENDS", nullptr},
    {"UP/DOWN LETTER  A TAKE  B ERASE  START END", nullptr},
    {"PAD: UP/DOWN PICKS A LETTER,", "A TAKES IT, B ERASES, START ENDS"},
};

// Every glyph of a complete font once, in the pad's picking order: the letters first, then the
// digits, then the rest. The Czech letters are a literal of their own so that no character after
// a hex escape is read as part of it.
const char PICKER_ORDER[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    "\xEC\x9A\xE8\xF8\x9E\xFD\xE1\xED\xE9\xEF\xF2\xF3\x9D\xFA\xF9"
    "0123456789!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
static_assert(sizeof PICKER_ORDER == FONT_GLYPHS + 1, "one picker letter per glyph");

// What a pad does in the input field.
enum class PadEdit { NONE,
                     NEXT_LETTER,
                     PREVIOUS_LETTER,
                     ACCEPT,
                     REMOVE,
                     FINISH };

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

int picker_letters(const BitmapFont& font, char* letters) {
    int count = 0;
    for (const char* c = PICKER_ORDER; *c; ++c)
        if (has_glyph(font, *c)) letters[count++] = *c;
    return count;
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
        for (const auto& hint : PAD_HINTS) {
            int lines = 0;
            bool fits = true;
            for (const char* line : hint) {
                if (!line) continue;
                lines += 1;
                fits = fits && MeasureTextWith(font, line) <= dest->w;
            }
            const int64_t height = int64_t(lines) * font.height + int64_t(lines - 1) * PAD_HINT_LINE_GAP;
            const int64_t top = int64_t(dest->h) - PAD_HINT_MARGIN - height;
            if (!fits || top <= int64_t(y) + font.height) continue;
            int64_t line_y = top;
            for (const char* line : hint) {
                if (!line) continue;
                WriteCentredWith(dest, font, int(line_y), line);
                line_y += font.height + PAD_HINT_LINE_GAP;
            }
            SDL_Rect drawn = {0, Sint16(top), Uint16(dest->w), Uint16(height)};
            update_on_screen(dest, drawn);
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

    // The letter picker held up (1) or down (-1), by the d-pad and by the stick each on its own:
    // what one sends never lets go of the other's hold (a stick resting near its centre keeps
    // sending small motions while the thumb is on the d-pad). The last to be pushed leads; when it
    // lets go, one still held turns the letter on. The keys type and hold nothing here.
    enum HoldSource { DPAD_HOLD,
                      STICK_HOLD,
                      HOLD_SOURCES };
    int held[HOLD_SOURCES] = {};
    int leading = DPAD_HOLD;
    auto held_way = [&] {
        const int other = leading == DPAD_HOLD ? STICK_HOLD : DPAD_HOLD;
        return held[leading] != 0 ? held[leading] : held[other];
    };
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
            if ((event.jbutton.button == PAD_DPAD_UP && held[DPAD_HOLD] > 0) ||
                (event.jbutton.button == PAD_DPAD_DOWN && held[DPAD_HOLD] < 0))
                held[DPAD_HOLD] = 0;
        }
        if (have_event && (event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYAXISMOTION)) {
            // Each pad event acts once: unlike a key press it is not read again on later passes.
            have_event = false;
            const PadEdit action = pad_edit(event);
            // The stick back near the centre lets go of the hold it had, and of no other.
            const HoldSource source = event.type == SDL_JOYAXISMOTION ? STICK_HOLD : DPAD_HOLD;
            if (source == STICK_HOLD && event.jaxis.axis == PAD_LEFT_Y && stick_y.pushed == 0) held[STICK_HOLD] = 0;
            if (action == PadEdit::FINISH) break;
            if (action != PadEdit::NONE) {
                // While the waiting letter is hidden, the first press only shows it: nothing unseen
                // is appended.
                const bool shown = picking;
                if (action == PadEdit::REMOVE) edit(BACKSPACE);
                if (action == PadEdit::ACCEPT && shown) {
                    edit(static_cast<unsigned char>(letters[letter]));
                    letter = 0;  // each new letter starts at A
                }
                if (action == PadEdit::NEXT_LETTER || action == PadEdit::PREVIOUS_LETTER) {
                    held[source] = action == PadEdit::NEXT_LETTER ? 1 : -1;
                    leading = source;
                    repeat_at = platform().ticks() + PICKER_REPEAT_DELAY_MS;
                    if (shown) turn_letter(held[source]);
                }
                picking = letter_count > 0;
                cursor_on = true;
                blink_deadline = platform().ticks() + BLINK_MS;
                redraw();
                SDL_Flip(dest);
            }
        }
        uint32_t now = platform().ticks();
        const int way = held_way();
        if (way != 0 && picking && now >= repeat_at) {
            turn_letter(way);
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
