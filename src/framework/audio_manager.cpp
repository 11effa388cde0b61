/*
 * Turns sound names into playback on audio sources created at wake-up, and keeps two saved
 * switches in step with their buttons, the global audio pause and the haptics flag. Waking builds
 * the sources first, then shows the saved switch state and binds the taps; the theme starts later,
 * in OnStart. A tap writes the store and then calls ApplySwitches, which reads the values back
 * from there, so the store is the single source for both switches. Lookups that fail are logged
 * once per name and otherwise ignored.
 */
#include "framework/audio_manager.h"

#include <algorithm>

#include "core/save_store.h"
#include "framework/extentions.h"
#include "framework/game_settings.h"
#include "framework/helper.h"
#include "framework/sound_constants.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/object_handle.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/services/services.h"
#include "platform/ui/button.h"

using TAVRIN::Extentions;

void AudioManager::DeclareFields(engine::Fields<AudioManager>& f) {
    Singleton<AudioManager>::DeclareFields(f);
    f.Field("sounds", &AudioManager::sounds)
        .Field("themes", &AudioManager::themes)
        .Field("soundButtons", &AudioManager::soundButtons)
        .Field("vibrationButtons", &AudioManager::vibrationButtons);
}

void AudioManager::OnAwake() {
    Singleton<AudioManager>::OnAwake();
    CreateSources();

    // A key that was never saved reads as true, so both switches start on.
    ToggleButton(soundButtons, SaveStore::GetBool(kMusicKey, true));
    ToggleButton(vibrationButtons, SaveStore::GetBool(kVibrationKey, true));
    ApplySwitches();

    BindSwitch(soundButtons, &AudioManager::MuteToggle);
    BindSwitch(vibrationButtons, &AudioManager::VibrateToggle);
}

void AudioManager::OnStart() {
    // With no themes listed nothing starts by itself, even if `sounds` has a theme entry with its
    // own clip.
    if (!themes.empty()) Play(TAVRIN::SoundConstants::Clip_Theme);
}

void AudioManager::CreateSources() {
    for (Sound& sound : sounds) {
        auto& source = object().AddComponent<engine::AudioSource>();
        // SetClip names the missing clip and the ones that exist.
        source.SetClip(std::string_view(sound.clip));
        source.SetVolume(sound.volume);
        source.SetPitch(sound.pitch);
        source.SetLoop(sound.loop);
        // Play, Stop and Enigine all reach the source through this pointer, and treat an entry
        // where it is still null as missing.
        sound.source = &source;
    }
}

void AudioManager::BindSwitch(const std::vector<engine::SceneObject*>& buttons,
                              void (AudioManager::*toggle)(bool)) {
    // The "on" object switches off when tapped, the "off" one switches on.
    engine::ObjectHandle self = object().handle();
    // Entries past the second are ignored, and a null object or one without a Button is skipped,
    // so a partly wired pair still works.
    for (size_t i = 0; i < std::min<size_t>(buttons.size(), 2); ++i) {
        if (!buttons[i]) continue;
        auto* button = buttons[i]->GetComponent<engine::Button>();
        if (!button) continue;
        const bool turnOn = i == 1;
        // The buttons belong to the overlay, so a tap could arrive after this manager is gone; the
        // handle is checked before `this` is touched.
        button->AddOnClick([self, this, toggle, turnOn] {
            if (self.Alive()) (this->*toggle)(turnOn);
        });
    }
}

Sound* AudioManager::Find(std::string_view name) {
    auto it = std::find_if(sounds.begin(), sounds.end(),
                           [name](const Sound& s) { return s.name == name; });
    // The pointer leads into `sounds` itself, so adding or removing entries invalidates it.
    return it == sounds.end() ? nullptr : &*it;
}

