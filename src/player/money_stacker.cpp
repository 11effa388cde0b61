/*
 * Lays cash items into a tray of stacked grid layers and pays them out again from the top. Deposit
 * and CollectMoney share moneyStack and moneyCount: one pushes an item into the next slot, the
 * other pops the last one, so slots fill and empty in reverse order. OnTriggerEnter starts the
 * collecting routine and the speed-up, and OnTriggerExit only clears isEnter, which the routine
 * checks between its waits. Each popped item goes through CollectOne, which credits its value
 * first and then plays the flight to the player and the HUD icon.
 */
#include "player/money_stacker.h"

#include "core/game_manager.h"
#include "core/ui_manager.h"
#include "framework/extentions.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/physics/collider.h"
#include "player/money.h"
#include "player/player.h"
#include "player/pool_manager.h"

using TAVRIN::Extentions;

namespace {
constexpr float kAccelerationSeconds = 2.5f;
constexpr float kDepositJump = 0.5f;
constexpr float kOverflowHide = 0.25f;
constexpr float kCollectJump = 0.2f;
constexpr float kIconFlight = 1.f;
constexpr float kLevelTwoSafetyHide = 5.f;
constexpr float kEmptyTrayWait = 1.f;
constexpr const char* kSpeedTween = "TweenSpeed";
}  // namespace

// Fills only the pointers that are still null, so it can run again on each entry and pick up a
// manager that did not exist yet at OnStart.
void MoneyStacker::TakeManagers() {
    if (!_player) _player = Player::Instance();
    if (!_poolManager) _poolManager = PoolManager::Instance();
    if (!_uiManager) _uiManager = UIManager::Instance();
    if (!_gameManager) _gameManager = GameManager::Instance();
}

void MoneyStacker::OnStart() {
    TakeManagers();
    speed = from;
    if (moneyGrid.empty())
        engine::LogError("MoneyStacker '" + object().path() +
                         "': moneyGrid is empty; list the cells of one layer of the tray");
}

// The first cell decides for all items. An empty grid, a null first cell or a cell without a
// parent falls back to the tray itself.
engine::SceneObject* MoneyStacker::itemParent() const {
    if (moneyGrid.empty() || !moneyGrid.front()) return &const_cast<engine::SceneObject&>(object());
    engine::SceneObject* parent = moneyGrid.front()->parent();
    return parent ? parent : &const_cast<engine::SceneObject&>(object());
}

// The remainder picks the cell and the quotient the layer. With 6 cells, k = 14 gives cell 2 on
// layer 2, raised by 2 × 0.223 = 0.446. Without cells the items form a single column.
engine::Vec3 MoneyStacker::SlotPosition(int k) const {
    const int n = static_cast<int>(moneyGrid.size());
    if (n == 0) return engine::Vec3(0.f, kLayerHeight * static_cast<float>(k), 0.f);
    const engine::SceneObject* cell = moneyGrid[static_cast<size_t>(k % n)];
    const engine::Vec3 base = cell ? cell->transform().localPosition() : engine::Vec3(0.f);
    return base + engine::kUp * (kLayerHeight * static_cast<float>(k / n));
}

void MoneyStacker::Deposit(Money& item) {
    // The count before the increment is the zero-based slot of this item. On a full tray it is
    // 100, so each overflowing item jumps to that same place above the pile.
    const int k = moneyCount;
    item.object().SetParent(itemParent(), true);
    engine::Tweens::LocalJump(item.transform(), SlotPosition(k), 1.f, 1, kDepositJump)
        .SetTarget(item.object());
    moneyCount += 1;
    if (moneyCount <= kMaxItems) {
        moneyStack.push_back(&item);
        return;
    }
    extraMoney = UIManager::AddMoney(extraMoney, item.value());
    moneyCount = kMaxItems;
    // The callback keeps a handle, not the item's address, because the object may be gone when the
    // delay ends.
    engine::ObjectHandle handle = item.object().handle();
    engine::Tweens::DelayedCall(kOverflowHide,
                                [handle] {
                                    if (engine::SceneObject* o = handle.Get()) Extentions::Hide(o);
                                })
        .SetRealTime(true)
        .SetTarget(item.object());
}

