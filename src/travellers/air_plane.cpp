/*
 * Runs the aeroplane's flight cycle as a chain of timed tweens and callbacks. OnStart picks a
 * departure or an arrival from the game manager's level and calls Landed, whose tween moves the
 * path follower and ends in OpenUp, then OnStairsOpen. The cycle then rests until Takeoff is
 * called, which shuts the aeroplane and rolls it to the path's end, where OnFlightEnd either lands
 * the next flight or completes the level. The steps tell a first landing from a later one by
 * comparing totalTrip with maxTrip, so maxTrip has to be set before any landing starts. Trip
 * direction and passenger totals are shared through the TravellerManager, and free places through
 * the BusStop.
 */
#include "travellers/air_plane.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/main_camera.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/ui_manager.h"
#include "framework/audio_manager.h"
#include "framework/extentions.h"
#include "framework/helper.h"
#include "framework/pool.h"
#include "framework/random_extensions.h"
#include "framework/sound_constants.h"
#include "luggage/baggage.h"
#include "luggage/laggage_car.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/path_follower.h"
#include "platform/physics/box_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_assets.h"
#include "player/player.h"
#include "player/pool_manager.h"
#include "travellers/bus.h"
#include "travellers/bus_stop.h"
#include "travellers/traveller.h"
#include "travellers/traveller_manager.h"

using engine::Tweens;
using TAVRIN::Extentions;
using TAVRIN::SoundConstants;

namespace {

// Counted from the start of a later approach, which lasts 5.5 s; the bounce that follows takes 6 x
// 0.2 = 1.2 s and so is over at 4.4 s, before the aeroplane reaches its stand.
constexpr float kTouchDownAfter = 3.2f;
constexpr float kBounceHeight = 1.f;
constexpr float kBounceLeg = 0.2f;
// Keep this even: with a yoyo loop each pair of legs goes up and back down, so six legs make three
// bounces and leave the body at its starting height.
constexpr int kBounceLegs = 6;
constexpr float kOpenDelay = 1.2f;
constexpr float kStairsSeconds = 1.5f;
constexpr float kStairsHeight = 2.f;
constexpr float kStairsWidth = 1.75f;
constexpr float kDoorOpenYaw = 160.f;
constexpr float kDoorSeconds = 1.f;
constexpr float kEmojiAfter = 1.f;
constexpr float kEmojiGap = 0.08f;
// Longer than kStairsSeconds, so the stairs are folded away (1.5 s) before the door begins to shut
// (1.7 s).
constexpr float kDoorShutAfter = 1.7f;
constexpr float kFogSwapAfter = 0.04f;
constexpr float kSpawnStart = 0.2f;
constexpr float kCollidersOff = 0.1f;
constexpr float kArrivalYaw = 180.f;
constexpr float kTurnedYaw = 90.f;
// Colour slots of a suitcase: its body and its rim.
constexpr int kSuitcaseColourSlots[] = {3, 0};
const engine::Vec3 kHoldRotation{-90.f, 0.f, 0.f};
// The level whose aeroplane is mirrored and the level whose aeroplane stands turned.
constexpr int kMirroredLevel = 1;
constexpr int kTurnedLevel = 3;
// The level whose completion ends the tutorial guide for good.
constexpr int kGuideEndLevel = 2;
// A mirrored arrival level lands this many passengers whatever the scene says.
constexpr int kMirroredLevelLuggage = 100;

// Switches the collider alone and leaves the object's visibility as it is. A null object or one
// without a box is passed over, so callers need no checks of their own.
void SwitchBox(engine::SceneObject* o, bool on) {
    if (!o) return;
    if (auto* box = o->GetComponent<engine::BoxCollider>()) box->SetEnabled(on);
}

}  // namespace

