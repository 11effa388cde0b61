#pragma once
// Taxi: one taxi rank, a station bought on its pad (steps, or a Taxi advert
// with its prefsName), kept as TaxiData under "TaxiData" + prefsName. The
// taxi manager hands it travellers, who walk to the rank's queue area and,
// a second later, join its line (member k at `queuePoint` + back × k); this
// runs whether the rank is open or not. Once open, its car loops for ever
// along its path: it drives in (0 → 0.5 in `speed` seconds), calls the head
// of the line, who walks to the car, touches its "Taxi" volume (counted as
// having left), sits down and pays into the rank's tray; the car drives off
// (0.5 → 1) and comes back empty, hiding its last passenger as it sets off.
//
// It refers to its models, car, seat, volumes and tray (its tree in the
// scene), and to the travellers in its queue area, its line and its car.

#include <string>
#include <string_view>
#include <vector>

#include "core/save_records.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "stations/unlock_pad.h"

namespace engine {
class BoxCollider;
class PathFollower;
class SceneObject;
}  // namespace engine
class MoneyStacker;
class Traveller;

class Taxi : public engine::ComponentOf<Taxi, UnlockPad> {
public:
    static constexpr std::string_view kTypeName = "Taxi";
    // Seconds a traveller stays in the queue area before joining the line.
    static constexpr float kJoinLine = 1.f;

    TaxiData _TaxiData;
    // The locked look of the rank, and the open rank (its pop is 20 × 1 × 20).
    engine::SceneObject* lockScanner = nullptr;
    engine::SceneObject* unlockLounge = nullptr;
    // Moves the car: 0 where it comes from, 0.5 at the rank, 1 gone.
    engine::PathFollower* pathFollower = nullptr;
    MoneyStacker* _moneyStacker = nullptr;
    // Travellers walking to the queue area, and the line, head first.
    std::vector<Traveller*> _Travellers;
    std::vector<Traveller*> _TaxiWaitingTravellers;
    // Travellers on their way into or standing in the line.
    int count = 0;
    int maxCount = 0;
    // The head of the line.
    engine::SceneObject* queuePoint = nullptr;
    // Seconds for each half of the car's path.
    float speed = 4.f;
    // The car; its box volume carries the tag "Taxi".
    engine::SceneObject* taxiModel = nullptr;
    engine::SceneObject* sitPos = nullptr;
    Traveller* sittedTraveller = nullptr;
    int queueCount = 0;
    int queueMaxCount = 0;
    engine::BoxCollider* queuePointTrigger = nullptr;

    // The line loop: one traveller from the queue area into the line per pass.
    engine::Routine Wainting();
    // The car at the rank: calls the head of the line to it.
    engine::Routine WaintingTaxi();
    bool CheckTraveller() const;
    bool CheckWaitingTaxi() const;
    // The passenger touched the car: seats it, has it pay, drives off.
    void GotoExit();
    // The car drives in to the rank.
    void StartTweenTaxi();
    // The rank's unlock step.
    void UnlockTaxi();
    // Where line member `k` stands.
    engine::Vec3 LinePlace(int k) const;

    const PadRules& rules() const override;

    void OnStart() override;
    std::string SceneDataProblem() const override;

    static void DeclareFields(engine::Fields<Taxi>& f);

protected:
    std::string SaveKey() const override;
    void ReadRecord(std::string_view savedText) override;
    std::string WriteRecord() override;
    void UnlockStep() override { UnlockTaxi(); }
    std::string UnlockName() const override;
    engine::SceneObject* UnlockedModel() const override { return unlockLounge; }
    engine::SceneObject* LockedModel() const override { return lockScanner; }

private:
    void RealignLine();
    void MoveCar(float from, float to, std::function<void()> then);
    void SetCarVolume(bool on);
};
