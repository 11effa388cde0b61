#pragma once
// The shipped departure level (level 0 unless a test says otherwise) with
// the first stations working on their own: the first check-in counter
// bought with its clerk, the first scanner bought, the luggage car and the
// bus bought, the tutorial's pauses behind it. Helpers move the player or a
// vehicle next to a place and then walk or drive the last metres with the
// joystick, so that the zones and volumes are entered the way play enters
// them.

#include <functional>
#include <string>
#include <vector>

#include "core/main_camera.h"
#include "core/prefs_key.h"
#include "core/shipped_level.h"
#include "luggage/laggage_car.h"
#include "platform/core/scene_object.h"
#include "platform/physics/character_controller.h"
#include "player/player.h"
#include "stations/lounge.h"
#include "stations/security_scanner.h"
#include "travellers/air_plane.h"
#include "travellers/bus.h"
#include "travellers/bus_stop.h"
#include "travellers/traveller.h"
#include "travellers/traveller_manager.h"

class FlightFixture : public ShippedLevel {
protected:
    // A bought record of a pad-bearing station, as saved.
    static std::string Open(bool staffed = false) {
        return std::string(R"({"Items": {"unlockMoney": 0, "isLock": false, "isEmployeeLock": )") +
               (staffed ? "false" : "true") + "}}";
    }
    static void SaveUpgrade(const char* name, int capacity) {
        SaveStore::SetString(std::string(PrefsKey::UpgradeData) + name,
                             R"({"Items": {"capacity": )" + std::to_string(capacity) +
                                 R"(, "level": 2, "price": 150, "inc": 2}})");
    }
    // The save of a level whose first counter (staffed), first scanner and
    // both vehicles are bought, the vehicles' and the first lounge's areas open.
    static void SaveStationsOpen() {
        SaveVehiclesBought(5);
        SaveStore::SetString(std::string(PrefsKey::CheckInCounter) + "CheckIn_1", Open(true));
        SaveStore::SetString(std::string(PrefsKey::SecurityScanner) + "Scanner_1", Open());
        SaveStore::SetBool(PrefsKey::TutorialComplete, true);
        SaveStore::SetBool(PrefsKey::FirstScannerUnlock, true);
        SaveStore::SetInt(PrefsKey::UpgradeLock, 0);
    }

    void Take() {
        p = Player::Instance();
        plane = AirPlane::Instance();
        stop = BusStop::Instance();
        tm = TravellerManager::Instance();
        camera = MainCamera::Instance();
        bus = world().FindByPath("Vehicles/Bus")->GetComponent<Bus>();
        car = world().FindByPath("Vehicles/LuggageCar")->GetComponent<LaggageCar>();
        scanner = world().FindByPath("DeparturesTerminal/Scanner_1")->GetComponent<SecurityScanner>();
        ASSERT_TRUE(p && plane && stop && tm && camera && bus && car && scanner);
    }

    bool Until(const std::function<bool()>& done, float seconds) {
        return host->StepUntil(done, static_cast<int>(seconds * 60.f));
    }

    // The player stands at `at` (its controller off for the move).
    void PutPlayer(const engine::Vec3& at) {
        p->_CharacterController->SetEnabled(false);
        player->transform().SetPosition(at);
        p->_CharacterController->SetEnabled(true);
        Step();
    }
    void PutVehicle(Vehical& v, const engine::Vec3& at, float yaw) {
        v.transform().SetPositionAndRotation(at, engine::QuatFromEuler({0.f, yaw, 0.f}));
        Step();
    }
    // The player walks into the vehicle from its right and gets in.
    bool GetIn(Vehical& v) {
        const engine::Transform& t = v.transform();
        PutPlayer(t.position() + t.right() * 3.5f);
        for (int frame = 0; frame < 240 && !p->isDriving; ++frame) {
            const engine::Vec3 in = glm::normalize(t.position() - PlayerAt());
            Stick(in.x, in.z);
            Step();
        }
        Stick(0.f, 0.f);
        StepSeconds(0.5f);
        return p->isDriving && p->_Vehical == &v;
    }
    void GetOut() {
        p->OnGetOut();
        StepSeconds(0.6f);
    }
    // Drives the vehicle the player sits in to the middle of `zone`.
    bool DriveInto(Vehical& v, const char* zone) {
        engine::SceneObject* z = world().FindByPath(zone);
        return z && SteerTo(v.transform(), z->transform().position(), 0.8f, 20 * 60);
    }
    engine::Vec3 Where(const char* path) {
        return world().FindByPath(path)->transform().position();
    }

    Player* p = nullptr;
    AirPlane* plane = nullptr;
    BusStop* stop = nullptr;
    TravellerManager* tm = nullptr;
    MainCamera* camera = nullptr;
    Bus* bus = nullptr;
    LaggageCar* car = nullptr;
    SecurityScanner* scanner = nullptr;
};
