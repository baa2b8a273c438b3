/*
 * Sends each log line to up to three places: an open file, stderr and a bounded in-memory tail.
 * They share one state behind one mutex, so lines from several threads do not mix and a file is
 * never closed in the middle of a write.
 */
#include "platform/engine/log.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>

namespace engine::log {

namespace {
struct State {
    std::mutex m;
    std::FILE* file = nullptr;
    std::deque<std::string> tail;
#ifdef NDEBUG
    bool toStderr = std::getenv("BISKOTA_LOG_STDERR") != nullptr;
#else
    bool toStderr = true;
#endif
};
// Built on first use, so logging works even from another file's static initialisers.
State& S() {
    static State s;
    return s;
}
constexpr std::size_t kTail = 200;
const char* Prefix(Level l) {
    switch (l) {
        case Level::Info:
            return "";
        case Level::Warning:
            return "warning: ";
        case Level::Error:
            return "error: ";
    }
    return "";
}
}  // namespace

void Write(Level level, std::string_view line) {
    auto& s = S();
    std::lock_guard lock(s.m);
    std::string text = std::string(Prefix(level)) + std::string(line);
    if (s.file) {
        std::fputs(text.c_str(), s.file);
        std::fputc('\n', s.file);
        // Flushed per line so that the last lines reach the file even if the program then crashes.
        std::fflush(s.file);
    }
    if (s.toStderr) std::fprintf(stderr, "[log] %s\n", text.c_str());
    s.tail.push_back(std::move(text));
    if (s.tail.size() > kTail) s.tail.pop_front();
}

bool OpenFile(const std::string& path) {
    auto& s = S();
    std::lock_guard lock(s.m);
    // The old file is closed first; if the new one fails to open, writing goes on without a file.
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void CloseFile() {
    auto& s = S();
    std::lock_guard lock(s.m);
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
}

std::vector<std::string> Tail(std::size_t n) {
    auto& s = S();
    std::lock_guard lock(s.m);
    // Asking for more lines than there are gives them all.
    n = std::min(n, s.tail.size());
    return {s.tail.end() - static_cast<std::ptrdiff_t>(n), s.tail.end()};
}

void ClearTail() {
    auto& s = S();
    std::lock_guard lock(s.m);
    s.tail.clear();
}

void SetStderr(bool on) {
    auto& s = S();
    std::lock_guard lock(s.m);
    s.toStderr = on;
}

}  // namespace engine::log
