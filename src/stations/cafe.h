#pragma once
// Cafe: one seating area of the cafe, bought through its own unlock pad
// (paid in steps without the money gate, or by a rewarded advert of type
// Cafe with its prefsName; record CafeData under "CafeData" + prefsName).
// The counter (CafeManager) sends paid travellers to a random point of its
// waiting spot (`queueBound`); once open, its seating routine seats the
// first of them 2 s after a seat frees, on the last free seat index, at
// once and without walking. Each guest stays 3 to 7 s, then goes on to the
// baggage claim; its seat is free at once, `count` drops 0.2 s later.
//
// The unlock is reported as "Cafe_" + GameManager.cafeCount, raised as the
// pop starts (and once at start for an area loaded open).
//
// It refers to its models, seats, waiting spot and guests; the scene owns
// them.

#include <string>
#include <string_view>
#include <vector>

#include "core/save_records.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "stations/unlock_pad.h"

namespace engine {
class BoxCollider;
class SceneObject;
class Transform;
}  // namespace engine
class Baggage;
class Traveller;

class Cafe : public engine::ComponentOf<Cafe, UnlockPad> {
public:
    static constexpr std::string_view kTypeName = "Cafe";
    static constexpr float kSeatDelay = 2.f;
    static constexpr float kStayMin = 3.f;
    static constexpr float kStayMax = 7.f;
    static constexpr float kCountDelay = 0.2f;

    CafeData _CafeData;
    engine::SceneObject* lockScanner = nullptr;
    engine::SceneObject* unlockLounge = nullptr;
    std::vector<engine::Transform*> sits;
    std::vector<int> emptySits;
    int totalSit = 0;
    int count = 0;
    std::vector<Traveller*> _Travellers;
    int queueCount = 0;
    int maxQueueCount = 4;
    engine::BoxCollider* queueBound = nullptr;
    Baggage* _baggage = nullptr;

    // A seat is free and somebody waits.
    bool CheckCount() const;
    engine::Routine SpawnTraveller();
    engine::Routine GotoExit(Traveller* t, int i);
    // The area's unlock step.
    void UnlockCafe();

    const PadRules& rules() const override;
    void OnStart() override;
    std::string SceneDataProblem() const override;

    static void DeclareFields(engine::Fields<Cafe>& f);

    Cafe() = default;
    // Copies carry the area's settings, not its guests.
    Cafe(const Cafe& other);

protected:
    std::string SaveKey() const override;
    void ReadRecord(std::string_view savedText) override;
    std::string WriteRecord() override;
    void UnlockStep() override { UnlockCafe(); }
    std::string UnlockName() const override;
    engine::SceneObject* UnlockedModel() const override { return unlockLounge; }
    engine::SceneObject* LockedModel() const override { return lockScanner; }
    void OnPopStart() override;

private:
    void Seat(Traveller& t, int seat);
    bool seating_ = false;
};
