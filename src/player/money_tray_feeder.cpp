/*
 * Pays cash stacks into a tray on a repeating timer. OnStart launches Feed, which loops for as
 * long as the routine lives and awaits one GiveMoneyStack per round, and that takes each stack
 * from a pool and hands it to the tray's Deposit.
 */
#include "player/money_tray_feeder.h"

#include "framework/extentions.h"
#include "framework/pool.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "player/money.h"
#include "player/money_stacker.h"
#include "player/pool_manager.h"

namespace {
constexpr float kBetweenStacks = 0.1f;
constexpr float kStackTurn = 0.25f;
constexpr float kAbove = 2.f;
}  // namespace

void MoneyTrayFeeder::OnStart() {
    if (!_MoneyStacker) {
        engine::LogError("MoneyTrayFeeder '" + object().path() +
                         "': _MoneyStacker is not set; point it at the tray to feed");
        return;
    }
    StartRoutine(Feed());
}

engine::Routine MoneyTrayFeeder::Feed() {
    for (;;) {
        co_await GiveMoneyStack();
        // The wait starts after the last stack is paid, so with the defaults a round takes about 5
        // × 0.1 + 4 = 4.5 seconds plus a few frames.
        co_await TAVRIN::Extentions::WaitFor(interval);
    }
}

engine::Routine MoneyTrayFeeder::GiveMoneyStack() {
    for (int i = 0; i < count; ++i) {
        co_await TAVRIN::Extentions::WaitFor(kBetweenStacks);
        PoolManager* pools = PoolManager::Instance();
        if (!pools || !_MoneyStacker) co_return;
        const engine::Vec3 at = transform().position() + engine::kUp * kAbove;
        const engine::Vec3 turn = isVIP ? engine::Vec3(0.f, 90.f, 0.f) : engine::Vec3(0.f);
        Money* stack = isVIP ? TAVRIN::Pool(pools->goldStacks, pools->goldStacksTemplate, at,
                                            engine::QuatFromEuler(turn))
                             : TAVRIN::Pool(pools->moneyStacks, pools->moneyStacksTemplate, at,
                                            engine::kIdentityQuat);
        // Gives up the rest of this payment only; Feed tries again after the interval.
        if (!stack) co_return;
        engine::Tweens::LocalRotate(stack->transform(), turn, kStackTurn)
            .SetTarget(stack->object());
        stack->object().SetParent(_MoneyStacker->itemParent(), true);
        // The stack may be destroyed during the one-frame wait, so the handle is checked before
        // the pointer is used again.
        engine::ObjectHandle handle = stack->object().handle();
        co_await engine::NextFrame{};
        if (handle.Alive()) _MoneyStacker->Deposit(*stack);
    }
}