// Binds scene names to members, base fields first. Counters and flags of a running flight are left
// out on purpose of the binding, since OnStart and ResetFlight set them; a new scene setting has
// to be added here and to the copy constructor.
void AirPlane::DeclareFields(engine::Fields<AirPlane>& f) {
    Singleton<AirPlane>::DeclareFields(f);
    f.Field("stairs", &AirPlane::stairs)
        .Field("door", &AirPlane::door)
        .Field("planePoint", &AirPlane::planePoint)
        .Field("returnBusStopPos", &AirPlane::returnBusStopPos)
        .Field("busStopPos", &AirPlane::busStopPos)
        .Field("lauggagePos", &AirPlane::lauggagePos)
        .Field("lauggageSpawnPoint", &AirPlane::lauggageSpawnPoint)
        .Field("pathFollower", &AirPlane::pathFollower)
        .Field("body", &AirPlane::body)
        .Field("_Vehicals", &AirPlane::_Vehicals)
        .Field("planeTextures", &AirPlane::planeTextures)
        .Field("mr", &AirPlane::mr)
        .Field("doorMr", &AirPlane::doorMr)
        .Field("tireSmoke", &AirPlane::tireSmoke)
        .Field("emojis", &AirPlane::emojis)
        .Field("leftFog", &AirPlane::leftFog)
        .Field("rightFog", &AirPlane::rightFog)
        .Field("totalTrip", &AirPlane::totalTrip)
        .Field("stand", &AirPlane::stand)
        .Field("turnedStand", &AirPlane::turnedStand);
}

// Members missing from this list get their header defaults in the copy: zero counts, an empty
// hold, no cached managers and a livery index of -1. The list matches the fields bound in
// DeclareFields, and a setting left out here would silently fall back to its default.
AirPlane::AirPlane(const AirPlane& other)
    : ComponentOf(other),
      stairs(other.stairs),
      door(other.door),
      planePoint(other.planePoint),
      returnBusStopPos(other.returnBusStopPos),
      busStopPos(other.busStopPos),
      lauggagePos(other.lauggagePos),
      lauggageSpawnPoint(other.lauggageSpawnPoint),
      pathFollower(other.pathFollower),
      body(other.body),
      _Vehicals(other._Vehicals),
      planeTextures(other.planeTextures),
      mr(other.mr),
      doorMr(other.doorMr),
      tireSmoke(other.tireSmoke),
      emojis(other.emojis),
      leftFog(other.leftFog),
      rightFog(other.rightFog),
      totalTrip(other.totalTrip),
      stand(other.stand),
      turnedStand(other.turnedStand) {}

// Gives 0 without a game manager, which matches none of the special levels 1, 2 and 3, so the
// ordinary behaviour applies.
int AirPlane::customLevel() const {
    const GameManager* gm = GameManager::Instance();
    return gm ? gm->customLevel : 0;
}

// The direction is kept in the TravellerManager, not here; without a manager the trip counts as a
// departure.
bool AirPlane::ReturnFare() const {
    return _travellerManager && _travellerManager->returnFare;
}

// Used for the landings after the first; OnStart chooses the stand of the first landing itself, by
// layout.
float AirPlane::StandPercent() const {
    return customLevel() == kTurnedLevel ? turnedStand : stand;
}

// False without a bus stop. The comparison is strict because SpawnTraveller adds one to the count
// right after a true result, which brings it to maxCount at most.
bool AirPlane::CheckTraveller() const {
    return _busStop && _busStop->count < _busStop->maxCount;
}

// ---- start -----------------------------------------------------------------------

void AirPlane::OnStart() {
    // ApplyNextLivery adds one before it reads the list, so starting at -1 makes the first landing
    // take entry 0.
    randomTexureIndex = -1;
    // Must come before Landed: FirstLanding compares the two values, and with maxTrip still 0 the
    // opening flight would be handled as a later one.
    maxTrip = totalTrip;
    _travellerManager = TravellerManager::Instance();
    _busStop = BusStop::Instance();
    const GameManager* gm = GameManager::Instance();
    if (!pathFollower) {
        engine::LogError("AirPlane on '" + object().path() +
                         "' has no pathFollower: point it at the aeroplane's PathFollower");
        return;
    }
    // Reads returnFare as it stands before the layout branches below set it for this level.
    if (_travellerManager && _travellerManager->returnFare)
        luggageCount = _travellerManager->totalPassenger;
    else
        luggageCount = gm ? gm->maxTravellerCounter : 0;
    if (customLevel() == kMirroredLevel) luggageCount = kMirroredLevelLuggage;

    // This is the game manager's `level`, a different value from customLevel: 0 sets up a
    // departure and 1 an arrival. With any other value no landing is started here.
    const int layout = gm ? gm->level : 0;
    if (layout == 0) {
        if (_travellerManager) _travellerManager->returnFare = false;
        transform().SetLocalScale(engine::Vec3(1.f));
        Landed(0.f, kApproachSeconds, stand);
    } else if (layout == 1) {
        if (_travellerManager) _travellerManager->returnFare = true;
        // A mirrored arrival stops at `stand`, the other arrivals at `turnedStand`. The mirroring
        // is a negative x scale on the aeroplane itself, while the turn goes to its first child
        // and leaves the root's rotation alone.
        float at = turnedStand;
        if (customLevel() == kMirroredLevel) {
            transform().SetLocalScale({-1.f, 1.f, 1.f});
            at = stand;
        } else if (object().childCount() > 0) {
            object().child(0).transform().SetLocalEulerAngles({0.f, kTurnedYaw, 0.f});
        }
        // With the header's defaults this is a short roll from 0.4 to 0.48 of the path, or to 0.5
        // when mirrored, in a quarter of a second.
        Landed(kArrivalFrom, kArrivalSeconds, at);
        for (Vehical* v : _Vehicals)
            if (v) v->TooglePickupDrop(true);
        Toogle(true);
        travellerCount = 0;
        // Hidden for an arrival, yet its position is still used: SpawnTraveller creates the
        // passengers there.
        Extentions::Hide(planePoint);
    }
}

