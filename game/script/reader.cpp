// The one reader every script loader uses: words, substring keys and scanf-like values.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/script/script.h"

// The fuzzers' coverage tracing leaves out a function marked so (clang's fuzzer builds only).
#if defined(__clang__)
#define NOT_TRACED_BY_FUZZERS __attribute__((no_sanitize("coverage")))
#else
#define NOT_TRACED_BY_FUZZERS
#endif

namespace {

// Scripts are small; a file larger than this is junk and only its start is read.
constexpr size_t MAX_SCRIPT_BYTES = 16u << 20;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

FileHook file_hook = nullptr;

}  // namespace

void set_file_hook(FileHook hook) { file_hook = hook; }

bool hooked_file(const char* path, const char** data, size_t* size) {
    return file_hook && path && file_hook(path, data, size);
}

ScriptReader::ScriptReader(const char* path, bool report_missing) : path_(path ? path : "") {
    const char* data = nullptr;
    size_t size = 0;
    FILE* file = nullptr;
    note_content_file(path);
    if (hooked_file(path, &data, &size)) {
        if (data) {
            open_ = true;
            text_.assign(data, size < MAX_SCRIPT_BYTES ? size : MAX_SCRIPT_BYTES);
            return;
        }
    } else if (path) {
        file = std::fopen(path, "r");
    }
    if (!file) {
        if (report_missing) std::fprintf(stderr, "Nemohu nahrat soubor : %s\n", path_.c_str());
        return;
    }
    open_ = true;
    char chunk[4096];
    size_t got;
    while (text_.size() < MAX_SCRIPT_BYTES && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text_.append(chunk, got);
    }
    std::fclose(file);
}

void ScriptReader::skip_space() {
    while (pos_ < text_.size() && is_space(text_[pos_])) ++pos_;
}

bool ScriptReader::parse_word(std::string& word) {
    skip_space();
    if (at_end()) return false;
    size_t start = pos_;
    while (pos_ < text_.size() && !is_space(text_[pos_])) ++pos_;
    word.assign(text_, start, pos_ - start);
    return true;
}

// An optionally signed decimal; nothing is consumed when it does not start like one.
bool ScriptReader::parse_int(int32_t& value) {
    skip_space();
    size_t p = pos_;
    bool negative = false;
    if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) negative = text_[p++] == '-';
    if (p >= text_.size() || !is_digit(text_[p])) return false;
    int64_t magnitude = 0;
    while (p < text_.size() && is_digit(text_[p])) {
        if (magnitude <= INT64_C(1) << 32) magnitude = magnitude * 10 + (text_[p] - '0');
        ++p;
    }
    int64_t v = negative ? -magnitude : magnitude;
    if (v > INT32_MAX) v = INT32_MAX;
    if (v < INT32_MIN) v = INT32_MIN;
    value = static_cast<int32_t>(v);
    pos_ = p;
    return true;
}

bool ScriptReader::parse_float(float& value) {
    skip_space();
    if (at_end()) return false;
    const char* start = text_.c_str() + pos_;
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(start, &end);
    if (end == start || !std::isfinite(v)) return false;
    value = v;
    pos_ += static_cast<size_t>(end - start);
    return true;
}

bool ScriptReader::next_word(std::string& word) {
    std::string w;
    if (!parse_word(w)) return false;
    word.swap(w);
    return true;
}

bool ScriptReader::read_int(int32_t& target) {
    bool ok = parse_int(target);
    if (ok) skip_space();
    return ok;
}

bool ScriptReader::read_float(float& target) {
    bool ok = parse_float(target);
    if (ok) skip_space();
    return ok;
}

bool ScriptReader::read_name(std::string& target) {
    bool ok = next_word(target);
    if (ok) skip_space();
    return ok;
}

int ScriptReader::read_pattern(const char* format, std::initializer_list<ScanTarget> targets) {
    const ScanTarget* target = targets.begin();
    int stored = 0;
    auto input_failure = [&] { return stored == 0 ? SCAN_EOF : stored; };
    for (const char* f = format; *f; ++f) {
        if (is_space(*f)) {
            skip_space();
            continue;
        }
        if (*f == '%' && (f[1] == 'd' || f[1] == 'f' || f[1] == 's')) {
            ++f;
            skip_space();
            if (at_end()) return input_failure();
            if (target == targets.end()) return stored;
            bool ok = false;
            switch (target->kind()) {
                case ScanTarget::INT: ok = *f == 'd' && parse_int(*target->as_int()); break;
                case ScanTarget::FLOAT: ok = *f == 'f' && parse_float(*target->as_float()); break;
                case ScanTarget::WORD: ok = *f == 's' && parse_word(*target->as_word()); break;
            }
            if (!ok) return stored;
            ++target;
            ++stored;
            continue;
        }
        if (at_end()) return input_failure();
        if (text_[pos_] != *f) return stored;
        ++pos_;
    }
    return stored;
}

// A word's text ends at its first NUL byte, as C text does: a key after one is not in the word.
// Every word of a script is tested against every key of its loader, so this search is the
// loaders' inner loop. It is written out rather than left to strstr, which the sanitizers wrap in
// checks costing several times the search, and the fuzzers' tracing leaves it alone:
// a call per compared character would cost more still, and the keys it could point the fuzzer
// to are in the fuzzers' dictionaries already.
NOT_TRACED_BY_FUZZERS bool has_key(const std::string& word, const char* key) {
    if (*key == '\0') return true;
    for (const char* at = word.c_str(); *at != '\0'; ++at) {
        if (*at != *key) continue;
        size_t i = 1;
        while (key[i] != '\0' && at[i] == key[i]) ++i;
        if (key[i] == '\0') return true;
    }
    return false;
}

void copy_bounded(char* field, size_t size, const std::string& text) {
    if (size == 0) return;
    size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}
