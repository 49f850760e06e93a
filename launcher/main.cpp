// The launcher program: the picture window with its click zones, the modal options dialog and the
// hidden wait window, on FLTK; or, with --watch or --time, no window at all and the game started
// at once to play a recorded run. Everything that decides something lives in the toolkit-free side.
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Round_Button.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "launch_words.h"
#include "launcher/launcher.h"

// Xlib names its mouse buttons Button1..Button5; the dialog's "OK" button keeps its own name.
#undef Button1

namespace {

constexpr const char* MAIN_CAPTION = "Kelpwar - Launcher 1.0";
constexpr const char* OPTIONS_CAPTION = "OPTIONS";
constexpr const char* ERROR_CAPTION = "Kelpwar - Error";
// The options dialog: its size and place on the screen.
constexpr int OPTIONS_WIDTH = 207, OPTIONS_HEIGHT = 244, OPTIONS_X = 200, OPTIONS_Y = 108;
constexpr Fl_Font DIALOG_FONT = FL_FREE_FONT;  // a narrow sans, so the long captions fit
constexpr int CAPTION_SIZE = 12;
constexpr int WAIT_WIDTH = 193, WAIT_HEIGHT = 66;
constexpr double REAP_INTERVAL = 1.0;  // seconds between looks for ended games
constexpr int ICON_SIZES[] = {16, 32, 48, 64};
constexpr int ICON_COUNT = int(sizeof(ICON_SIZES) / sizeof(ICON_SIZES[0]));

LauncherState state;
GameStarter starter;

// Title bar only: no system menu, no minimise, maximise or close box, and the window can only be
// moved (window managers that honour the Motif hints; the size is fixed in any case).
void drop_border_icons(Fl_Window* window) {
    Window xid = fl_xid(window);
    if (!xid) return;
    struct {
        unsigned long flags, functions, decorations;
        long input_mode;
        unsigned long status;
    } hints = {1 | 2, 4 /* move */, 2 | 8 /* border, title */, 0, 0};
    Atom atom = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(fl_display, xid, atom, atom, 32, PropModeReplace, reinterpret_cast<unsigned char*>(&hints), 5);
}

void report(const std::string& message) {
    fl_message_title(ERROR_CAPTION);
    fl_alert("%s", message.c_str());
}

// Sets text in white on black in an offscreen picture and keeps how much of each pixel it covers.
template <typename Draw>
std::vector<uint8_t> words_mask(Draw draw_words) {
    Fl_Image_Surface surface(PICTURE_SIZE, PICTURE_SIZE);
    surface.set_current();
    fl_color(FL_BLACK);
    fl_rectf(0, 0, PICTURE_SIZE, PICTURE_SIZE);
    fl_color(FL_WHITE);
    draw_words();
    Fl_RGB_Image* image = surface.image();
    Fl_Display_Device::display_device()->set_current();
    std::vector<uint8_t> mask;
    if (!image) return mask;
    const int depth = image->d(), line = image->ld() ? image->ld() : image->w() * depth;
    const uchar* data = reinterpret_cast<const uchar*>(image->data()[0]);
    if (image->w() == PICTURE_SIZE && image->h() == PICTURE_SIZE && depth >= 1) {
        mask.resize(size_t(PICTURE_SIZE) * PICTURE_SIZE);
        for (int y = 0; y < PICTURE_SIZE; ++y)
            for (int x = 0; x < PICTURE_SIZE; ++x) {
                const uchar* p = data + ptrdiff_t(y) * line + ptrdiff_t(x) * depth;
                mask[size_t(y) * PICTURE_SIZE + x] = depth >= 3 ? uint8_t((p[0] + p[1] + p[2]) / 3) : p[0];
            }
    }
    delete image;
    return mask;
}

// The product name, spaced out and as large as the title area allows.
void draw_title() {
    const char* name = "KELPWAR";
    const PictureRect area = title_area();
    const int tracking = 4;
    int size = 52, width = 0;
    for (; size > 12; size -= 2) {
        fl_font(FL_HELVETICA_BOLD, size);
        width = int(fl_width(name)) + tracking * 6;
        if (width <= area.width - 16 && fl_height() - fl_descent() <= area.height) break;
    }
    int x = area.left + (area.width - width) / 2;
    int baseline = area.top + (area.height + (fl_height() - fl_descent())) / 2 - 2;
    for (const char* c = name; *c; ++c) {
        fl_draw(c, 1, x, baseline);
        x += int(fl_width(c, 1)) + tracking;
    }
}

void draw_labels() {
    for (int i = 0; i < CLICK_ZONE_COUNT; ++i) {
        const ClickZone& z = click_zones[i];
        if (z.label[0] == '\0') continue;
        if (i > 0 && click_zones[i - 1].action == z.action) continue;  // Options: one label over both zones
        PictureRect f = label_frame(z);
        fl_font(FL_HELVETICA_BOLD, z.action == ZoneAction::PLAY ? 24 : 20);
        fl_draw(z.label, f.left, f.top - 1, f.width, f.height, FL_ALIGN_CENTER, nullptr, 0);
    }
}

Fl_RGB_Image* make_picture() {
    static std::vector<uint8_t> pixels;
    pixels = paint_picture(words_mask(draw_title), words_mask(draw_labels));
    return new Fl_RGB_Image(pixels.data(), PICTURE_SIZE, PICTURE_SIZE, 3);
}

void set_program_icon() {
    static std::vector<uint8_t> pixels[ICON_COUNT];
    static Fl_RGB_Image* images[ICON_COUNT];
    for (int i = 0; i < ICON_COUNT; ++i) {
        pixels[i] = paint_icon(ICON_SIZES[i]);
        images[i] = new Fl_RGB_Image(pixels[i].data(), ICON_SIZES[i], ICON_SIZES[i], 4);
    }
    Fl_Window::default_icons(const_cast<const Fl_RGB_Image**>(images), ICON_COUNT);
}

class Form3;
class Form2;
Form2* form2 = nullptr;
Form3* form3 = nullptr;

// The main window: one picture with invisible zones over its labels.
class Form1 : public Fl_Double_Window {
public:
    Form1() : Fl_Double_Window(PICTURE_SIZE, PICTURE_SIZE, MAIN_CAPTION), picture_(make_picture()) {
        end();
        size_range(PICTURE_SIZE, PICTURE_SIZE, PICTURE_SIZE, PICTURE_SIZE);
        int x, y, w, h;
        Fl::screen_work_area(x, y, w, h);
        position(x + (w - PICTURE_SIZE) / 2, y + (h - PICTURE_SIZE) / 2);
        callback(window_callback);
    }
    ~Form1() override { delete picture_; }

