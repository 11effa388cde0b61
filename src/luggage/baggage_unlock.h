#pragma once
// BaggageUnlock: the baggage claim's unlock pad, paid with money only, in
// steps (no adverts, no negative-balance correction). Its state is the
// one preference key "BaggageUnlockLock" (true, locked, by default); its
// price is not saved, so it starts at the scene's `unlockMoney` after every
// restart until paid in full. Its unlock step shows the opened model, stores
// the key and opens the claim (Baggage::BaggageUnlock); the unlock is
// reported as "Baggage".
//
// It refers to its models and the claim; the scene owns them.

#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "stations/unlock_pad.h"

namespace engine {
class SceneObject;
}

class BaggageUnlock : public engine::ComponentOf<BaggageUnlock, UnlockPad> {
public:
    static constexpr std::string_view kTypeName = "BaggageUnlock";
    static constexpr const char* kLockKey = "BaggageUnlockLock";

    engine::SceneObject* lockCheckIn = nullptr;
    engine::SceneObject* unlockCheckIn = nullptr;

    // The pad's unlock step.
    void UnlockBaggage();

    const PadRules& rules() const override;

    static void DeclareFields(engine::Fields<BaggageUnlock>& f) {
        UnlockPad::DeclareFields(f);
        f.Field("unlockMoney", &BaggageUnlock::unlockMoney)
            .Field("lockCheckIn", &BaggageUnlock::lockCheckIn)
            .Field("unlockCheckIn", &BaggageUnlock::unlockCheckIn);
    }

protected:
    std::string SaveKey() const override { return kLockKey; }
    // Nothing but the lock is kept: the scene's price stands.
    void ReadRecord(std::string_view) override {}
    std::string WriteRecord() override { return {}; }
    void UnlockStep() override { UnlockBaggage(); }
    std::string UnlockName() const override { return "Baggage"; }
    engine::SceneObject* UnlockedModel() const override { return unlockCheckIn; }
    engine::SceneObject* LockedModel() const override { return lockCheckIn; }
};
