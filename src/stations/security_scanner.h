#pragma once
// SecurityScanner: the second station of a departing traveller's road.
// Travellers sent by a check-in counter queue in front of the gate (along +x
// from `scanningPos`; along -z on level 2). One at a time the traveller at
// the gate puts its suitcase on the belt and walks through while the light
// sweep runs and the gate turns green, then goes on: with probability 0.6 to
// a lounge with room, otherwise to the bus stop. The gate lets nobody
// through while the scanner is locked, its stock is full or the bus stop is
// full, and then the whole queue waits. Suitcases ride the belt onto the
// two stock piles, from which the player picks them into the carry stack
// (within the player's and the luggage car's room).
//
// Behind an unlock pad (stepped, advert type Scanner, record
// SecurityScannerData under "SecurityScanner" + prefsName). With `lockAdd`
// the scanner takes travellers even while locked (the tutorial's first
// scanner); its pad shows only once the tutorial reaches it.
//
// It refers to its models, belt, gate, sweep, piles, rings and volumes
// (objects of its own tree), to the travellers in its queue, the suitcases
// in its stock, and the lounges, bus stop, helper and luggage car of the
// scene; the scene owns all of them.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/save_records.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/box_collider.h"
#include "stations/unlock_pad.h"

namespace engine {
class Image;
class MeshRenderer;
class SceneObject;
class Transform;
}  // namespace engine
class BusStop;
class LaggageCar;
class Lounge;
class LuggageHelper;
class Traveller;

// The gate's pass test: whether the front traveller may go, and where to.
struct CountData {
    bool isCountTrue = false;
    std::string area;
};

class SecurityScanner : public engine::ComponentOf<SecurityScanner, UnlockPad> {
public:
    static constexpr std::string_view kTypeName = "SecurityScanner";
    static constexpr float kRetrySeconds = 1.f;
    static constexpr float kReleaseDelay = 0.1f;
    static constexpr float kWalkOn = 8.f;
    static constexpr float kQueueUpDelay = 0.2f;
    static constexpr float kChooseDelay = 1.25f;
    static constexpr float kLoungeChance = 0.4f;
    static constexpr float kBeltLength = 6.28f;
    static constexpr float kBeltSeconds = 5.f;
    static constexpr float kBeltScroll = 0.75f;
    static constexpr float kStockLayer = 0.322f;
    static constexpr float kPickRing = 0.075f;
    static constexpr float kPickRetry = 0.5f;
    static constexpr float kPickNext = 0.1f;
    static constexpr const char* kPickingTag = "pickingLaugage";
    static constexpr const char* kUnlockCarFirst = "Unlock LuggageCar First";
    static constexpr const char* kEmptyCarFirst = "Empty LuggageCar first";

    SecurityScannerData _SecurityScannerData;
    // The queue, front first.
    std::vector<Traveller*> _Traveller;
    int count = 0;
    int maxCount = 0;
    int luggageCount = 0;
    int luggageMaxCount = 0;
    engine::Transform* scanningPos = nullptr;
    Traveller* activeTraveller = nullptr;
    // The start of the belt; its local +y runs along the belt.
    engine::SceneObject* lauggagePos = nullptr;
    // The stock, newest last.
    std::vector<engine::SceneObject*> lauggages;
    std::vector<engine::SceneObject*> lauggageStockPos;
    // The belt (material 1 scrolls) and the gate (materials 0 and 1 are its lights).
    engine::MeshRenderer* mr = nullptr;
    engine::MeshRenderer* gate = nullptr;
    bool colorStat = false;
    engine::SceneObject* scanEffect = nullptr;
    bool chageDir = false;
    bool pickingLauggage = false;
    engine::Image* pickingTimer = nullptr;
    engine::SceneObject* timerBg = nullptr;
    bool lockAdd = false;
    std::function<CountData()> CheckCountData;
    std::vector<Lounge*> _Lounges;
    BusStop* _busStop = nullptr;
    LuggageHelper* _luggageHelper = nullptr;
    LaggageCar* _LaggageCar = nullptr;
    // The luggage car's unlock pad.
    UnlockPad* _VehicalUnlock = nullptr;
    engine::SceneObject* lockScanner = nullptr;
    engine::SceneObject* unlockScanner = nullptr;
    // The traveller at the gate stands in this volume.
    engine::BoxCollider* gateTrigger = nullptr;
    // Where the player picks suitcases; open once the scanner is unlocked.
    engine::BoxCollider* pickingArea = nullptr;

    // The unlock step.
    void UnlockScanner();
    void WalkThroughScannerBusStop();
    CountData BusStopInit() const;
    void GotoLounge(Lounge& l, Traveller& t);
    void LauggageTween(engine::SceneObject& suitcase);
    void OffsetTween();
    void OnStartPicking();
    void OnStopPicking();
    void ChangeLight();
    void MovePlayer();
    // Queue place `i` (0 at the gate) in steps of `step`.
    engine::Vec3 QueuePlace(int i, const engine::Vec3& step) const;
    // The step between two queue places on this level.
    engine::Vec3 QueueStep() const;
    // Whether the luggage car can take more (helper's, player's and car's
    // suitcases below its capacity); true without a car in the scene.
    bool CarHasRoom() const;

    const PadRules& rules() const override;
    std::string SceneDataProblem() const override;

    void OnStart() override;
    void OnVolumeEnter(engine::Collider& volume, engine::Collider& other) override;
    void OnVolumeExit(engine::Collider& volume, engine::Collider& other) override;

    static void DeclareFields(engine::Fields<SecurityScanner>& f);

    SecurityScanner() = default;
    // Copies carry the scanner's settings, not its queue or stock.
    SecurityScanner(const SecurityScanner& other);

protected:
    std::string SaveKey() const override;
    void ReadRecord(std::string_view savedText) override;
    std::string WriteRecord() override;
    void UnlockStep() override;
    std::string UnlockName() const override;
    engine::SceneObject* UnlockedModel() const override { return unlockScanner; }
    engine::SceneObject* LockedModel() const override { return lockScanner; }
    void PushPlayer(bool paid) override;
    void OnUnlockStart(bool paid) override;
    void OnPopStart() override;

private:
    // Lets the front traveller through; false while it must wait.
    bool TryPass();
    void Release(Traveller& t);
    void ChooseDestination(Traveller& t);
    void MoveQueueUp();
    void TakeOneLauggage();
    void PlayerLeft();
    bool CarUnlocked() const;
    std::string BeltId() const;
    engine::Routine GateRoutine();
    engine::RoutineHandle gate_;
};