    void draw() override { picture_->draw(0, 0); }

    int handle(int event) override {
        switch (event) {
            case FL_PUSH:
                pressed_ = state.main_enabled && Fl::event_button() == FL_LEFT_MOUSE ? zone_at(Fl::event_x(), Fl::event_y()) : nullptr;
                return 1;
            case FL_DRAG: return 1;
            case FL_RELEASE: {
                // A click is a press and a release in the same zone, as with any button.
                const ClickZone* zone = zone_at(Fl::event_x(), Fl::event_y());
                const ClickZone* pressed = pressed_;
                pressed_ = nullptr;
                if (zone && zone == pressed && state.main_enabled) click(*zone);
                return 1;
            }
            case FL_ENTER:
            case FL_MOVE: {
                const ClickZone* zone = zone_at(Fl::event_x(), Fl::event_y());
                cursor(zone && zone->action != ZoneAction::NONE && state.main_enabled ? FL_CURSOR_HAND : FL_CURSOR_DEFAULT);
                return 1;
            }
            case FL_LEAVE: cursor(FL_CURSOR_DEFAULT); return 1;
            case FL_KEYBOARD:
            case FL_SHORTCUT:
                // The window holds no control, so a key comes here first or as a shortcut.
                switch (key_action(state, Fl::event_key())) {
                    case ZoneAction::PLAY: Image6Click(); return 1;
                    case ZoneAction::CLOSE: Image2Click(); return 1;
                    case ZoneAction::OPTIONS:
                    case ZoneAction::NONE: break;
                }
                break;
        }
        return Fl_Double_Window::handle(event);
    }

private:
    void click(const ClickZone& zone);
    void Image6Click();
    void Image4Click();
    void Image5Click() { Image4Click(); }
    void Image2Click();
    void Image3Click() { Image2Click(); }

