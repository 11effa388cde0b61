#pragma once
// AudioManager: the one place where the game plays sounds and triggers
// vibration. Game code names a sound ("Unlock", "Stack", ...; see
// TAVRIN::SoundConstants) and the manager plays the one audio source it made
// for that entry of `sounds`, so two plays of a name never overlap. It also
// keeps the player's two switches, sound and vibration, under the
// preference keys "IsPlayMusic" and "IsVibration": the sound switch acts
// through the engine's global audio pause, the vibration switch through the
// haptics service's global flag. The settings panel's own pair of
// switches (TAVRIN::GameSettings) can silence either as well.
//
// A scene singleton. It owns the audio sources it adds to its own object at
// wake-up (through that object); it refers to the switch buttons, which the
// scene's overlay owns, and reaches the haptics through the world's
// Services. Entry 3 of `sounds` is the vehicle engine, addressed by position.
//
// Scene wiring: `soundButtons` and `vibrationButtons` each name two overlay
// objects, [0] shown while the switch is on and [1] while it is off. When
// they carry a Button, tapping [0] turns the switch off and tapping [1]
// turns it on again.

#include <string>
#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "framework/sound.h"
#include "platform/core/component.h"
#include "platform/services/haptics.h"

namespace engine {
class Audio;
class SceneObject;
}  // namespace engine

class AudioManager : public engine::ComponentOf<AudioManager, Singleton<AudioManager>> {
public:
    static constexpr std::string_view kTypeName = "AudioManager";
    // The position of the engine sound in `sounds`.
    static constexpr size_t kEngineIndex = 3;
    static constexpr const char* kMusicKey = "IsPlayMusic";
    static constexpr const char* kVibrationKey = "IsVibration";

    std::vector<Sound> sounds;
    // Background tracks (clip names); one is picked at random whenever "Theme" plays.
    std::vector<std::string> themes;
    std::vector<engine::SceneObject*> soundButtons;
    std::vector<engine::SceneObject*> vibrationButtons;

    // Plays the first entry called `name` from its beginning (restarting it
    // when it plays already); "Theme" first takes a random track of `themes`.
    void Play(std::string_view name);
    void Stop(std::string_view name);
    // Sets the pitch of the engine sound (entry 3, whatever its name).
    void Enigine(float pitch);
    // One haptic of that kind; nothing while vibration is switched off.
    void OnVibrate(engine::HapticKind kind);
    // The sound switch: stores it, flips soundButtons, pauses or resumes all audio.
    void MuteToggle(bool isOn);
    // The vibration switch: stores it, flips vibrationButtons, sets the haptics flag.
    void VibrateToggle(bool isOn);
    // Sets the global audio pause and the haptics flag from both sets of
    // switches: these and the settings panel's (TAVRIN::GameSettings). Sound
    // plays only while both allow it, and the same for vibration.
    void ApplySwitches();
    // Shows buttons[0] and hides buttons[1] when true, the reverse when false.
    static void ToggleButton(const std::vector<engine::SceneObject*>& buttons,
                             bool isZeroIndexEnable);

    // The entry called `name`, or null.
    Sound* Find(std::string_view name);

    void OnStart() override;

    static void DeclareFields(engine::Fields<AudioManager>& f);

protected:
    void OnAwake() override;

private:
    void CreateSources();
    void BindSwitch(const std::vector<engine::SceneObject*>& buttons,
                    void (AudioManager::*toggle)(bool));
    engine::Haptics* haptics() const;
    engine::Audio& audio() const;
    // Logs once per name that the sound list lacks it.
    void ReportMissing(std::string_view name);

    std::vector<std::string> reportedMissing_;
    bool reportedNoHaptics_ = false;
};
