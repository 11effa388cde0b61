/*
 * Makes travellers from hidden templates and sends each to the queue of a randomly chosen check-in
 * counter. The spawn loop waits until CheckSpawn passes, lets a short gap go by, then creates the
 * traveller, gives it a suitcase and queues it; the helicopter VIP is queued the same way, with
 * guards instead of luggage. The running count picks both the template and the tutorial spawn, and
 * with spawnCount and upgradeTutorial it decides whether the loop may go on. OnStart fills the
 * spawn limit, which is 0 by default and holds the loop back.
 */
#include "travellers/traveller_manager.h"

#include <algorithm>
#include <numeric>

#include "core/game_manager.h"
#include "core/prefs_key.h"
#include "core/save_store.h"
#include "core/upgrade_manager.h"
#include "framework/extentions.h"
#include "framework/helper.h"
#include "framework/pool.h"
#include "framework/random_extensions.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "player/pool_manager.h"
#include "stations/check_in_counter.h"

using TAVRIN::Extentions;
using TAVRIN::Helper;

namespace {

// Seats of a suitcase's colour: its body and its rim.
constexpr int kLauggageColorSlots[] = {0, 3};
constexpr int kArrivalLevel = 1;
constexpr int kArrivalPassengers = 100;

// (sideDistance, upDistance) of the four guards in creation order: front
// right, back right, front left, back left.
constexpr float kFormation[TravellerManager::kBodyguards][2] = {
    {1.f, 1.f}, {1.f, -1.f}, {-1.f, 1.f}, {-1.f, -1.f}};

}  // namespace

// Copies the same fields that DeclareFields lists; counters, flags, counts and singleton pointers
// fall back to their defaults in the header. A field added to DeclareFields is lost in copies
// unless it is added here too.
TravellerManager::TravellerManager(const TravellerManager& other)
    : ComponentOf(other),
      travellers(other.travellers),
      helicopterVIP(other.helicopterVIP),
      bodyguard(other.bodyguard),
      travellerParent(other.travellerParent),
      boxCollider(other.boxCollider),
      _SecurityScanner(other._SecurityScanner),
      luggageColors(other.luggageColors),
      totalPassenger(other.totalPassenger) {}

void TravellerManager::DeclareFields(engine::Fields<TravellerManager>& f) {
    Singleton<TravellerManager>::DeclareFields(f);
    f.Field("travellers", &TravellerManager::travellers)
        .Field("helicopterVIP", &TravellerManager::helicopterVIP)
        .Field("bodyguard", &TravellerManager::bodyguard)
        .Field("travellerParent", &TravellerManager::travellerParent)
        .Field("boxCollider", &TravellerManager::boxCollider)
        .Field("_SecurityScanner", &TravellerManager::_SecurityScanner)
        .Field("luggageColors", &TravellerManager::luggageColors)
        .Field("totalPassenger", &TravellerManager::totalPassenger);
}

void TravellerManager::OnStart() {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->customLevel == kArrivalLevel) totalPassenger = kArrivalPassengers;
    _poolManager = PoolManager::Instance();
    _upgradeManager = UpgradeManager::Instance();
    // Without a game manager the limit is 0, and CheckSpawn stays false for as long as it is.
    totalSpawnPassenger = gm ? gm->checkInCounts : 0;
    // A wrong template count is only logged, so SpawnTraveller still checks the index before it
    // reads the list.
    if (travellers.size() != static_cast<size_t>(kTemplates))
        engine::LogError("TravellerManager '" + object().path() + "': travellers lists " +
                         std::to_string(travellers.size()) +
                         " templates; list six (four ordinary, then two VIPs)");
}

void TravellerManager::AddScanner(SecurityScanner& scanner) {
    if (!Extentions::Contains(_SecurityScanner, &scanner)) _SecurityScanner.push_back(&scanner);
}

// ---- the shared creation steps --------------------------------------------------

int TravellerManager::TemplateFor(int n) {
    // Zero needs its own test because 0 % 10 is also 0: n = 0 and n = 7 give an ordinary template,
    // n = 10 and n = 20 a VIP one.
    if (n == 0 || n % kVipEvery != 0) return Helper::RandomInt(0, kOrdinaryTemplates);
    return Helper::RandomInt(kOrdinaryTemplates, kTemplates);
}

bool TravellerManager::PauseForTutorial(int n) {
    if (n != kTutorialSpawn || SaveStore::GetBool(PrefsKey::TutorialComplete, false)) return false;
    // Saved when the pause begins, not when it ends, so a later run that reaches count 3 does not
    // pause again.
    SaveStore::SetBool(PrefsKey::TutorialComplete, true);
    upgradeTutorial = true;
    return true;
}

Traveller* TravellerManager::CreateTraveller(const Traveller* templ) {
    if (!templ) {
        engine::LogError("TravellerManager '" + object().path() +
                         "': a traveller template is missing; fill travellers, helicopterVIP "
                         "and bodyguard with hidden template objects");
        return nullptr;
    }
    // Without a spawn box, travellers appear at the manager's own position.
    const engine::Vec3 at =
        boxCollider ? boxCollider->bounds().RandomPoint() : transform().position();
    engine::SceneObject& made =
        world()->Instantiate(templ->object(), at, engine::kIdentityQuat, travellerParent);
    // The template is hidden, so its copy has to be switched on.
    made.SetActive(true);
    Traveller* t = made.GetComponent<Traveller>();
    if (t) t->_StopPoints = StopPoints::Walking;
    return t;
}