    // The window manager's close request (if it offers one) ends the launcher. Escape reaches
    // here only when the window did not take it, while the options dialog is open: then it does
    // nothing, as a click does nothing.
    static void window_callback(Fl_Widget* w, void*) {
        if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
        static_cast<Form1*>(w)->Image2Click();
    }

    Fl_RGB_Image* picture_;
    const ClickZone* pressed_ = nullptr;
};

Form1* form1 = nullptr;

static_assert(FL_Enter == KEY_RETURN && FL_KP_Enter == KEY_KEYPAD_ENTER && FL_Escape == KEY_ESCAPE,
              "the launcher's keys are FLTK's key codes");

// The "Video" frame: an engraved line with its caption set into the top edge.
class GroupFrame : public Fl_Box {
public:
    GroupFrame(int x, int y, int w, int h, const char* caption) : Fl_Box(x, y, w, h, caption) {}
    void draw() override {
        fl_font(labelfont(), labelsize());
        int tw = int(fl_width(label())) + 8, th = fl_height();
        draw_box(FL_ENGRAVED_FRAME, x(), y() + th / 2, w(), h() - th / 2, color());
        fl_color(parent()->color());
        fl_rectf(x() + 8, y(), tw, th);
        fl_color(labelcolor());
        fl_draw(label(), x() + 12, y(), tw, th, FL_ALIGN_LEFT, nullptr, 0);
    }
};

// The options dialog. Modal: while it is open the main window does not react; "OK" is the only
// way back.
class Form2 : public Fl_Double_Window {
public:
    Form2() : Fl_Double_Window(OPTIONS_X, OPTIONS_Y, dialog_width(), OPTIONS_HEIGHT, OPTIONS_CAPTION) {
        const int left = 8, width = w() - 2 * left, row = 22, size = CAPTION_SIZE;
        CheckBox1 = check(left, 8, width, row, "&Play sound", size);
        // EF1 is the ring of particles when the vessel or a monster blows up, EF2 the ring where a
        // shot lands: each box carries the caption of what its switch does.
        CheckBox2 = check(left, 8 + row, width, row, "Efekt sploucnuti pri vybuchu", size);
        CheckBox3 = check(left, 8 + 2 * row, width, row, "Efekt splouchnuti pri dopadu strely", size);
        RadioGroup1 = new GroupFrame(left - 2, 84, width + 4, 112, "Video");
        RadioGroup1->labelfont(DIALOG_FONT);
        RadioGroup1->labelsize(size);
        RadioButton1 = radio(left + 8, 102, width - 16, row, "Software surface", size);
        RadioButton2 = radio(left + 8, 102 + row, width - 16, row, "Hardware surface", size);
        CheckBox4 = check(left + 8, 102 + 2 * row, width - 16, row, "Double buffer", size);
        CheckBox5 = check(left + 8, 102 + 3 * row, width - 16, row, "Fullscreen", size);
        Button1 = new Fl_Button((w() - 75) / 2, OPTIONS_HEIGHT - 38, 75, 25, "OK");
        Button1->labelfont(DIALOG_FONT);
        Button1->labelsize(size);
        Button1->shortcut(FL_Enter);
        Button1->callback([](Fl_Widget*, void* self) { static_cast<Form2*>(self)->Button1Click(); }, this);
        end();
        size_range(w(), h(), w(), h());
        set_modal();
        callback([](Fl_Widget*, void*) {});  // no close box, no Escape: "OK" is the only way back
        FormCreate();
    }

