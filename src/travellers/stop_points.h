#pragma once
// StopPoints: the kind of stop a traveller is heading for; the value decides
// what the traveller does when it gets there (Traveller's arrival handling).
// TravellerType names the four kinds of traveller template; no field keeps it.

enum class StopPoints {
    Walking = 0,
    CheckIn = 1,
    SecurityScanner = 2,
    BusStop = 3,
    Lounge = 4,
    Parking = 5,
};

enum class TravellerType { Girl = 0, Boy = 1, VipGirl = 2, VipBoy = 3 };
