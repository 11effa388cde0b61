#pragma once
// Diagnostic lines. They carry no behaviour: game code logs and moves on.
// By default lines go to standard error; tests and the host can route them.

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }
inline void LogWarning(std::string_view m) { Log(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Replaces the sink; returns the previous one. An empty sink restores stderr.
LogSink SetLogSink(LogSink sink);
// Info lines are dropped unless verbose (the host's --verbose, or tests).
void SetLogVerbose(bool verbose);

}  // namespace engine
