#pragma once
// CafeManager: the cafe's counter. Immigration appends travellers to its
// queue (`_Travellers`, head first, along world -x on level 1 and -z
// otherwise from `checkInPos`) while it holds fewer than `maxCount`. The
// traveller who reaches the counter's volume takes the single slot
// `activeTraveller`; its service (GotoTable) waits until a seating area has
// room in its waiting spot, pays a money stack onto the counter's tray and
// walks on to that area, and the queue moves up. Seating areas whose pad is
// still locked are chosen too: the scene lists in `_Cafes` the ones
// travellers may use.
//
// A scene singleton. Its counter volume is a collider of its own object; it
// refers to the seating areas, tray and travellers, which the scene owns.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace engine {
class Transform;
}
class Cafe;
class GameManager;
class MoneyStacker;
class Traveller;

class CafeManager : public engine::ComponentOf<CafeManager, Singleton<CafeManager>> {
public:
    static constexpr std::string_view kTypeName = "CafeManager";
    static constexpr float kPayDelay = 1.f;
    static constexpr float kWalkOnDelay = 1.f;
    // The level whose counter queue runs along -x.
    static constexpr int kAlongXLevel = 1;
    // Seconds between two looks at who stands nearest the counter.
    static constexpr float kReorderEvery = 2.f;

    std::vector<Traveller*> _Travellers;
    int maxCount = 4;
    engine::Transform* checkInPos = nullptr;
    Traveller* activeTraveller = nullptr;
    std::vector<Cafe*> _Cafes;
    int cafeIndex = 0;
    MoneyStacker* _MoneyStacker = nullptr;
    GameManager* _gameManager = nullptr;

    // The queue takes another traveller.
    bool HasRoom() const { return static_cast<int>(_Travellers.size()) < maxCount; }
    // Appends `t` to the queue and walks it to its place.
    void Join(Traveller& t);
    // Queue place `i` (0 the head).
    engine::Vec3 QueuePlace(int i) const;
    // Chooses a seating area with room (cafeIndex); true when someone stands
    // at the counter as well.
    bool CheckTraveller();
    engine::Routine GotoTable();
    // While nobody is at the counter, whoever stands nearer it goes first.
    engine::Routine KeepQueueInOrder();

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;

    static void DeclareFields(engine::Fields<CafeManager>& f);

    CafeManager() = default;
    // A copy starts with an empty queue.
    CafeManager(const CafeManager& other);

private:
    void MoveQueueUp();
    // The head steps up to the counter and is served.
    void TakeCounter(Traveller& head);
};