void TravellerManager::GiveLauggage(Traveller& t) {
    if (!_poolManager) _poolManager = PoolManager::Instance();
    if (!_poolManager) return;
    engine::SceneObject* hand = t.lauggagePos ? t.lauggagePos : &t.object();
    engine::SceneObject* l = TAVRIN::Pool(_poolManager->lauggage, _poolManager->lauggageTemplate,
                                          hand->transform().position(), engine::kIdentityQuat);
    if (!l) return;
    // A pooled suitcase may still have a tween running from its last use, which would overwrite
    // the pose set below.
    engine::Tweens::KillTarget(*l);
    // The suitcase becomes a sibling of the hand anchor, so copying the anchor's local scale,
    // rotation and position puts it exactly in the anchor's place.
    l->SetParent(hand->parent() ? hand->parent() : &t.object(), true);
    l->transform().SetLocalScale(hand->transform().localScale());
    l->transform().SetLocalRotation(hand->transform().localRotation());
    l->transform().SetLocalPosition(hand->transform().localPosition());
    t.lauggage = l;
    if (luggageColors.empty()) return;
    // One colour is drawn per suitcase and used for both slots; a mesh with three materials or
    // fewer has no slot 3 and gets only slot 0.
    const engine::Color colour = luggageColors[static_cast<size_t>(
        Helper::RandomInt(0, static_cast<int>(luggageColors.size())))];
    if (auto* mesh = l->GetComponent<engine::MeshRenderer>())
        for (int slot : kLauggageColorSlots)
            if (slot < mesh->materialCount()) mesh->SetColor(colour, slot);
}

void TravellerManager::SendToQueue(Traveller& t, CheckInCounter& counter) {
    // Joins the queue before asking for a place, so size - 1 is its own index: with two already
    // waiting it gets place 2.
    counter._Traveller.push_back(&t);
    t._CheckInCounter = &counter;
    if (t.agent)
        t.agent->SetDestination(
            counter.QueuePlace(static_cast<int>(counter._Traveller.size()) - 1));
    t.AnimateAgent(true);
    t._StopPoints = StopPoints::CheckIn;
}

Traveller* TravellerManager::CreateHelicopterVip(CheckInCounter& counter) {
    Traveller* vip = CreateTraveller(helicopterVIP);
    if (!vip) return nullptr;
    SendToQueue(*vip, counter);
    // The helicopter VIP gets no suitcase, so the carrying layer is turned off.
    vip->SetCarryWeight(0.f);
    for (int i = 0; i < kBodyguards; ++i) {
        if (!bodyguard) break;
        const engine::Vec3 at =
            boxCollider ? boxCollider->bounds().RandomPoint() : transform().position();
        engine::SceneObject& made =
            world()->Instantiate(bodyguard->object(), at, engine::kIdentityQuat, travellerParent);
        made.SetActive(true);
        Bodyguard* guard = made.GetComponent<Bodyguard>();
        // The formation row follows i, not the number of guards made, so a skipped guard leaves
        // its corner empty and the others keep theirs.
        if (!guard) continue;
        guard->vip = vip;
        if (guard->anim) guard->anim->SetLayerWeight(Traveller::kCarryLayer, 0.f);
        guard->sideDistance = kFormation[i][0];
        guard->upDistance = kFormation[i][1];
        vip->_Bodyguards.push_back(guard);
        guard->SetPosition();
    }
    return vip;
}

CheckInCounter* TravellerManager::RandomCounter() const {
    if (_CheckInCounter.empty()) return nullptr;
    // Shuffles a list of indices rather than the counters themselves, which keeps their unlock
    // order intact.
    std::vector<int> order(_CheckInCounter.size());
    std::iota(order.begin(), order.end(), 0);
    TAVRIN::RandomExtensions::Shuffle(order);
    return _CheckInCounter[static_cast<size_t>(order.front())];
}

// ---- the manager's own spawner ---------------------------------------------------

bool TravellerManager::CheckSpawn() const {
    // Three conditions must hold: the level's total is not reached, the spawn limit is not
    // reached, and no upgrade tutorial is pending.
    return count < totalPassenger && spawnCount < totalSpawnPassenger && !upgradeTutorial;
}

void TravellerManager::OnSpawnTraveller() {
    // SpawnTraveller loops without end, so every further call would add another loop drawing on
    // the same counts.
    StartRoutine(SpawnTraveller());
}

engine::Routine TravellerManager::SpawnTraveller() {
    for (;;) {
        co_await engine::WaitUntil([this] { return CheckSpawn(); });
        co_await Extentions::WaitFor(kSpawnGap);
        CheckInCounter* counter = RandomCounter();
        // With no counter in service nothing has been counted yet, so the loop simply tries again
        // after the next gap.
        if (!counter) continue;
        // Uses the count from before the increment, so the first traveller is number 0 and the
        // tutorial spawn, number 3, is the fourth.
        const int n = count;
        const int index = TemplateFor(n);
        spawnCount += 1;
        count += 1;
        // The traveller that triggers the pause is still created and queued; the hold takes effect
        // at the next CheckSpawn.
        PauseForTutorial(n);
        Traveller* t = CreateTraveller(travellers.size() > static_cast<size_t>(index)
                                           ? travellers[static_cast<size_t>(index)]
                                           : nullptr);
        // Both counts have already moved on, so a missing template uses up a place.
        if (!t) continue;
        GiveLauggage(*t);
        SendToQueue(*t, *counter);
    }
}

// Runs once and leaves count and spawnCount alone, so the VIP takes no place from the ordinary
// travellers. If no counter is in service it ends without creating anyone.
engine::Routine TravellerManager::SpawnHelicopterVIP() {
    co_await engine::WaitUntil([this] { return CheckSpawn(); });
    co_await Extentions::WaitFor(kSpawnGap);
    if (CheckInCounter* counter = RandomCounter()) CreateHelicopterVip(*counter);
}
