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
// | kind          | advert       | pays   | pop        | own step         | report   | kept as  |
// |---------------|--------------|--------|------------|------------------|----------|----------|
// | CheckIn       | CheckInTable | steps  | scene size | at pop start     | 1 s      | sealed   |
// | Scanner       | Scanner      | steps  | scene size | pop end + 0.25   | at once  | sealed   |
// | FirstScanner  | Scanner      | steps  | scene size | pop end + 0.25   | at once  | sealed   |
// | Immigration   | Immigration  | steps  | 1, 1, 1    | at pop start     | 1 s real | sealed   |
// | Lounge        | Lounge       | steps  | 1, 1, 1    | pop end + 0.25 r | at once  | sealed   |
// | DutyFree      | DutyFreeShop | ramp   | none       | at once          | at once  | plain    |
// | Cafe          | Cafe         | steps* | 1, 1, 1    | pop end + 0.25 r | at once  | sealed   |
// | Taxi          | Taxi         | steps* | 20, 1, 20  | pop end + 0.25   | 3 s      | sealed   |
// | Parking       | Parking      | steps  | 20, 1, 20  | pop end + 0.25   | at once  | sealed   |
// | BusDepartures | none         | steps* | scene size | at pop start     | 3 s      | sealed   |
// | BusArrivals   | none         | steps* | scene size | at pop start     | 0.5 s    | sealed   |
// | LuggageCar    | none         | steps* | none       | at once          | at once  | sealed   |
// | Baggage       | none         | steps* | scene size | at pop start     | 1 s      | lock key |
//
// steps*: in steps without the money gate. Own step: the station's unlock
// step, "pop end" once the 0.7 s pop is over ("r": real seconds). Report:
// after the pop's start, in game seconds unless "real". Kept as: sealed, a
// record through the game manager; plain, a record straight in the
// preference store; lock key, one bool, the price not kept.
//
// UpgradeHire is the upgrade box's ring: standing on the box drains a ring
// from full in 1 s and opens the panel where clerks are hired; leaving stops
// it and fills it again. The box takes no money and never unlocks through a
// pad, so only the ring columns apply (UpgradeManager runs a PadRing).
// TipBoxClaim is the full tip box's ring: it fills from empty in 1 s and is
// empty again whenever it stops, round or not (TipBox runs a PadRing).
// HelperHire is the hire ring of the bus driver and the luggage helper,
// which behaves the same way: standing beside the helper fills it, leaving
// empties it, and getting round hires (BusDriver, LuggageHelper).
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
// The full tip box's 1 s claim ring (TipBox's rvTimer).
const PadRules& TipBoxClaim();
// The helpers' 1 s hire ring (BusDriver's and LuggageHelper's adTimer).
const PadRules& HelperHire();

}  // namespace PadKinds