// Both directions store the flag and clear the manager's traveller count; the return trip stops
// there, and the rest prepares boarding.
void AirPlane::Toogle(bool isReturn) {
    if (_travellerManager) {
        _travellerManager->returnFare = isReturn;
        _travellerManager->count = 0;
    }
    if (isReturn) return;
    if (_busStop && busStopPos) _busStop->transform().SetPosition(busStopPos->position());
    SwitchBox(planePoint, true);
    // Entry 0 is the luggage car. Each link down to the first child of its pickup area is checked,
    // because child(0) needs at least one child.
    if (!_Vehicals.empty() && _Vehicals[0] && _Vehicals[0]->pickupDropArea &&
        _Vehicals[0]->pickupDropArea->childCount() > 0)
        SwitchBox(&_Vehicals[0]->pickupDropArea->child(0), false);
}

// ---- landing ---------------------------------------------------------------------

void AirPlane::ApplyNextLivery() {
    // An empty list leaves the scene's own materials in place.
    if (planeTextures.empty()) return;
    // The index wraps at the end of the list: three names give 0, 1, 2, 0. It moves on before the
    // lookup, so a name that finds no texture costs one landing its repaint and the next landing
    // tries the following name.
    randomTexureIndex += 1;
    if (randomTexureIndex >= static_cast<int>(planeTextures.size())) randomTexureIndex = 0;
    const std::string& name = planeTextures[static_cast<size_t>(randomTexureIndex)];
    engine::Texture* livery = engine::RenderAssets::Instance().FindTexture(name);
    if (!livery) {
        engine::LogError("AirPlane on '" + object().path() + "': planeTextures names '" + name +
                         "', which is no texture; name a built-in or a \"Bands:\" texture");
        return;
    }
    // A renderer that is missing or has too few material slots is skipped, so body and door are
    // painted independently of each other.
    auto paint = [livery](engine::MeshRenderer* r, int slot) {
        if (!r || slot >= r->materialCount()) return;
        engine::Material& m = r->material(slot);
        m.mainTextureName = kLiveryProperty;
        m.SetTexture(kLiveryProperty, livery);
    };
    paint(mr, kBodyLiverySlot);
    paint(doorMr, kDoorLiverySlot);
}

// Hiding is unconditional, while showing needs a player who is driving; otherwise a show request
// leaves the button as it was.
void AirPlane::ShowGetOutIfDriving(bool show) const {
    Player* p = Player::Instance();
    if (!p) return;
    if (!show)
        Extentions::Hide(p->getOutButton);
    else if (p->isDriving)
        Extentions::Show(p->getOutButton);
}

// Starts one approach and returns at once; the rest happens in the tween's callbacks. The follower
// is put at `from` first because the tween reads its starting value from the follower's percent.
// The motion is linear, so 0 to 0.5 in 5.5 s covers equal path fractions in equal times.
void AirPlane::Landed(float from, float time, float to) {
    ApplyNextLivery();
    if (!pathFollower) return;
    engine::PathFollower* follower = pathFollower;
    follower->SetPercent(from);
    Tweens::Float([follower] { return follower->percent; },
                  [follower](float p) { follower->SetPercent(p); }, to, time)
        .SetEase(engine::Ease::Linear)
        .SetTarget(object())
        .OnStart([this] { OnApproachStart(); })
        .OnComplete([this] { OpenUp(); });
}

void AirPlane::OnApproachStart() {
    ShowGetOutIfDriving(true);
    // The opening flight gets no landing sounds, bounce or smoke; those belong to the flights
    // after it.
    if (FirstLanding()) return;
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->Play(SoundConstants::Clip_AirplaneLanding);
        audio->Stop(SoundConstants::Clip_Airplane);
    }
    Tweens::DelayedCall(kTouchDownAfter, [this] { TouchDown(); }).SetTarget(object());
}

