// The recorder that writes a run down as it is played, and the player that plays it again.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include "game/record/record.h"

#include "launch_words.h"

uint64_t session_content = 0;

uint64_t session_digest(uint64_t settings, uint64_t level_list, uint64_t menu) {
    constexpr uint64_t K = 0x9E3779B97F4A7C15ull;
    return ((settings * K) ^ level_list) * K ^ menu;
}

namespace {

// The file is brought up to date at least this often: a run cut short loses no more.
constexpr uint32_t WRITE_EVERY_MS = 250;
constexpr const char* ORDINARY_PREFIX = "run-";
constexpr const char* KEPT_PREFIX = "top-";
constexpr const char* EXTENSION = ".kwr";
// More than any one answer adds to a recording (the keys held, every one changed).
constexpr size_t LONGEST_ANSWER = 4096;
// More than any part takes read back: its fixed size, and a frame's words or a level's folder.
constexpr size_t LONGEST_PART_MEMORY = sizeof(RunItem) + recording_block_memory(1024 + LEVEL_DIRECTORY_SIZE);
// Watching never falls further behind the run than this: a slow window is not made to race.
constexpr uint64_t MOST_BEHIND_US = 100000;

uint64_t now_us() {
    return uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

std::string where(int32_t frame) {
    std::string level = "?";
    if (current_level >= 0 && current_level < level_count && current_level < MAX_LEVELS)
        level = level_table[current_level].directory;
    return "frame " + std::to_string(frame) + " of " + level;
}

const char* item_name(RunItem::Type type) {
    switch (type) {
        case RunItem::DEFAULTS: return "nothing new";
        case RunItem::EVENT: return "an event";
        case RunItem::KEYS: return "the keys held";
        case RunItem::MOUSE: return "the pointer";
        case RunItem::PADS: return "the pads";
        case RunItem::OPEN_PADS: return "the pads opened";
        case RunItem::LEVEL: return "a level's loading";
        case RunItem::FRAME_CHECK: return "a frame's state";
        case RunItem::END: return "the run's end";
        case RunItem::ENTRY: return "the top ten's entry";
    }
    return "?";
}

}  // namespace

// ---- Recording ----

RunRecorder::RunRecorder(Platform& inner, const RunHeader& header) : inner_(inner), header_(header_text(header)) {}

RunRecorder::RunRecorder(Platform& inner, const RunHeader& header, const std::string& path)
    : inner_(inner), header_(header_text(header)), path_(path) {
    file_ = std::fopen(path.c_str(), "wbx");
    if (!file_) {
        give_up(std::strerror(errno));
        path_.clear();  // not ours: never renamed
        return;
    }
    if (std::fwrite(header_.data(), 1, header_.size(), file_) != header_.size() || std::fflush(file_) != 0)
        give_up(std::strerror(errno));
    last_write_ = inner_.ticks();
}

RunRecorder::~RunRecorder() {
    // Also on the way out of a stopped run: what was played is written, and a run that entered
    // the top ten is kept as such.
    write_out(true);
    if (file_) std::fclose(file_);
    file_ = nullptr;
    keep_if_entered();
}

void RunRecorder::keep_if_entered() {
    if (entered_top_ten_ && entry_marked_ && !path_.empty() && keep_for_good(path_)) path_.clear();
}

// Stops recording for good: the file keeps what it has, and nothing more is held.
void RunRecorder::stop_recording() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    recording_ = false;
    encoder_.forget();
}

void RunRecorder::give_up(const char* why) {
    std::fprintf(stderr, "Cannot record the run in %s (%s): it goes on unrecorded\n", path_.c_str(), why);
    stop_recording();
}

