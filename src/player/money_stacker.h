#pragma once
// MoneyStacker: a cash tray at a station. Travellers deposit cash items into
// it in a grid of growing piles (Deposit); the player empties it by standing
// in its trigger volume, one item at a time at a rate that speeds up from
// `from` to `to` seconds per item over 2.5 s ("TweenSpeed"). The tray shows
// at most 100 items; the value of further deposits waits in `extraMoney`
// and is credited the next time the player steps in.
//
// The tray refers to its items, cells and the managers; the scene owns them.
// Its contents live only for the scene.

#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
class Money;
class Player;
class PoolManager;
class UIManager;
class GameManager;

class MoneyStacker : public engine::ComponentOf<MoneyStacker, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "MoneyStacker";
    static constexpr int kMaxItems = 100;
    static constexpr float kLayerHeight = 0.223f;

    std::vector<Money*> moneyStack;
    std::vector<engine::SceneObject*> moneyGrid;
    int moneyCount = 0;
    int extraMoney = 0;
    float speed = 0.f;
    float from = 0.2f;
    float to = 0.05f;
    bool isEnter = false;
    Player* _player = nullptr;
    PoolManager* _poolManager = nullptr;
    UIManager* _uiManager = nullptr;
    GameManager* _gameManager = nullptr;

    // Lays one item into the next grid place (the way every depositor does)
    // and counts it; past 100 items its value goes to extraMoney instead and
    // the item hides 0.25 s later.
    void Deposit(Money& item);
    // The local position in the cells' parent of the k-th item.
    engine::Vec3 SlotPosition(int k) const;
    // Where deposited items are parented: the cells' shared parent.
    engine::SceneObject* itemParent() const;

    // The collecting routine: one item per `speed` seconds while the player
    // stands in the tray. `isVIP` is not used.
    engine::Routine CollectMoney(engine::Transform* t, bool isVIP);
    // Starts (true) or stops the acceleration of the collection rate.
    void TweenSpeed(bool start);

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void DeclareFields(engine::Fields<MoneyStacker>& f) {
        f.Field("moneyGrid", &MoneyStacker::moneyGrid)
            .Field("from", &MoneyStacker::from)
            .Field("to", &MoneyStacker::to);
    }

    MoneyStacker() = default;
    // Copies carry the tray's layout and rates, not its contents.
    MoneyStacker(const MoneyStacker& other)
        : ComponentOf(other), moneyGrid(other.moneyGrid), from(other.from), to(other.to) {}

private:
    void TakeManagers();
    void CollectOne(Money& m, engine::Transform& t);
    engine::RoutineHandle collecting_;
};