void MoneyStacker::TweenSpeed(bool start) {
    if (!start) {
        engine::Tweens::Kill(kSpeedTween);
        speed = from;
        return;
    }
    // Starts again from the slow rate on each entry. With the default values that is 5 items a
    // second rising to 20.
    speed = from;
    engine::Tweens::Float([this] { return speed; }, [this](float s) { speed = s; }, to,
                          kAccelerationSeconds)
        .SetId(kSpeedTween)
        .SetTarget(object());
}

void MoneyStacker::OnTriggerEnter(engine::Collider& other) {
    if (isEnter || !Money::IsCollector(other.object())) return;
    TakeManagers();
    if (!_player || !_uiManager) {
        engine::LogError("MoneyStacker '" + object().path() +
                         "': needs the Player and the UIManager in the scene to collect");
        return;
    }
    // Must be set before the routine starts, since CollectMoney returns as soon as it finds
    // isEnter false.
    isEnter = true;
    // A routine from a quick leave-and-return may still be waiting out its
    // step; one collector per tray.
    StopRoutine(collecting_);
    collecting_ = StartRoutine(CollectMoney(&_player->transform(), false));
    _uiManager->GetMoney(extraMoney);
    extraMoney = 0;
    _uiManager->SetMoney(0);
    TweenSpeed(true);
}

void MoneyStacker::OnTriggerExit(engine::Collider& other) {
    const engine::SceneObject& o = other.object();
    if (!o.CompareTag("Player") && o.layer() != Money::kCollectorLayer) return;
    isEnter = false;
    TweenSpeed(false);
}

engine::Routine MoneyStacker::CollectMoney(engine::Transform* t, bool /*isVIP*/) {
    for (;;) {
        if (moneyStack.empty()) {
            if (!isEnter) co_return;
            // The routine stays alive on an empty tray and looks again every second, so cash
            // deposited while the player stands there is collected too.
            co_await Extentions::WaitFor(kEmptyTrayWait);
            continue;
        }
        if (!isEnter) co_return;
        Money* m = moneyStack.back();
        moneyStack.pop_back();
        // Keeps moneyCount equal to the stack's size, so the next deposit takes the slot just
        // freed.
        moneyCount -= 1;
        if (m) CollectOne(*m, *t);
        Money::CountCollected();
        co_await Extentions::WaitFor(speed);
    }
}

void MoneyStacker::CollectOne(Money& m, engine::Transform& t) {
    engine::ObjectHandle item = m.object().handle();
    if (_gameManager && _gameManager->customLevel == 2) {
        // Targeted at the tray, not the item, so the KillTarget call on the item below does not
        // cancel this hide.
        engine::Tweens::DelayedCall(kLevelTwoSafetyHide, [item] {
            if (engine::SceneObject* o = item.Get(); o && o->activeSelf()) Extentions::Hide(o);
        }).SetTarget(object());
    }
    _uiManager->GetMoney(m.value());
    m.object().SetParent(&t.object(), true);
    // Ends a deposit jump that may still be running and would pull the item back to its slot. It
    // has to come before the new jump, which has the same target.
    engine::Tweens::KillTarget(m.object());
    const bool gold = m.isGold;
    engine::Tweens::Jump(m.transform(), t.position() + engine::kUp * 0.2f, 1.f, 1, kCollectJump)
        .SetEase(engine::Ease::Linear)
        .SetTarget(m.object())
        .OnComplete([item, gold] {
            engine::SceneObject* o = item.Get();
            if (!o) return;
            Extentions::Hide(o);
            PoolManager* pools = PoolManager::Instance();
            UIManager* ui = UIManager::Instance();
            Player* player = Player::Instance();
            if (!pools || !ui || !player) return;
            const engine::Vec2 pixel = Money::ScreenPointOf(
                *o->world(), player->transform().position() + engine::kUp * Money::kIconLift);
            engine::SceneObject* icon =
                pools->CashIcon(gold, o->transform().position(), engine::kIdentityQuat);
            engine::SceneObject* parent = ui->moneyImage ? ui->moneyImage->parent() : nullptr;
            if (icon) Money::FlyIcon(*icon, parent, pixel, kIconFlight);
        });
}