// Whether the next answer is recorded: a recording never grows past what the reader takes. At
// the first answer that could take it there, recording stops with one line.
bool RunRecorder::taking() {
    if (!recording_) return false;
    const size_t bytes = header_.size() + written_ + encoder_.bytes().size();
    if (encoder_.parts() + 3 <= MAX_RECORDING_ITEMS && bytes + LONGEST_ANSWER <= MAX_RECORDING_BYTES &&
        encoder_.memory() + 3 * LONGEST_PART_MEMORY <= MAX_RECORDING_MEMORY)
        return true;
    write_out(true);
    if (recording_)
        std::fprintf(stderr, "The run's recording%s%s has reached the longest a recording may be (%zu parts, %zu bytes): the rest of the run goes unrecorded\n",
                     path_.empty() ? "" : " in ", path_.c_str(), MAX_RECORDING_ITEMS, MAX_RECORDING_BYTES);
    // A recording kept in memory keeps what it has; one on file has written it.
    if (file_) stop_recording();
    recording_ = false;
    return false;
}

void RunRecorder::write_out(bool now) {
    if (!file_) return;
    const uint32_t ticks = inner_.ticks();
    if (!now && ticks - last_write_ < WRITE_EVERY_MS) return;
    last_write_ = ticks;
    encoder_.settle();
    std::string& bytes = encoder_.bytes();
    if (bytes.empty()) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size() || std::fflush(file_) != 0) {
        give_up(std::strerror(errno));
        return;
    }
    written_ += bytes.size();
    bytes.clear();
}

std::string RunRecorder::text() {
    encoder_.settle();
    return header_ + encoder_.bytes();
}

void RunRecorder::delay(uint32_t milliseconds) {
    inner_.delay(milliseconds);
    write_out(false);
}

bool RunRecorder::next_inner_event(SDL_Event& event) {
    if (pending_.empty()) return false;
    event = pending_.front();
    pending_.erase(pending_.begin());
    return true;
}

// Further moves waiting in the queue right behind this one are taken with it: of the pointer
// only where it ended up reaches the game, and of a run of pad axis motions (a moving stick sends
// its two axes in turn, many times a frame) each axis's last value, in the order the axes first
// moved. The first event of another kind waits for the next read.
void RunRecorder::merge_following(SDL_Event& event) {
    if (event.type != SDL_MOUSEMOTION && event.type != SDL_JOYAXISMOTION) return;
    std::vector<SDL_Event>& axes = merged_;
    axes.clear();
    if (event.type == SDL_JOYAXISMOTION) axes.push_back(event);
    SDL_Event next;
    while (pending_.empty() && inner_.poll_event(next)) {
        if (event.type == SDL_MOUSEMOTION && next.type == SDL_MOUSEMOTION) {
            event = next;
            continue;
        }
        if (event.type == SDL_JOYAXISMOTION && next.type == SDL_JOYAXISMOTION) {
            auto same = std::find_if(axes.begin(), axes.end(), [&](const SDL_Event& e) {
                return e.jaxis.which == next.jaxis.which && e.jaxis.axis == next.jaxis.axis;
            });
            if (same != axes.end())
                *same = next;
            else
                axes.push_back(next);
            continue;
        }
        pending_.push_back(next);
    }
    if (axes.empty()) return;
    event = axes.front();
    pending_.insert(pending_.begin(), axes.begin() + 1, axes.end());
}

bool RunRecorder::poll_event(SDL_Event& event) {
    if (!next_inner_event(event) && !inner_.poll_event(event)) {
        if (taking()) encoder_.poll(nullptr);
        return false;
    }
    merge_following(event);
    event = as_recorded(event);
    if (taking()) encoder_.poll(&event);
    return true;
}

bool RunRecorder::wait_event(SDL_Event& event) {
    write_out(true);
    const uint32_t before = inner_.ticks();
    if (!next_inner_event(event) && !inner_.wait_event(event)) {
        // The queue is broken: written as an empty event, which the player answers the same way.
        std::memset(&event, 0, sizeof event);
        if (taking()) encoder_.wait(event, inner_.ticks() - before);
        return false;
    }
    merge_following(event);
    event = as_recorded(event);
    if (taking()) encoder_.wait(event, inner_.ticks() - before);
    return true;
}

const uint8_t* RunRecorder::key_state() {
    const uint8_t* keys = inner_.key_state();
    if (taking()) encoder_.keys(keys);
    return keys;
}

