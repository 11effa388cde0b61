#include "luggage/luggage_helper.h"

#include "core/game_manager.h"

void LuggageHelper::OnStart() {
    if (GameManager* gm = GameManager::Instance())
        LevelPositions::Place(transform(), _LevelPositions, gm->level);
}
