#pragma once
// GameSettings: the app-wide settings asset (assets/settings.json): the
// settings panel's two switches, the store and policy links, the key that
// seals saved records and the hash of the developer pass phrase. The
// switches' values in the file are their defaults; setting one through
// SoundStatus / VibrateStatue also writes it to the preference store ("Sound"
// and "Vibrate", as the text "True" or "False") so that the settings panel
// can start from the player's choice next time.
//
// A SingletonScriptable: one process-wide instance read from the asset file
// on first use, owned by its base.

#include <string>
#include <string_view>

#include "framework/singleton_scriptable.h"
#include "platform/core/fields.h"

namespace TAVRIN {

class GameSettings : public SingletonScriptable<GameSettings> {
public:
    static constexpr std::string_view kAssetName = "settings";
    static constexpr std::string_view kTypeName = "GameSettings";
    static constexpr const char* kSoundKey = "Sound";
    static constexpr const char* kVibrateKey = "Vibrate";

    // True: all game audio is paused (sound off).
    bool soundStatus = false;
    // True: haptics are allowed.
    bool vibrateStatus = false;
    std::string url_Android_PrivacyPolicy;
    std::string url_iOS_PrivacyPolicy;
    std::string url_Android;
    std::string url_iOS;
    std::string url_Android_MoreGames;
    std::string url_iOS_MoreGames;
    // Base64 key sealing the saved records (read by the executable).
    std::string recordKey;
    // Argon2id hash of the developer options' pass phrase (engine::Passphrase).
    std::string developerPasswordHash;

    bool SoundStatus() const { return soundStatus; }
    void SetSoundStatus(bool value);
    bool VibrateStatue() const { return vibrateStatus; }
    void SetVibrateStatue(bool value);

    // The phone build is Android: its links.
    const std::string& PrivacyPolicy() const { return url_Android_PrivacyPolicy; }
    const std::string& AppUrl() const { return url_Android; }
    const std::string& MoreGames() const { return url_Android_MoreGames; }

    // "True" or "False", as the switches are stored.
    static const char* BoolText(bool value) { return value ? "True" : "False"; }

    static void DeclareFields(engine::Fields<GameSettings>& f);
};

}  // namespace TAVRIN