uint8_t RunRecorder::mouse_state(int* x, int* y) {
    int mx = 0, my = 0;
    const uint8_t buttons = inner_.mouse_state(&mx, &my);
    if (taking()) encoder_.mouse(mx, my, buttons);
    if (x) *x = mx;
    if (y) *y = my;
    return buttons;
}

const PadState& RunRecorder::pad_state() {
    const PadState& pads = inner_.pad_state();
    if (taking()) encoder_.pads(pads);
    return pads;
}

int RunRecorder::open_pads() {
    const int count = inner_.open_pads();
    if (taking()) encoder_.open_pads(count);
    return count;
}

void RunRecorder::level_loaded(int index, const char* directory, uint64_t digest) {
    // A recording made while another recording plays (to compare the two) lets the player check too.
    if (RunTape* tape = dynamic_cast<RunTape*>(&inner_)) tape->level_loaded(index, directory, digest);
    if (taking()) encoder_.level(index, directory ? directory : "", digest);
    write_out(true);
}

void RunRecorder::entering_top_ten(int32_t score, int32_t level) {
    if (RunTape* tape = dynamic_cast<RunTape*>(&inner_)) tape->entering_top_ten(score, level);
    entered_top_ten_ = true;
    const bool marking = taking();
    if (marking) encoder_.entry(score, level);
    write_out(true);
    // Kept only when the file holds the entry: a recording cut before it stands for no entry.
    entry_marked_ = marking && file_ != nullptr;
}

void RunRecorder::run_ended(int result, int32_t last_frame, bool entered_top_ten) {
    if (RunTape* tape = dynamic_cast<RunTape*>(&inner_)) tape->run_ended(result, last_frame, entered_top_ten);
    entered_top_ten_ = entered_top_ten_ || entered_top_ten;
    if (taking()) encoder_.end(result, last_frame);
    write_out(true);
    if (file_) {
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!closed) give_up(std::strerror(errno));
    }
    keep_if_entered();
}

namespace {

bool has_name_of(const std::string& name, const char* prefix) {
    return name.rfind(prefix, 0) == 0 && name.size() > std::strlen(prefix) + std::strlen(EXTENSION) &&
           name.compare(name.size() - std::strlen(EXTENSION), std::string::npos, EXTENSION) == 0;
}

// The bytes of a file, up to one more than a recording may have.
std::string file_bytes(const std::string& path) {
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    char chunk[1 << 16];
    size_t got;
    while (bytes.size() <= MAX_RECORDING_BYTES && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}

// The names of the runs folder's recordings that start with prefix, in the folder's order.
std::vector<std::string> runs_named(const char* prefix) {
    std::vector<std::string> names;
    if (DIR* folder = opendir(RUNS_FOLDER)) {
        while (const dirent* entry = readdir(folder))
            if (has_name_of(entry->d_name, prefix)) names.emplace_back(entry->d_name);
        closedir(folder);
    }
    return names;
}

// Kept runs that no longer stand for an entry of the table join the ordinary runs. The newest
// kept run of an entry is the one the entry stands for. A run whose entry is not in the table
// stays kept while its score would still enter it: only later scores push an entry out, and they
// leave ten scores at least as high, while a table that lost entries some other way (its file made
// anew) holds lower ones. A run whose recording was cut before its entry stands for none; one
// that tells nothing (of an older format) stays kept.
void release_runs_out_of(const TopTen& top_ten) {
    std::vector<std::string> kept = runs_named(KEPT_PREFIX);
    std::sort(kept.rbegin(), kept.rend());
    std::vector<const TopTenEntry*> table;
    int32_t lowest = INT32_MAX;
    for (const TopTenEntry& e : top_ten.entries) {
        table.push_back(&e);
        lowest = std::min(lowest, e.score);
    }
    for (const std::string& name : kept) {
        const std::string path = std::string(RUNS_FOLDER) + "/" + name;
        int32_t score = 0, level = 0;
        const EntryMark mark = recorded_entry(file_bytes(path), score, level);
        if (mark == EntryMark::UNREADABLE) continue;
        if (mark == EntryMark::MARKED) {
            auto in_table = std::find_if(table.begin(), table.end(), [&](const TopTenEntry* e) {
                return e->score == score && int64_t(e->level) == int64_t(level) + 1;
            });
            if (in_table != table.end()) {
                table.erase(in_table);
                continue;
            }
            if (score > lowest) continue;
        }
        const std::string ordinary = std::string(RUNS_FOLDER) + "/" + ORDINARY_PREFIX + name.substr(std::strlen(KEPT_PREFIX));
        struct stat seen;
        if (stat(ordinary.c_str(), &seen) != 0) std::rename(path.c_str(), ordinary.c_str());
    }
}

}  // namespace

std::string new_run_path(std::string& why, const TopTen* top_ten) {
    why.clear();
    if (mkdir(RUNS_FOLDER, 0777) != 0 && errno != EEXIST) {
        why = std::strerror(errno);
        return {};
    }
    if (top_ten) release_runs_out_of(*top_ten);
    std::vector<std::string> ordinary = runs_named(ORDINARY_PREFIX);
    std::sort(ordinary.begin(), ordinary.end());
    for (size_t i = 0; i + RUNS_KEPT <= ordinary.size(); ++i)
        std::remove((std::string(RUNS_FOLDER) + "/" + ordinary[i]).c_str());

    // Named after the time in UTC (no hour comes twice), with a number of two digits for the runs
    // of one second: the names sort as the runs were played.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string stem = std::string(RUNS_FOLDER) + "/" + ORDINARY_PREFIX + stamp;
    std::string path;
    struct stat seen;
    for (int n = 1; n <= 99; ++n) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "-%02d", n);
        path = stem + suffix + EXTENSION;
        if (stat(path.c_str(), &seen) != 0) break;
    }
    return path;
}

