/*
 * Drops Info lines unless verbose, then hands each remaining message to the installed sink or,
 * without one, to stderr.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <string>

namespace engine {
namespace {

LogSink& sink() {
    static LogSink s;
    return s;
}
bool verbose = false;

}  // namespace

void Log(LogLevel level, std::string_view message) {
    if (level == LogLevel::Info && !verbose) return;
    if (sink()) {
        sink()(level, message);
        return;
    }
    static const char* const kPrefix[] = {"", "warning: ", "error: "};
    // The length is passed because a string_view need not end in a null; Warning, value 1, picks
    // "warning: ".
    std::fprintf(stderr, "%s%.*s\n", kPrefix[static_cast<int>(level)],
                 static_cast<int>(message.size()), message.data());
}

LogSink SetLogSink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void SetLogVerbose(bool v) { verbose = v; }

}  // namespace engine
