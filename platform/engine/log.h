#pragma once
// The diagnostic log: lines go to the log file in the data folder, to stderr in debug builds (or with
// BISKOTA_LOG_STDERR=1), and to a small in-memory tail for the console. Never shown to the player.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

enum class Level { Info, Warning, Error };

void Write(Level level, std::string_view line);
// Opens (appends to) the log file; lines written before it are kept in the tail only.
bool OpenFile(const std::string& path);
void CloseFile();
// The last `n` lines, oldest first.
std::vector<std::string> Tail(std::size_t n);
void ClearTail();
void SetStderr(bool on);

template <class... A>
void Info(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Warn(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Warning, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void Error(fmt::format_string<A...> f, A&&... a) {
    Write(Level::Error, fmt::format(f, std::forward<A>(a)...));
}

}  // namespace engine::log