bool keep_for_good(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t name_at = slash == std::string::npos ? 0 : slash + 1;
    if (path.compare(name_at, std::strlen(ORDINARY_PREFIX), ORDINARY_PREFIX) != 0) return false;
    const std::string kept = path.substr(0, name_at) + KEPT_PREFIX + path.substr(name_at + std::strlen(ORDINARY_PREFIX));
    return std::rename(path.c_str(), kept.c_str()) == 0;
}

// ---- Playing ----

RunPlayer::RunPlayer(const Recording& recording, PlayMode mode, Platform* watcher)
    : recording_(recording), mode_(mode), watcher_(watcher) {
    started_us_ = watch_clock_us();
}

// Watching keeps to the watcher's clock and waits on it: the real one in the game, a stand-in in
// the tests.
uint64_t RunPlayer::watch_clock_us() { return watcher_ ? uint64_t(watcher_->ticks()) * 1000 : now_us(); }

void RunPlayer::stop(const std::string& why, PlayEnd end) {
    stopped_ = why;
    end_ = end;
    throw GameStopped{};
}

void RunPlayer::look_at_watcher() {
    if (!watcher_) return;
    SDL_Event event;
    while (watcher_->poll_event(event)) {
        if ((event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) || event.type == SDL_QUIT) {
            stop("Stopped watching at " + where(frame_count), PlayEnd::WATCHER);
        }
    }
}

// Watching: the run's clock is held to the real one, so every frame and every screen lasts as
// long as it did.
void RunPlayer::sleep_until_due() {
    look_at_watcher();
    if (mode_ != PlayMode::WATCH) return;
    const uint64_t due = started_us_ + uint64_t(clock_ - 1000) * 1000;
    uint64_t now = watch_clock_us();
    if (now > due + MOST_BEHIND_US) {
        started_us_ += now - due - MOST_BEHIND_US;
        return;
    }
    while (now < due) {
        const uint32_t step = uint32_t(std::min<uint64_t>((due - now + 999) / 1000, 10));
        if (watcher_)
            watcher_->delay(step);
        else
            SDL_Delay(step);
        look_at_watcher();
        now = watch_clock_us();
    }
}

