#include "stations/immigration.h"

#include <algorithm>

#include "core/prefs_key.h"
#include "framework/extentions.h"
#include "framework/helper.h"
#include "luggage/baggage.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/box_collider.h"
#include "platform/render/particle_system.h"
#include "platform/ui/image.h"
#include "stations/cafe_manager.h"
#include "stations/immigration_manager.h"
#include "stations/pad_kinds.h"
#include "travellers/traveller.h"

using engine::Tweens;
using TAVRIN::Extentions;

Immigration::Immigration(const Immigration& other)
    : ComponentOf(other),
      _ImmigrationData(other._ImmigrationData),
      maxCount(other.maxCount),
      checkInPos(other.checkInPos),
      travellerCheckInTrigger(other.travellerCheckInTrigger),
      timer(other.timer),
      timerImage(other.timerImage) {}

const PadRules& Immigration::rules() const {
    return PadKinds::Immigration();
}

void Immigration::DeclareFields(engine::Fields<Immigration>& f) {
    StaffedDesk::DeclareFields(f);
    f.Field("_ImmigrationData", &Immigration::_ImmigrationData)
        .Field("maxCount", &Immigration::maxCount)
        .Field("checkInPos", &Immigration::checkInPos)
        .Field("travellerCheckInTrigger", &Immigration::travellerCheckInTrigger)
        .Field("timer", &Immigration::timer)
        .Field("timerImage", &Immigration::timerImage);
}

void Immigration::OnStart() {
    // The manager first: a desk loaded unlocked joins its list during the load.
    _immigrationManager = ImmigrationManager::Instance();
    _baggage = Baggage::Instance();
    _cafeManager = CafeManager::Instance();
    if (!_immigrationManager)
        engine::LogError("Immigration '" + object().path() +
                         "': no ImmigrationManager in the scene, so the desk cannot be put into "
                         "service or counted; add an ImmigrationManager to the level scene");
    if (!checkInPos || !travellerCheckInTrigger)
        engine::LogError("Immigration '" + object().path() +
                         "': checkInPos or travellerCheckInTrigger is not set, so its queue has "
                         "no front; point them at the desk's service point and its volume");
    Extentions::Hide(timer);
    UnlockPad::OnStart();
    // Loaded open: no report comes, so the service starts now.
    if (!isLock) StartService();
}

std::string Immigration::SaveKey() const {
    return PrefsKey::Immigration + prefsName;
}

void Immigration::ReadRecord(std::string_view savedText) {
    ReadStaffedRecord(savedText, _ImmigrationData);
}

std::string Immigration::WriteRecord() {
    return WriteStaffedRecord(_ImmigrationData);
}

void Immigration::UnlockTable() {
    if (_immigrationManager) _immigrationManager->AddDesk(*this);
    OpenDesk();
    if (!collecting_) StartRoutine(CollectMoney());
    collecting_ = true;
    if (travellerCheckInTrigger) travellerCheckInTrigger->SetEnabled(true);
}

std::string Immigration::UnlockName() const {
    const size_t desks = _immigrationManager ? _immigrationManager->_Immigration.size() : 0;
    return "Immigration_" + std::to_string(desks);
}

void Immigration::StartService() {
    if (serving_) return;
    serving_ = true;
    // The queue head stays where the scene put it, beside the desk: moving it
    // under the desk model would divide by that model's scale, which is
    // still near zero while its pop runs (the report comes on real time).
    StartRoutine(CheckTraveller());
}

engine::Vec3 Immigration::QueuePlace(int i) const {
    const engine::Vec3 front = checkInPos ? checkInPos->position() : transform().position();
    return front + engine::kForward * static_cast<float>(i);
}

// ---- service ----------------------------------------------------------------------