void AirPlane::TouchDown() {
    // The bounce moves the body's local height, a different value from the path percent that the
    // approach tween is driving at the same time.
    if (body)
        Tweens::LocalMoveY(body->transform(), kBounceHeight, kBounceLeg)
            .SetEase(engine::Ease::Linear)
            .SetLoops(kBounceLegs, engine::LoopType::Yoyo)
            .SetTarget(*body);
    if (AudioManager* audio = AudioManager::Instance()) audio->Play(SoundConstants::Clip_AirplaneTire);
    if (tireSmoke) tireSmoke->Play();
}

// Width and height run together for the same time, and the completion hangs on the height alone so
// that OnStairsOpen runs once per opening. Without stairs nothing is called, which is why OpenUp
// handles that case itself.
void AirPlane::TweenStairs(bool open) {
    if (!stairs) return;
    engine::Transform& s = stairs->transform();
    Tweens::ScaleX(s, open ? kStairsWidth : 0.f, kStairsSeconds)
        .SetEase(engine::Ease::OutExpo)
        .SetTarget(*stairs);
    auto height = Tweens::ScaleY(s, open ? kStairsHeight : 0.f, kStairsSeconds)
                      .SetEase(engine::Ease::OutExpo)
                      .SetTarget(*stairs);
    if (open) height.OnComplete([this] { OnStairsOpen(); });
}

void AirPlane::OpenUp() {
    Tweens::DelayedCall(kOpenDelay, [this] {
        if (door)
            Tweens::LocalRotate(door->transform(), engine::Vec3(0.f, kDoorOpenYaw, 0.f), kDoorSeconds)
                .SetTarget(*door);
        if (stairs)
            TweenStairs(true);
        else
            OnStairsOpen();
    }).SetTarget(object());
}

// Has three cases: a later landing brings the camera back and resets the flight, the first landing
// of an arrival level releases passengers and suitcases, and the first landing of a departure
// level just swaps the fog.
void AirPlane::OnStairsOpen() {
    const GameManager* gm = GameManager::Instance();
    const int layout = gm ? gm->level : 0;
    if (!FirstLanding()) {
        if (MainCamera* camera = MainCamera::Instance()) camera->OnLanding();
        if (ReturnFare()) {
            travellerCount = 0;
            if (_travellerManager) {
                _travellerManager->count = 0;
                _travellerManager->spawnCount = 0;
            }
        } else {
            // On a departure the vehicles may still be standing in their zones from the last
            // flight; cycling their colliders makes them enter again.
            StartRoutine(ToogleVehicalCollider());
        }
        ResetFlight();
    } else if (layout == 1) {
        // Arrivals are created at this spot, and its box counts boarding travellers, so the box
        // goes off before the spawn routine starts.
        SwitchBox(planePoint, false);
        if (_busStop) {
            if (returnBusStopPos) _busStop->transform().SetPosition(returnBusStopPos->position());
            _busStop->isBusEnter = false;
        }
        if (_Vehicals.size() > 1 && _Vehicals[1]) _Vehicals[1]->ToogleRB();
        // The two routines run side by side: passengers wait for room at the bus stop, while the
        // suitcases fill the hold without waiting for them.
        StartRoutine(SpawnTraveller());
        StartRoutine(SpawnLauggage());
    }
    // Undoes the swap that OnFlightEnd makes shortly after a further landing begins.
    Extentions::Show(leftFog);
    Extentions::Hide(rightFog);
}

// Prepares the counters for the next flight. Vehicles are found by their type, not their place in
// the list, and a null entry simply fails the cast.
void AirPlane::ResetFlight() {
    lauggageCount = 0;
    for (Vehical* v : _Vehicals)
        if (auto* bus = dynamic_cast<Bus*>(v)) bus->travellerCounter = 0;
    if (GameManager* gm = GameManager::Instance()) gm->travellerCounter = 0;
    luggageCount = _travellerManager ? _travellerManager->totalPassenger : 0;
    if (UIManager* ui = UIManager::Instance()) ui->ClearFlightBars();
    // Opens the way for the next take-off; while it stays true the flight counts as already
    // started.
    isTakeOff = false;
    const int level = customLevel();
    if (level == kMirroredLevel || level == kTurnedLevel)
        if (Baggage* baggage = Baggage::Instance()) baggage->luggageTaken = 0;
    travellerCount = 0;
    for (Vehical* v : _Vehicals)
        if (auto* car = dynamic_cast<LaggageCar*>(v)) car->luggageCount = 0;
}