void RunPlayer::frame_mark() {
    if (mode_ != PlayMode::TIME || frame_count == last_frame_seen_) return;
    last_frame_seen_ = frame_count;
    const uint64_t now = now_us();
    if (frame_started_us_ != 0) frame_times_.push_back(uint32_t(std::min<uint64_t>(now - frame_started_us_, UINT32_MAX)));
    frame_started_us_ = now;
}

uint32_t RunPlayer::ticks() {
    frame_mark();
    return clock_;
}

void RunPlayer::delay(uint32_t milliseconds) {
    frame_mark();
    clock_ += milliseconds;
    sleep_until_due();
}

const RunItem* RunPlayer::next(RunItem::Type wanted, const char* read) {
    for (;;) {
        if (defaults_ > 0) {
            --defaults_;
            return nullptr;
        }
        if (at_ >= recording_.items.size()) {
            if (recording_.ended)
                stop("The recording goes on past the end of its run at " + where(frame_count));
            stop("The recording ends at " + where(frame_count) + ": the run was cut short there", PlayEnd::CUT);
        }
        const RunItem& item = recording_.items[at_];
        if (item.type == RunItem::DEFAULTS) {
            defaults_ = item.count;
            ++at_;
            continue;
        }
        if (item.type == RunItem::FRAME_CHECK || item.type == RunItem::ENTRY) {
            ++at_;
            continue;
        }
        if (item.type == wanted) {
            ++at_;
            return &item;
        }
        // A recording of part of a run (a golden replay is one level) ends where its last level
        // ended, and the run goes on from there.
        if (item.type == RunItem::END && item.frame == frame_count) {
            std::string level = "?";
            for (size_t i = at_; i-- > 0;)
                if (recording_.items[i].type == RunItem::LEVEL) {
                    level = recording_.items[i].directory;
                    break;
                }
            stop("The recording ends at frame " + std::to_string(item.frame) + " of " + level +
                     ": the run was cut short there",
                 PlayEnd::CUT);
        }
        stop(std::string("The recording does not fit this game: at ") + where(frame_count) + " it answers " + read +
             " with " + item_name(item.type));
    }
}

// What an event tells of the pointer and the pads: the next answers about them are measured
// from it, as the recorder measured them.
void RunPlayer::hand_out(const RunItem& item) {
    const SDL_Event& e = item.event;
    if (e.type == SDL_MOUSEMOTION || e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
        pointer_x_ = item.x;
        pointer_y_ = item.y;
    }
    if (e.type == SDL_JOYAXISMOTION && e.jaxis.axis < PAD_AXIS_COUNT) pads_.axes[e.jaxis.axis] = e.jaxis.value;
    if ((e.type == SDL_JOYBUTTONDOWN || e.type == SDL_JOYBUTTONUP) && e.jbutton.button < PAD_BUTTON_COUNT)
        pads_.buttons[e.jbutton.button] = e.type == SDL_JOYBUTTONDOWN;
}

bool RunPlayer::poll_event(SDL_Event& event) {
    look_at_watcher();
    const RunItem* item = next(RunItem::EVENT, "a look at the queue");
    if (!item) return false;
    if (item->waited) stop("The recording does not fit this game: at " + where(frame_count) + " it answers a look at the queue with a wait");
    event = item->event;
    hand_out(*item);
    return true;
}

bool RunPlayer::wait_event(SDL_Event& event) {
    if (defaults_ > 0) stop("The recording does not fit this game: at " + where(frame_count) + " it answers a wait with nothing");
    const RunItem* item = next(RunItem::EVENT, "a wait");
    if (!item) stop("The recording does not fit this game: at " + where(frame_count) + " it answers a wait with nothing");
    if (!item->waited) stop("The recording does not fit this game: at " + where(frame_count) + " it answers a wait with a look at the queue");
    clock_ += item->count;
    sleep_until_due();
    frame_started_us_ = mode_ == PlayMode::TIME ? now_us() : 0;
    event = item->event;
    hand_out(*item);
    return event.type != SDL_NOEVENT;
}

const uint8_t* RunPlayer::key_state() {
    if (const RunItem* item = next(RunItem::KEYS, "a look at the keys"))
        for (int k = 0; k < SDLK_LAST; ++k) held_[k] = item->keys.has(k) ? 1 : 0;
    return held_;
}

