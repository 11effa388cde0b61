#include "platform/window/system_diagnostics.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "platform/core/log.h"

namespace engine {
namespace {

void SdlLine(void*, int category, SDL_LogPriority priority, const char* message) {
    (void)category;
    (void)priority;
    LogInfo(std::string("SDL: ") + (message ? message : ""));
}

// ALSA's error handler type: (file, line, function, err, printf format, ...).
using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetHandler = int (*)(AlsaHandler);

void AlsaLine(const char* file, int line, const char* function, int err, const char* format, ...) {
    (void)file;
    (void)line;
    (void)err;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format ? format : "", args);
    va_end(args);
    LogInfo(std::string("ALSA: ") + (function ? function : "") + ": " + text);
}

// SDL opens ALSA itself when audio starts; opening the same library first
// gives the handler to the copy SDL will use. Without ALSA there is nothing
// to quiet. The library stays loaded for the process, as SDL keeps it.
void RouteAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    auto set = reinterpret_cast<AlsaSetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(&AlsaLine);
}

}  // namespace

void RouteSystemDiagnostics() {
    static bool routed = false;
    if (routed) return;
    routed = true;
    SDL_LogSetOutputFunction(&SdlLine, nullptr);
    RouteAlsa();
}

}  // namespace engine
