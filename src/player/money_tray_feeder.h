#pragma once
// MoneyTrayFeeder: a developer aid that pays money stacks into a tray the
// way a traveller does (five stacks 0.1 s apart from above the feeder, taken
// from the pools), every `interval` seconds, so a money tray can be tried in
// a level before travellers pay into it. It refers to the tray; the scene
// owns both.

#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

class MoneyStacker;

class MoneyTrayFeeder : public engine::ComponentOf<MoneyTrayFeeder, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "MoneyTrayFeeder";

    MoneyStacker* _MoneyStacker = nullptr;
    // Seconds between two payments.
    float interval = 4.f;
    // Stacks per payment.
    int count = 5;
    // Pays gold stacks, as a VIP does.
    bool isVIP = false;

    // One payment of `count` stacks.
    engine::Routine GiveMoneyStack();

    void OnStart() override;

    static void DeclareFields(engine::Fields<MoneyTrayFeeder>& f) {
        f.Field("_MoneyStacker", &MoneyTrayFeeder::_MoneyStacker)
            .Field("interval", &MoneyTrayFeeder::interval)
            .Field("count", &MoneyTrayFeeder::count)
            .Field("isVIP", &MoneyTrayFeeder::isVIP);
    }

private:
    engine::Routine Feed();
};