uint8_t RunPlayer::mouse_state(int* x, int* y) {
    if (const RunItem* item = next(RunItem::MOUSE, "a look at the pointer")) {
        pointer_x_ = item->x;
        pointer_y_ = item->y;
        buttons_ = item->buttons;
    }
    if (x) *x = pointer_x_;
    if (y) *y = pointer_y_;
    return buttons_;
}

const PadState& RunPlayer::pad_state() {
    if (const RunItem* item = next(RunItem::PADS, "a look at the pads")) pads_ = item->pads;
    return pads_;
}

int RunPlayer::open_pads() {
    if (const RunItem* item = next(RunItem::OPEN_PADS, "the opening of the pads")) open_ = int(item->count);
    return open_;
}

void RunPlayer::flip(SDL_Surface* surface) {
    if (mode_ != PlayMode::TIME) {
        SDL_Flip(surface);
        return;
    }
    const uint64_t before = now_us();
    SDL_Flip(surface);
    flip_us_ += now_us() - before;
}

void RunPlayer::level_loaded(int index, const char* directory, uint64_t digest) {
    const std::string name = directory ? directory : "";
    const RunItem* item = next(RunItem::LEVEL, "a level's loading");
    if (!item) stop("The recording does not fit this game: it has no loading of " + name + " where the run loads it");
    if (int(item->count) != index || item->directory != name)
        stop("The recording does not fit this game: it loads " + item->directory + " where the run loads " + name);
    if (item->digest != digest)
        stop("Refused to play " + name + ": its scripts, pictures or sounds differ from those the run was played on");
    frame_started_us_ = 0;
}

void RunPlayer::run_ended(int result, int32_t last_frame, bool entered_top_ten) {
    (void)entered_top_ten;
    const RunItem* item = next(RunItem::END, "the run's end");
    if (!item) stop("The recording does not fit this game: the run ends where the recording goes on");
    if (int(item->count) != result || item->frame != last_frame)
        stop("The recording does not fit this game: the run ended differently at " + where(last_frame));
    end_ = PlayEnd::FINISHED;
}

std::string refusal(const RunHeader& header, uint64_t content) {
    if (header.game_version != KELPWAR_VERSION)
        return "it was recorded by Kelpwar " + header.game_version + ", and this is Kelpwar " + KELPWAR_VERSION;
    if (header.content != content)
        return "it was played on other content: the settings, the level list or the menu's pictures, sounds and "
               "font differ (SCRIPT/misc.scr, SCRIPT/levels.scr, SCRIPT/menu.scr and the files they name)";
    if (header.level < 0 || header.level >= level_count || header.level >= MAX_LEVELS ||
        header.directory != level_table[header.level].directory)
        return "it starts at level " + std::to_string(header.level + 1) + " (" + header.directory +
               "), which this game's level list does not have";
    return {};
}

std::string timing_report(const std::vector<uint32_t>& frame_times, uint64_t flip_us) {
    if (frame_times.empty()) return "No frame of play was timed\n";
    std::vector<uint32_t> sorted = frame_times;
    std::sort(sorted.begin(), sorted.end());
    uint64_t total = 0;
    for (uint32_t t : sorted) total += t;
    const size_t n = sorted.size();
    const double mean = double(total) / double(n);
    const double median = n % 2 ? sorted[n / 2] : (double(sorted[n / 2 - 1]) + sorted[n / 2]) / 2;
    const size_t p99_at = std::min(n - 1, (n * 99 + 99) / 100 - 1);
    char text[512];
    std::snprintf(text, sizeof text,
                  "Frames timed: %zu\nMean frame time: %.3f ms\nMedian frame time: %.3f ms\n"
                  "99th percentile: %.3f ms\nWorst frame time: %.3f ms\nFlip share: %.1f %%\n",
                  n, mean / 1000, median / 1000, sorted[p99_at] / 1000.0, sorted.back() / 1000.0,
                  total ? 100.0 * double(flip_us) / double(total) : 0.0);
    return text;
}