    // Shows the options (as last read or saved) in the controls and opens the dialog.
    void open() {
        show_options(state.options);
        show();
        drop_border_icons(this);
    }

private:
    // The dialog's width: its own, or wider when the toolkit's font needs more room for the
    // longest caption beside its box.
    static int dialog_width() {
        Fl::set_font(DIALOG_FONT, " DejaVu Sans Condensed");
        fl_font(DIALOG_FONT, CAPTION_SIZE);
        int needed = int(fl_width("Efekt splouchnuti pri dopadu strely")) + 28 + 2 * 8;
        return needed > OPTIONS_WIDTH ? needed : OPTIONS_WIDTH;
    }
    static Fl_Check_Button* check(int x, int y, int w, int h, const char* caption, int size) {
        Fl_Check_Button* b = new Fl_Check_Button(x, y, w, h, caption);
        b->labelfont(DIALOG_FONT);
        b->labelsize(size);
        return b;
    }
    static Fl_Round_Button* radio(int x, int y, int w, int h, const char* caption, int size) {
        Fl_Round_Button* b = new Fl_Round_Button(x, y, w, h, caption);
        b->type(FL_RADIO_BUTTON);
        b->labelfont(DIALOG_FONT);
        b->labelsize(size);
        return b;
    }

    // The dialog is made at start: opt.dat is read once, and a failure is reported once.
    void FormCreate() {
        std::string error;
        ok_at_start_ = create_options(state, OPTIONS_FILE, error);
        error_at_start_ = error;
        show_options(state.options);
    }

    void show_options(const LauncherOptions& o) {
        CheckBox1->value(o.sound);
        CheckBox2->value(o.effect1);
        CheckBox3->value(o.effect2);
        RadioButton1->value(o.software);
        RadioButton2->value(o.hardware);
        CheckBox4->value(o.double_buffer);
        CheckBox5->value(o.fullscreen);
    }

    LauncherOptions controls() const {
        LauncherOptions o;
        o.sound = CheckBox1->value();
        o.effect1 = CheckBox2->value();
        o.effect2 = CheckBox3->value();
        o.software = RadioButton1->value();
        o.hardware = RadioButton2->value();
        o.double_buffer = CheckBox4->value();
        o.fullscreen = CheckBox5->value();
        return o;
    }

    // Saves the controls; only a saved file closes the dialog and gives the main window back.
    void Button1Click() {
        std::string error;
        if (!press_ok(state, controls(), OPTIONS_FILE, error)) {
            report(error + "\nThe options were not saved.");
            return;
        }
        hide();
    }

    Fl_Check_Button *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5;
    Fl_Round_Button *RadioButton1, *RadioButton2;
    GroupFrame* RadioGroup1;
    Fl_Button* Button1;

public:
    bool ok_at_start_ = true;
    std::string error_at_start_;
};

// The wait window: made hidden and never shown; starting the game is instant.
class Form3 : public Fl_Window {
public:
    Form3() : Fl_Window(WAIT_WIDTH, WAIT_HEIGHT) {
        Fl_Box* panel = new Fl_Box(0, 0, WAIT_WIDTH, WAIT_HEIGHT, "Please wait ...");
        panel->box(FL_THIN_UP_BOX);
        panel->labelfont(FL_HELVETICA_BOLD);
        panel->labelsize(16);
        end();
        border(0);
        int x, y, w, h;
        Fl::screen_work_area(x, y, w, h);
        position(x + (w - WAIT_WIDTH) / 2, y + (h - WAIT_HEIGHT) / 2);
    }
};

void Form1::click(const ClickZone& zone) {
    switch (zone.action) {
        case ZoneAction::PLAY: Image6Click(); break;
        case ZoneAction::OPTIONS: std::strcmp(zone.control, "Image5") == 0 ? Image5Click() : Image4Click(); break;
        case ZoneAction::CLOSE: std::strcmp(zone.control, "Image3") == 0 ? Image3Click() : Image2Click(); break;
        case ZoneAction::NONE: break;  // the Intro label: nothing happens
    }
}

extern "C" char** environ;

// The game's environment for a screen of this size.
std::vector<std::string> environment_for_game(int screen_width, int screen_height, const LauncherOptions& options) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.push_back(*e);
    // The player's kelpwar.cfg, as it is when Play is pressed (its faults are the game's to name).
    std::vector<std::string> problems;
    const std::string choice = scale_choice(std::getenv("KELPWAR_SCALE"), read_config_file(CONFIG_FILE, problems));
    return game_environment(environment,
                            window_scale(screen_width, screen_height, choice.empty() ? nullptr : choice.c_str()),
                            options.fullscreen);
}