void AudioManager::ReportMissing(std::string_view name) {
    if (std::find(reportedMissing_.begin(), reportedMissing_.end(), name) != reportedMissing_.end())
        return;
    reportedMissing_.emplace_back(name);
    engine::LogError("AudioManager: no sound named '" + std::string(name) +
                     "' in the sound list; add an entry with that name to `sounds` "
                     "(assets/templates/audio_manager.json)");
}

void AudioManager::Play(std::string_view name) {
    Sound* sound = Find(name);
    if (!sound || !sound->source) {
        ReportMissing(name);
        return;
    }
    if (name == TAVRIN::SoundConstants::Clip_Theme && !themes.empty()) {
        // The result is used directly as an index, which relies on the upper bound being
        // exclusive: with three themes, pick has to be 0, 1 or 2.
        const int pick = TAVRIN::Helper::RandomInt(0, static_cast<int>(themes.size()));
        sound->source->SetClip(std::string_view(themes[static_cast<size_t>(pick)]));
    }
    sound->source->Play();
}

void AudioManager::Stop(std::string_view name) {
    Sound* sound = Find(name);
    if (!sound || !sound->source) {
        ReportMissing(name);
        return;
    }
    sound->source->Stop();
}

void AudioManager::Enigine(float pitch) {
    // The index is 3, so the list needs at least four entries before it may be read.
    if (sounds.size() <= kEngineIndex || !sounds[kEngineIndex].source) {
        ReportMissing("Engine (entry 3)");
        return;
    }
    sounds[kEngineIndex].source->SetPitch(pitch);
}

void AudioManager::OnVibrate(engine::HapticKind kind) {
    // No rumble stand-in: the game asks for the phone's haptic alone.
    engine::Haptics* h = haptics();
    if (!h) {
        if (!reportedNoHaptics_) {
            reportedNoHaptics_ = true;
            engine::LogWarning(
                "AudioManager: the world has no Services, so haptics go nowhere; add "
                "engine::Services as a subsystem");
        }
        return;
    }
    h->Play(kind, false);
}

void AudioManager::MuteToggle(bool isOn) {
    // The store must be written before ApplySwitches runs, because that reads the key again
    // instead of taking isOn.
    SaveStore::SetBool(kMusicKey, isOn);
    ToggleButton(soundButtons, isOn);
    ApplySwitches();
}

void AudioManager::VibrateToggle(bool isOn) {
    SaveStore::SetBool(kVibrationKey, isOn);
    ToggleButton(vibrationButtons, isOn);
    ApplySwitches();
}

void AudioManager::ApplySwitches() {
    const TAVRIN::GameSettings* settings = TAVRIN::GameSettings::Instance();
    const bool soundOn = SaveStore::GetBool(kMusicKey, true);
    const bool vibrationOn = SaveStore::GetBool(kVibrationKey, true);
    // Without a GameSettings instance only the saved switches decide. Note the polarity: a true
    // SoundStatus() pauses audio, while a true VibrateStatue() lets haptics run.
    audio().SetPaused(!soundOn || (settings && settings->SoundStatus()));
    if (engine::Haptics* h = haptics())
        h->SetActive(vibrationOn && (!settings || settings->VibrateStatue()));
}

void AudioManager::ToggleButton(const std::vector<engine::SceneObject*>& buttons,
                                bool isZeroIndexEnable) {
    auto set = [](engine::SceneObject* o, bool shown) {
        if (shown) {
            Extentions::Show(o);
        } else {
            Extentions::Hide(o);
        }
    };
    // Each index is checked on its own, so a list holding one object just shows or hides that one.
    if (!buttons.empty()) set(buttons[0], isZeroIndexEnable);
    if (buttons.size() > 1) set(buttons[1], !isZeroIndexEnable);
}

engine::Haptics* AudioManager::haptics() const {
    if (auto* services = world()->GetSubsystem<engine::Services>()) return &services->haptics();
    return nullptr;
}

engine::Audio& AudioManager::audio() const {
    return engine::Audio::Of(*world());
}
