#include "travellers/bus_driver.h"

#include "core/game_manager.h"

void BusDriver::OnStart() {
    if (GameManager* gm = GameManager::Instance())
        LevelPositions::Place(transform(), _LevelPositions, gm->level);
}