void Immigration::OnTravellerEnter(engine::Collider& volume, engine::Collider& other) {
    if (&volume != travellerCheckInTrigger) return;
    Traveller* t = other.object().GetComponent<Traveller>();
    if (!t) return;
    if (t->_StopPoints != StopPoints::CheckIn) return;
    // Only this desk's head is served: a traveller who walks through the
    // volume on the way to its place (or to another desk) would be served
    // out of turn, and the head taken off the queue after it would never be.
    if (_Traveller.empty() || _Traveller.front() != t) return;
    t->isCheckIn = true;
    activeTraveller = t;
}

bool Immigration::CanCheckIn() const {
    return activeTraveller && (isEnter || !isEmployeeLock);
}

engine::Routine Immigration::CheckTraveller() {
    for (;;) {
        co_await engine::WaitUntil([this] { return CanCheckIn(); });
        if (!givingTicket) {
            Traveller* t = activeTraveller;
            t->_StopPoints = StopPoints::Walking;
            t->StopWaiting();
            t->isPlayingPs = false;
            Extentions::Show(timer);
            const engine::ObjectHandle served = t->object().handle();
            auto done = [this, served, t] {
                if (served.Alive()) FinishService(*t);
            };
            if (engine::Image* ring = timerImage) {
                ring->SetFillAmount(0.f);
                Tweens::Float([ring] { return ring->fillAmount(); },
                              [ring](float v) { ring->SetFillAmount(v); }, 1.f, kRingSeconds)
                    .SetEase(engine::Ease::Linear)
                    .SetId(prefsName)
                    .SetTarget(object())
                    .OnComplete(done);
            } else {
                Tweens::DelayedCall(kRingSeconds, done).SetId(prefsName).SetTarget(object());
            }
        }
        co_await engine::Seconds(kServiceGap);
        givingTicket = false;
    }
}

void Immigration::FinishService(Traveller& t) {
    activeTraveller = nullptr;
    givingTicket = true;
    Extentions::Hide(timer);
    StartRoutine(t.GiveImmigrationMoney(moneyStack, this));
    const engine::ObjectHandle served = t.object().handle();
    Tweens::DelayedCall(kSendOnDelay, [this, served, &t] {
        if (served.Alive()) {
            if (!t.thumbsupPs.empty()) {
                // One effect shown and one played, each drawn on its own.
                const int n = static_cast<int>(t.thumbsupPs.size());
                Extentions::Show(
                    t.thumbsupPs[static_cast<size_t>(TAVRIN::Helper::RandomInt(0, n))]);
                if (engine::ParticleSystem* p =
                        t.thumbsupPs[static_cast<size_t>(TAVRIN::Helper::RandomInt(0, n))])
                    p->Play();
            }
            SendOn(t, engine::GameRandom().Value());
        }
        if (!_Traveller.empty()) _Traveller.erase(_Traveller.begin());
        activeTraveller = nullptr;
        count -= 1;
        Tweens::DelayedCall(kQueueUpDelay, [this] { MoveQueueUp(); }).SetTarget(object());
    }).SetTarget(object());
}

void Immigration::SendOn(Traveller& t, float draw) {
    // Looked up again until found: the claim and the cafe stand in unlock
    // groups that may still be hidden when the desk starts.
    if (!_baggage) _baggage = Baggage::Instance();
    if (!_cafeManager) _cafeManager = CafeManager::Instance();
    CafeManager* cafe = _cafeManager;
    if (draw < kToClaimChance || !cafe || !cafe->HasRoom()) {
        if (_baggage) _baggage->OnArrvingTraveller(t);
        return;
    }
    cafe->Join(t);
}

void Immigration::MoveQueueUp() {
    for (size_t i = 0; i < _Traveller.size(); ++i) {
        Traveller* t = _Traveller[i];
        if (!t) continue;
        if (t->agent) t->agent->SetDestination(QueuePlace(static_cast<int>(i)));
        t->AnimateAgent(true);
    }
}

void Immigration::OnPlayerLeave() {
    givingTicket = false;
    Extentions::Hide(timer);
    // A service under way is abandoned; the traveller stays at the desk and
    // the next pass serves it from the start.
    Tweens::Kill(prefsName);
}
