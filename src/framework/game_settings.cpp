/*
 * Maps the settings asset's field names to members and writes a changed switch through to the
 * preference store. The setters change the member first, so readers see the new value whether or
 * not a store is installed; nothing here reads the stored text back.
 */
#include "framework/game_settings.h"

#include "core/save_store.h"

namespace TAVRIN {

void GameSettings::DeclareFields(engine::Fields<GameSettings>& f) {
    f.Field("soundStatus", &GameSettings::soundStatus)
        .Field("vibrateStatus", &GameSettings::vibrateStatus)
        .Field("url_Android_PrivacyPolicy", &GameSettings::url_Android_PrivacyPolicy)
        .Field("url_iOS_PrivacyPolicy", &GameSettings::url_iOS_PrivacyPolicy)
        .Field("url_Android", &GameSettings::url_Android)
        .Field("url_iOS", &GameSettings::url_iOS)
        .Field("url_Android_MoreGames", &GameSettings::url_Android_MoreGames)
        .Field("url_iOS_MoreGames", &GameSettings::url_iOS_MoreGames)
        .Field("recordKey", &GameSettings::recordKey)
        .Field("developerPasswordHash", &GameSettings::developerPasswordHash);
}

void GameSettings::SetSoundStatus(bool value) {
    soundStatus = value;
    // Without an installed store the choice lasts only as long as this instance.
    if (SaveStore::installed()) SaveStore::SetString(kSoundKey, BoolText(value));
}

void GameSettings::SetVibrateStatue(bool value) {
    vibrateStatus = value;
    if (SaveStore::installed()) SaveStore::SetString(kVibrateKey, BoolText(value));
}

}  // namespace TAVRIN