// The game's window is scaled for the screen the launcher's window is on.
std::vector<std::string> environment_for_game() {
    int x, y, w, h;
    Fl::screen_xywh(x, y, w, h, Fl::screen_num(form1->x(), form1->y()));
    return environment_for_game(w, h, state.options);
}

// Starts the game from the current folder; the launcher stays open and can start it again.
void Form1::Image6Click() {
    starter.start(KELPWAR_GAME_PROGRAM, game_arguments(state.options), environment_for_game());
    form3->hide();
}

void Form1::Image4Click() {
    open_options(state);
    cursor(FL_CURSOR_DEFAULT);
    form2->open();
}

void Form1::Image2Click() {
    form3->hide();
    form2->hide();
    hide();
}

void reap_games(void*) {
    starter.reap(false);
    Fl::repeat_timeout(REAP_INTERVAL, reap_games);
}

// SIGINT and SIGTERM close every window, as Exit does; a game already running is left alone.
// The handler only writes a byte into a pipe that the event loop watches.
int stop_pipe[2] = {-1, -1};

void on_stop_signal(int) {
    const int saved = errno;
    const char byte = 1;
    if (write(stop_pipe[1], &byte, 1) < 0) {
        // the pipe is full: a stop is already on its way
    }
    errno = saved;
}

void stop_now(FL_SOCKET, void*) {
    char bytes[16];
    while (read(stop_pipe[0], bytes, sizeof bytes) > 0) {
    }
    while (Fl_Window* window = Fl::first_window()) window->hide();
}

void watch_stop_signals() {
    if (pipe2(stop_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    Fl::add_fd(stop_pipe[0], FL_READ, stop_now);
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Started by the installed command as: launcher --installed PROGRAMS DATA [ARGUMENTS]. The
// player's own game folder is made or brought up to date, and the launcher works there.
bool enter_player_folder(const Installation& installation) {
    std::string error;
    std::string folder = player_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), error);
    if (!folder.empty() && prepare_player_folder(installation, folder, error) && chdir(folder.c_str()) == 0) return true;
    if (error.empty()) error = "Cannot enter the folder " + folder + ": " + std::strerror(errno) + ".";
    std::fprintf(stderr, "kelpwar: %s\n", error.c_str());
    // Started from the desktop menu nobody reads standard error: say it in a window as well.
    const char* display = std::getenv("DISPLAY");
    if (display && *display) report(error + "\nKelpwar cannot start.");
    return false;
}

// An installed game watches or times a recording in the player's folder as it is, or in the
// shipped data when the player has never played: watching writes nothing, not even the folder.
// The game is the installed program itself. False, with the reason on standard error, when
// neither folder can be entered.
bool enter_folder_to_watch(const Installation& installation, std::string& program) {
    std::string error;
    const std::string folder =
        folder_to_watch_in(installation, player_folder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"), error));
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "kelpwar: Cannot enter the folder %s: %s.\n", folder.c_str(), std::strerror(errno));
        return false;
    }
    program = installation.programs + "/kelpwar";
    return true;
}

// The folder the launcher was started in; empty when it cannot be told.
std::string current_folder() {
    std::vector<char> buffer(4096);
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE || buffer.size() > (1u << 20)) return "";
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// The size of the screen under the pointer, without a window of the launcher's own; 0 x 0 (the
// smallest scale) without an X display. The connection is closed again before the game starts.
void screen_size(int& width, int& height) {
    width = height = 0;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return;
    fl_open_display();
    int x, y;
    Fl::screen_xywh(x, y, width, height);
    fl_close_display();
}

// While the launcher waits for a playback, a SIGTERM sent to it is passed on to the game, which
// stops as it does on its own SIGTERM. SIGINT and SIGHUP from the terminal reach the game anyway
// (it is in the launcher's process group), so the launcher only outlives them to report its status.
volatile sig_atomic_t playing_game = 0;

