#pragma once
// PadKinds: the rules value of every kind of pad-bearing station in the
// game, one place for all of them, so each station class names its kind
// instead of carrying its own copy of the pad. A station whose class is
// written later takes its value from here.
//
// Every kind pays from the balance while the player stands on the pad
// (after UIManager.unlockDelay, or after the money ring of an advert pad),
// accepts a reward only while it is still locked, and ends with sound,
// haptic and confetti. What differs:
//
// | kind          | advert      | pays            | pop          | own unlock step     | report                 | state          |
// |---------------|-------------|-----------------|--------------|---------------------|------------------------|----------------|
// | CheckIn       | CheckInTable| stepped         | scene scale  | at pop start        | 1 s game, guide hidden | sealed record  |
// | Scanner       | Scanner     | stepped         | scene scale  | 0.25 s after pop    | at pop start           | sealed record  |
// | FirstScanner  | Scanner     | stepped         | scene scale  | 0.25 s after pop    | at pop start           | sealed record  |
// | Immigration   | Immigration | stepped         | to (1, 1, 1) | at pop start        | 1 s real               | sealed record  |
// | Lounge        | Lounge      | stepped         | to (1, 1, 1) | 0.25 s real after   | at pop start           | sealed record  |
// | DutyFree      | DutyFreeShop| ramp            | none         | at once             | at once                | plain record   |
// | Cafe          | Cafe        | stepped, no gate| to (1, 1, 1) | 0.25 s real after   | at pop start           | sealed record  |
// | Taxi          | Taxi        | stepped, no gate| (20, 1, 20)  | 0.25 s after pop    | 3 s game               | sealed record  |
// | Parking       | Parking     | stepped         | (20, 1, 20)  | 0.25 s after pop    | at pop start           | sealed record  |
// | BusDepartures | none        | stepped, no gate| scene scale  | at pop start        | 3 s game               | sealed record  |
// | BusArrivals   | none        | stepped, no gate| scene scale  | at pop start        | 0.5 s game             | sealed record  |
// | LuggageCar    | none        | stepped, no gate| none         | at once             | at once                | sealed record  |
// | Baggage       | none        | stepped, no gate| scene scale  | at pop start        | 1 s game               | one bool key   |
//
// UpgradeHire is the upgrade box's ring: standing on the box drains a ring
// from full in 1 s and opens the panel where clerks are hired; leaving stops
// it and fills it again. The box takes no money and never unlocks through a
// pad, so only the ring columns apply (UpgradeManager runs a PadRing).
//
// The pushes: the check-in counter moves a paying player to its own z − 1,
// the immigration desk to its scene value `pushTo` (z), a scanner 3 beside
// itself along x on both roads. The guide line is hidden by a paid check-in
// before its report, by a paid scanner (not the first one) at the pop's
// start, and by the bus and the luggage car on level 0 at the pop's start.

#include "stations/unlock_pad_rules.h"

namespace PadKinds {

// A check-in counter (CheckInCounter).
const PadRules& CheckIn();
// A security scanner (SecurityScanner) that registers as a destination only
// once unlocked.
const PadRules& Scanner();
// The tutorial's first scanner (`lockAdd`): a destination while still
// locked, its pad volume left to the game manager, no guide line to hide.
const PadRules& FirstScanner();
// An immigration desk (Immigration).
const PadRules& Immigration();
// A lounge (Lounge).
const PadRules& Lounge();
// A duty-free shop or the duty-free floor (DutyFreeItem).
const PadRules& DutyFree();
// A cafe seating area (Cafe).
const PadRules& Cafe();
// A taxi rank (Taxi).
const PadRules& Taxi();
// A car park bay (Parking).
const PadRules& Parking();
// The bus's pad (VehicalUnlock) on the departures layout and on the arrivals one.
const PadRules& BusDepartures();
const PadRules& BusArrivals();
// The luggage car's pad (VehicalUnlock).
const PadRules& LuggageCar();
// The baggage claim's pad (BaggageUnlock).
const PadRules& Baggage();
// The upgrade box's 1 s ring (UpgradeManager's panelSlider).
const PadRules& UpgradeHire();

}  // namespace PadKinds
