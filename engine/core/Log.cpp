/*
 * Sends a log line to the current world, if there is one, and to a coloured stderr logger when its
 * level reaches the console minimum.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>

#include "engine/core/World.h"

namespace engine::Log {
namespace {

std::atomic<int> gConsoleLevel{static_cast<int>(LogLevel::Info)};

spdlog::logger& Console() {
    static auto logger = [] {
        auto l = spdlog::stderr_color_mt("tumbleroo");
        l->set_pattern("%H:%M:%S.%e %^%L%$ %v");
        // Lets spdlog pass everything, so that gConsoleLevel alone decides.
        l->set_level(spdlog::level::trace);
        return l;
    }();
    return *logger;
}

}  // namespace

void SetConsoleLevel(LogLevel level) {
    gConsoleLevel = static_cast<int>(level);
}

void Write(LogLevel level, std::string_view line) {
    if (World* world = World::TryCurrent()) world->AppendLog(level, line);
    if (static_cast<int>(level) < gConsoleLevel) return;
    // Indexed by LogLevel, so the order must match the enum: Warning is 2 and picks warn.
    static constexpr spdlog::level::level_enum kLevels[] = {spdlog::level::debug, spdlog::level::info,
                                                            spdlog::level::warn, spdlog::level::err};
    Console().log(kLevels[static_cast<int>(level)], "{}", line);
}

}  // namespace engine::Log
