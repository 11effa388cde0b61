#include "core/tutorial_manager.h"

#include <limits>

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"

const TutorialLevels* TutorialManager::currentLevel() const {
    const GameManager* gm = GameManager::Instance();
    const int index = gm ? gm->customLevel : 0;
    if (index < 0 || index >= static_cast<int>(_TutorialLevels.size())) return nullptr;
    return &_TutorialLevels[static_cast<size_t>(index)];
}

void TutorialManager::OnStart() {
    const TutorialLevels* levels = currentLevel();
    // Past the last destination means done; below 0 is not a step.
    destinationCount = SaveStore::GetIntInRange(
        PrefsKey::DestinationCount, 0, 0,
        levels ? static_cast<int>(levels->destinations.size()) : std::numeric_limits<int>::max());
    const GameManager* gm = GameManager::Instance();
    const bool guided = gm && gm->customLevel <= 1;
    if (levels && guided && destinationCount < static_cast<int>(levels->destinations.size()))
        destination = levels->destinations[static_cast<size_t>(destinationCount)];
}

void TutorialManager::ChangeDestination() {
    if (destinationCount < std::numeric_limits<int>::max()) ++destinationCount;
    SaveStore::SetInt(PrefsKey::DestinationCount, destinationCount);
    const TutorialLevels* levels = currentLevel();
    if (!levels || destinationCount >= static_cast<int>(levels->destinations.size())) return;
    const GameManager* gm = GameManager::Instance();
    if (!gm || gm->customLevel > 1) return;
    const auto i = static_cast<size_t>(destinationCount);
    destination = levels->destinations[i];
    currentUnlockPrice = i < levels->price.size() ? levels->price[i] : 0;
}