// ---- take-off --------------------------------------------------------------------

void AirPlane::Takeoff(float start) {
    // Timeline from the call: stairs fold from 0 to 1.5 s, emojis and engine sound start at 1 s,
    // the door shuts from 1.7 to 2.7 s, and the roll lasts from 2.7 to 8.2 s. Without a door the
    // roll starts at 1.7 s.
    if (!pathFollower) {
        engine::LogError("AirPlane on '" + object().path() +
                         "' has no pathFollower: point it at the aeroplane's PathFollower in the scene");
        return;
    }
    if (AudioManager* audio = AudioManager::Instance()) audio->Stop(SoundConstants::Clip_Engine);
    ShowGetOutIfDriving(false);
    TweenStairs(false);
    Tweens::DelayedCall(kEmojiAfter, [this] {
        // Shuffles the member list in place, before the routine that walks it starts.
        TAVRIN::RandomExtensions::Shuffle(emojis);
        StartRoutine(PlayEmoji());
        if (AudioManager* audio = AudioManager::Instance()) audio->Play(SoundConstants::Clip_Airplane);
    }).SetTarget(object());
    engine::PathFollower* follower = pathFollower;
    // Kept as a function because it runs either at once or when the door has shut. It holds its
    // own copies of `follower` and `start`, since Takeoff has returned by then.
    auto roll = [this, follower, start] {
        follower->SetPercent(start);
        Tweens::Float([follower] { return follower->percent; },
                      [follower](float p) { follower->SetPercent(p); }, 1.f, kTakeoffSeconds)
            .SetEase(engine::Ease::Linear)
            .SetTarget(object())
            .OnComplete([this] { OnFlightEnd(); });
    };
    Tweens::DelayedCall(kDoorShutAfter, [this, roll] {
        if (!door) {
            roll();
            return;
        }
        Tweens::LocalRotate(door->transform(), engine::Vec3(0.f), kDoorSeconds)
            .SetEase(engine::Ease::OutBack)
            .SetTarget(*door)
            .OnComplete(roll);
    }).SetTarget(object());
}

// Lowering totalTrip before Landed is what makes FirstLanding false for the next approach. A level
// of 3 trips goes 3 to 2 and 2 to 1 with a new landing each, then 1 to 0 completes it, so three
// flights are flown.
void AirPlane::OnFlightEnd() {
    const int before = totalTrip;
    totalTrip -= 1;
    if (before >= 2) {
        Landed(0.f, kApproachSeconds, StandPercent());
        Tweens::DelayedCall(kFogSwapAfter, [this] {
            Extentions::Hide(leftFog);
            Extentions::Show(rightFog);
        }).SetTarget(object());
        return;
    }
    levelCompleted = true;
    if (UIManager* ui = UIManager::Instance()) ui->LevelComplete();
    if (customLevel() == kGuideEndLevel) SaveStore::SetBool(PrefsKey::IsTutorialComplete, true);
}

// A null entry still takes its 0.08 s gap. The loop walks the member list across its waits, so the
// list must not be resized while this runs.
engine::Routine AirPlane::PlayEmoji() {
    for (engine::ParticleSystem* e : emojis) {
        if (e) e->Play();
        co_await Extentions::WaitFor(kEmojiGap);
    }
}

engine::Routine AirPlane::ToogleVehicalCollider() {
    // Works on a copy, so a change to the member list during the waits cannot upset the loop.
    const std::vector<Vehical*> vehicles = _Vehicals;
    for (Vehical* v : vehicles) {
        auto* box = v ? v->object().GetComponent<engine::BoxCollider>() : nullptr;
        if (!box) continue;
        // The vehicle may be destroyed during the wait; the handle is checked first because `box`
        // would then point to a removed component.
        const engine::ObjectHandle held = v->object().handle();
        box->SetEnabled(false);
        co_await Extentions::WaitFor(kCollidersOff);
        if (held.Alive()) box->SetEnabled(true);
    }
}

// ---- the arrivals ----------------------------------------------------------------

