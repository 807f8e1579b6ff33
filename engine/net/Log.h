#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine::net {

// Where the network code writes its log lines. The world integration routes them into the
// engine's log; tests capture them. The default writes warnings and errors to stderr.
enum class LogLevel : uint8_t { Debug, Info, Warning, Error };
using LogSink = std::function<void(LogLevel, std::string_view)>;
LogSink DefaultLogSink();

}  // namespace engine::net
