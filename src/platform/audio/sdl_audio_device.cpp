/*
 * Connects SDL's audio output to the mixer. Open starts the subsystem, opens the device, gives the
 * mixer the rate obtained and only then lets playback run. From there SDL's thread calls Callback,
 * which has the mixer fill each buffer. The destructor closes the device before it releases the
 * subsystem.
 */
#include "platform/audio/sdl_audio_device.h"

#include <SDL2/SDL.h>

#include "platform/audio/mixer.h"

namespace engine {

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(Mixer& mixer, std::string* error) {
    auto fail = [&](std::string message) -> std::unique_ptr<SdlAudioDevice> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return fail(std::string("SDL audio could not start (") + SDL_GetError() +
                    "); check SDL_AUDIODRIVER or run with --headless for silent audio");
    SDL_AudioSpec want{};
    want.freq = 48000;
    // Native-endian floats in two channels are the layout Render writes, so the callback needs no
    // conversion.
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms: short enough for effects, long enough not to starve
    want.callback = &SdlAudioDevice::Callback;
    // The callback gets the mixer itself, because the SdlAudioDevice object does not exist yet.
    want.userdata = &mixer;
    SDL_AudioSpec got{};
    // Only the rate may differ; SDL converts any other format for us.
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        // The message is built before the subsystem shuts down, which could change SDL's error
        // text. The shutdown has to happen here, since no object exists whose destructor would do
        // it.
        std::string message = std::string("no audio output could be opened (") + SDL_GetError() +
                              "); check the sound server or run with --headless";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(std::move(message));
    }
    // SDL opens devices paused, so the rate is set before the first Render. With 48000 assumed on
    // a 44100 Hz device, sounds would play at about 0.92 of their speed and lower in pitch.
    mixer.SetSampleRate(got.freq);
    const char* driver = SDL_GetCurrentAudioDriver();
    // The constructor is private, so std::make_unique cannot call it.
    auto opened = std::unique_ptr<SdlAudioDevice>(
        new SdlAudioDevice(device, got.freq, driver ? driver : "unknown"));
    SDL_PauseAudioDevice(device, 0);
    return opened;
}

SdlAudioDevice::SdlAudioDevice(uint32_t device, int sampleRate, std::string driver)
    : device_(device), sampleRate_(sampleRate), driver_(std::move(driver)) {}

SdlAudioDevice::~SdlAudioDevice() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioDevice::description() const {
    return "SDL " + driver_ + ", " + std::to_string(sampleRate_) + " Hz stereo";
}

// A stereo frame takes 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
void SdlAudioDevice::Callback(void* user, uint8_t* stream, int bytes) {
    static_cast<Mixer*>(user)->Render(reinterpret_cast<float*>(stream),
                                      bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace engine
