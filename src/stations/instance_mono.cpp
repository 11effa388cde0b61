/*
 * Fills the station base's singleton pointers at start, after the parent class's own start step.
 * Until this has run the fields are null, so station code must not rely on them earlier.
 */
#include "stations/instance_mono.h"

#include "ads/ad_handler.h"
#include "core/game_manager.h"
#include "core/ui_manager.h"
#include "framework/audio_manager.h"
#include "player/player.h"
#include "player/pool_manager.h"
#include "travellers/traveller_manager.h"

void InstanceMono::OnStart() {
    TAVRIN::CachedTransform::OnStart();
    _travellerManager = TravellerManager::Instance();
    _player = Player::Instance();
    _uiManager = UIManager::Instance();
    _gameManager = GameManager::Instance();
    _audioManager = AudioManager::Instance();
    _poolManager = PoolManager::Instance();
    _adManager = AdHandler::Instance();
}
