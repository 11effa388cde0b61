#pragma once
// InstanceMono: the base of the station classes. At start it copies the
// scene singletons a station works with (and the advert facade) into fields,
// so station code reads `_player`, `_uiManager`... rather than asking for
// every instance each time. Derived stations override OnStart and run this
// step first. It only refers to the singletons; the scene owns them.

#include "framework/cached_transform.h"

class AdHandler;
class AudioManager;
class GameManager;
class Player;
class PoolManager;
class TravellerManager;
class UIManager;

class InstanceMono : public TAVRIN::CachedTransform {
public:
    TravellerManager* _travellerManager = nullptr;
    Player* _player = nullptr;
    UIManager* _uiManager = nullptr;
    GameManager* _gameManager = nullptr;
    AudioManager* _audioManager = nullptr;
    PoolManager* _poolManager = nullptr;
    AdHandler* _adManager = nullptr;

    void OnStart() override;

protected:
    InstanceMono() = default;
    // Copies take their own singletons at start.
    InstanceMono(const InstanceMono& other) : TAVRIN::CachedTransform(other) {}
};
