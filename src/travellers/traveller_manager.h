#pragma once
// TravellerManager: the hub of the traveller population. So far it holds the
// list progression reads, the unlocked security scanners (each scanner adds
// itself when it unlocks, or the scene lists the ones open from the start).
// The unlocked check-in counters add themselves to `_CheckInCounter` in
// their unlock step. It refers to the stations; the scene owns them.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "stations/security_scanner.h"

class CheckInCounter;

class TravellerManager : public engine::ComponentOf<TravellerManager, Singleton<TravellerManager>> {
public:
    static constexpr std::string_view kTypeName = "TravellerManager";

    std::vector<SecurityScanner*> _SecurityScanner;
    // Filled at run time, in unlock order.
    std::vector<CheckInCounter*> _CheckInCounter;
    // Holds all spawning while the upgrade tutorial runs; the first upgrade
    // of the level clears it.
    bool upgradeTutorial = false;

    static void DeclareFields(engine::Fields<TravellerManager>& f) {
        Singleton<TravellerManager>::DeclareFields(f);
        f.Field("_SecurityScanner", &TravellerManager::_SecurityScanner);
    }
};
