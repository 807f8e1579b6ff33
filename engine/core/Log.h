#pragma once
#include <fmt/core.h>

#include <exception>

#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// The system's log. Messages carry their own class prefix ("TableManager: ...") and use the game's
// "{0}" placeholders, which fmt accepts as they stand. A format string that does not fit its
// arguments is logged as it stands rather than thrown: messages often come from data.
namespace Log {

void Write(LogLevel level, std::string_view line);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return std::string(pattern);
    } else {
        try {
            return fmt::vformat(pattern, fmt::make_format_args(args...));
        } catch (const std::exception&) {
            return std::string(pattern);
        }
    }
}

template <class... Args>
void Debug(std::string_view pattern, const Args&... args) {
    Write(LogLevel::Debug, Format(pattern, args...));
}
template <class... Args>
void Info(std::string_view pattern, const Args&... args) {
    Write(LogLevel::Info, Format(pattern, args...));
}
template <class... Args>
void Warning(std::string_view pattern, const Args&... args) {
    Write(LogLevel::Warning, Format(pattern, args...));
}
template <class... Args>
void Error(std::string_view pattern, const Args&... args) {
    Write(LogLevel::Error, Format(pattern, args...));
}

// Process-wide minimum level for lines printed to the console (captured lines keep every level).
void SetConsoleLevel(LogLevel level);

}  // namespace Log
}  // namespace engine
