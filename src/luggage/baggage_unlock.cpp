/*
 * Swaps the pad's locked model for the opened one, records the unlock if a save store is
 * installed, and only then opens the claim.
 */
#include "luggage/baggage_unlock.h"

#include "core/save_store.h"
#include "framework/extentions.h"
#include "luggage/baggage.h"
#include "stations/pad_kinds.h"

const PadRules& BaggageUnlock::rules() const {
    return PadKinds::Baggage();
}

void BaggageUnlock::UnlockBaggage() {
    TAVRIN::Extentions::Hide(lockCheckIn);
    TAVRIN::Extentions::Show(unlockCheckIn);
    if (SaveStore::installed()) SaveStore::SetBool(kLockKey, false);
    if (Baggage* claim = Baggage::Instance()) claim->BaggageUnlock();
}