engine::Routine AirPlane::SpawnTraveller() {
    co_await Extentions::WaitFor(kSpawnStart);
    TravellerManager* tm = _travellerManager;
    if (!tm || !_busStop || !planePoint) {
        engine::LogError("AirPlane on '" + object().path() +
                         "': releasing arrivals needs the TravellerManager, the BusStop and "
                         "planePoint in the scene");
        co_return;
    }
    // Read once, so a later change of the total does not alter how many passengers this flight
    // releases.
    const int passengers = tm->totalPassenger;
    for (int i = 0; i < passengers; ++i) {
        co_await engine::WaitUntil([this] { return CheckTraveller(); });
        // The place is taken when the passenger is created, not on reaching the stop, so people
        // still walking count too. With maxCount 8 and count 7, one more is released and the loop
        // then waits until the count drops.
        _busStop->count += 1;
        const int index = TravellerManager::TemplateFor(i);
        const Traveller* templ = static_cast<size_t>(index) < tm->travellers.size()
                                     ? tm->travellers[static_cast<size_t>(index)]
                                     : nullptr;
        if (!templ) {
            engine::LogError("AirPlane on '" + object().path() +
                             "': the TravellerManager lacks traveller template " +
                             std::to_string(index) + "; list all six");
            co_return;
        }
        engine::SceneObject& made =
            world()->Instantiate(templ->object(), planePoint->transform().position(),
                                 engine::QuatFromEuler({0.f, kArrivalYaw, 0.f}), tm->travellerParent);
        made.SetActive(true);
        if (Traveller* t = made.GetComponent<Traveller>()) {
            t->_StopPoints = StopPoints::Walking;
            t->StopWaiting();
            t->isPlayingPs = false;
            t->SetCarryWeight(0.f);
            // Newest goes to the front, so the passenger who came out first stays at the back of
            // the list.
            _busStop->_Traveller.insert(_busStop->_Traveller.begin(), t);
            // Each passenger heads for a random point within the stop's box, which spreads them
            // out; without an agent or box no destination is given.
            if (t->agent && _busStop->_BoxCollider)
                t->agent->SetDestination(_busStop->_BoxCollider->bounds().RandomPoint());
            t->_StopPoints = StopPoints::BusStop;
            t->AnimateAgent(true);
        }
        // At most one passenger is created per frame, which spreads the cost of instantiating
        // them.
        co_await engine::NextFrame{};
    }
}

// Ends after one frame while the filling goes on in its own routine, so waiting for this one does
// not mean the hold is full.
engine::Routine AirPlane::SpawnLauggage() {
    StartRoutine(StartSpawnLuggage());
    co_await engine::NextFrame{};
}

engine::Routine AirPlane::StartSpawnLuggage() {
    TravellerManager* tm = _travellerManager;
    PoolManager* pools = PoolManager::Instance();
    if (!tm || !pools || lauggagePos.size() < 2 || !lauggageSpawnPoint) {
        engine::LogError("AirPlane on '" + object().path() +
                         "': filling the hold needs the TravellerManager, the PoolManager, two "
                         "lauggagePos anchors and lauggageSpawnPoint");
        co_return;
    }
    const int passengers = tm->totalPassenger;
    for (int i = 0; i < passengers; ++i) {
        // Splits the suitcases between the two columns with integer division: of 7, items 0 to 2
        // go to the first and 3 to 6 to the second. A single suitcase goes to the second, since 1
        // / 2 is 0.
        engine::SceneObject* anchor = i < passengers / 2 ? lauggagePos[0] : lauggagePos[1];
        engine::SceneObject* item =
            TAVRIN::Pool(pools->lauggage, pools->lauggageTemplate,
                         lauggageSpawnPoint->transform().position(), engine::kIdentityQuat);
        if (!item) co_return;
        // A pooled suitcase may have been used before, so tweens left on it are stopped before it
        // is shown and placed; otherwise they could go on moving it.
        Tweens::KillTarget(*item);
        Extentions::Show(item);
        if (!tm->luggageColors.empty()) {
            const engine::Color colour = tm->luggageColors[static_cast<size_t>(
                TAVRIN::Helper::RandomInt(0, static_cast<int>(tm->luggageColors.size())))];
            if (auto* mesh = item->GetComponent<engine::MeshRenderer>())
                for (int slot : kSuitcaseColourSlots)
                    if (slot < mesh->materialCount()) mesh->SetColor(colour, slot);
        }
        item->SetParent(anchor, true);
        // Set after the parenting, so that attaching the suitcase to its column cannot change the
        // final rotation.
        item->transform().SetRotation(engine::QuatFromEuler(kHoldRotation));
        // Added at the back, the end the luggage car takes from, so the last suitcase in is the
        // first one out.
        lauggages.push_back(item);
        luggageCount += 1;
        co_await engine::NextFrame{};
    }
}