void pass_on_stop(int number) {
    if (playing_game > 0) kill(pid_t(playing_game), number);
}

// Plays the recording back in the game, started at once as Play starts it: the same switches
// from opt.dat (an installed game without one has the options a new player's folder starts with),
// the same environment, with the playback word and the file added. Returns the game's exit status.
int play_back(const LauncherCommand& command, const std::string& program) {
    LauncherOptions options;
    std::string error;
    struct stat options_file {};
    if (command.installed && lstat(OPTIONS_FILE, &options_file) != 0 && errno == ENOENT) {
        options = first_options();
    } else if (!read_options_file(OPTIONS_FILE, options, error)) {
        std::fprintf(stderr, "kelpwar: %s Every option counts as unchecked.\n", error.c_str());
    }
    int width, height;
    screen_size(width, height);

    sigset_t stop, before;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigprocmask(SIG_BLOCK, &stop, &before);
    const pid_t game =
        starter.start(program, playback_arguments(options, command), environment_for_game(width, height, options));
    if (game < 0) {
        sigprocmask(SIG_SETMASK, &before, nullptr);
        std::fprintf(stderr, "kelpwar: Cannot start the game %s in %s.\n", program.c_str(), current_folder().c_str());
        return 1;
    }
    playing_game = game;
    struct sigaction action {};
    action.sa_handler = pass_on_stop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGINT, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    sigprocmask(SIG_SETMASK, &before, nullptr);
    const int status = starter.wait_for(game);
    playing_game = 0;
    return status < 0 ? 1 : status;
}

// FLTK reads its user options once, from $HOME/.fltk/fltk.org/fltk.prefs, and writes that file
// when it is missing; the launcher writes nothing outside its game folder. So the options are
// read first thing with HOME at /dev/null, under which no folder can be made (not even by root):
// FLTK keeps its defaults and writes nothing. HOME is put back before anything else (the X
// connection, the player's folder, the game) reads it.
void read_toolkit_options_writing_nothing() {
    const char* home = std::getenv("HOME");
    const std::string saved = home ? home : "";
    setenv("HOME", "/dev/null", 1);
    Fl::option(Fl::OPTION_VISIBLE_FOCUS);
    if (home) {
        setenv("HOME", saved.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

}  // namespace

int main(int argc, char** argv) {
    read_toolkit_options_writing_nothing();
    const std::string folder = current_folder();
    const LauncherCommand command = read_command_line(std::vector<std::string>(argv, argv + argc), folder);
    const bool playing_back = !command.playback.empty();
    if (!command.error.empty()) {
        std::fprintf(stderr, "kelpwar: %s\n", command.error.c_str());
        return USAGE_STATUS;
    }
    // The recording is looked for where the player is, before the launcher enters the game folder.
    if (playing_back) {
        std::string error;
        if (command.recording[0] != '/') {
            error = "Cannot read the recording " + command.recording + ": the current folder cannot be told.";
        } else {
            recording_readable(command.recording, error);
        }
        if (!error.empty()) {
            std::fprintf(stderr, "kelpwar: %s\n", error.c_str());
            return 1;
        }
    }
    if (playing_back) {
        std::string program = KELPWAR_GAME_PROGRAM;
        if (command.installed && !enter_folder_to_watch(command.installation, program)) return 1;
        return play_back(command, program);
    }
    if (command.installed && !enter_player_folder(command.installation)) return 1;
    watch_stop_signals();
    Fl::scheme("gtk+");
    Fl::get_system_colors();
    fl_open_display();
    set_program_icon();
    Fl_Window::default_xclass("kelpwar-launcher");
    form1 = new Form1();
    form2 = new Form2();
    form3 = new Form3();
    form1->show();
    drop_border_icons(form1);
    if (!form2->ok_at_start_) report(form2->error_at_start_ + "\nEvery option starts unchecked; press OK in Options to save them.");
    Fl::add_timeout(REAP_INTERVAL, reap_games);
    int result = Fl::run();
    starter.reap(false);
    return result;
}
