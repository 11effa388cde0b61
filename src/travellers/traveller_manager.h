#pragma once
// TravellerManager: the hub of the traveller population. So far it holds the
// list progression reads, the unlocked security scanners (each scanner adds
// itself when it unlocks, or the scene lists the ones open from the start).
// The unlocked check-in counters add themselves to `_CheckInCounter` in
// their unlock step. It also keeps the trip's direction (`returnFare`), the
// passenger count of a trip and the spawning pause of the upgrade tutorial.
// It refers to the stations; the scene owns them.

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
    // True on an arrival trip (the aeroplane comes in full), false on a
    // departure trip; the aeroplane sets it.
    bool returnFare = false;
    // Holds all spawning while the upgrade tutorial runs; the first upgrade
    // of the level clears it.
    bool upgradeTutorial = false;
    // The passengers of one arrival flight, or all the level's departures.
    int totalPassenger = 0;

    static void DeclareFields(engine::Fields<TravellerManager>& f) {
        Singleton<TravellerManager>::DeclareFields(f);
        f.Field("_SecurityScanner", &TravellerManager::_SecurityScanner)
            .Field("totalPassenger", &TravellerManager::totalPassenger);
    }
};
