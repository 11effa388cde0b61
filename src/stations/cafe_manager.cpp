#include "stations/cafe_manager.h"

#include <algorithm>
#include <utility>

#include "core/game_manager.h"
#include "framework/extentions.h"
#include "framework/random_extensions.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/box_collider.h"
#include "player/money_stacker.h"
#include "stations/cafe.h"
#include "travellers/traveller.h"

CafeManager::CafeManager(const CafeManager& other)
    : ComponentOf(other),
      maxCount(other.maxCount),
      checkInPos(other.checkInPos),
      _Cafes(other._Cafes),
      _MoneyStacker(other._MoneyStacker) {}

void CafeManager::DeclareFields(engine::Fields<CafeManager>& f) {
    Singleton<CafeManager>::DeclareFields(f);
    f.Field("maxCount", &CafeManager::maxCount)
        .Field("checkInPos", &CafeManager::checkInPos)
        .Field("_Cafes", &CafeManager::_Cafes)
        .Field("_MoneyStacker", &CafeManager::_MoneyStacker);
}

void CafeManager::OnStart() {
    _gameManager = GameManager::Instance();
    if (!checkInPos || _Cafes.empty() || !_MoneyStacker)
        engine::LogError("CafeManager on '" + object().path() +
                         "' needs checkInPos, _MoneyStacker and at least one seating area in "
                         "_Cafes; set them in the scene");
    for (Traveller* t : _Travellers)
        if (t) t->_StopPoints = StopPoints::Walking;
    MoveQueueUp();
    StartRoutine(KeepQueueInOrder());
}

engine::Vec3 CafeManager::QueuePlace(int i) const {
    const bool alongX = _gameManager && _gameManager->customLevel == kAlongXLevel;
    const engine::Vec3 step = alongX ? -engine::kRight : -engine::kForward;
    const engine::Vec3 head = checkInPos ? checkInPos->position() : transform().position();
    return head + step * static_cast<float>(i);
}

void CafeManager::Join(Traveller& t) {
    _Travellers.push_back(&t);
    t._StopPoints = StopPoints::Walking;
    if (t.agent) t.agent->SetDestination(QueuePlace(static_cast<int>(_Travellers.size()) - 1));
    t.AnimateAgent(true);
}

void CafeManager::OnTriggerEnter(engine::Collider& other) {
    Traveller* t = other.object().GetComponent<Traveller>();
    if (!t || t->_Cafe || t->isCafeSited) return;
    // Only the queue's head takes the counter: anyone else crossing the
    // volume (on the way to its place, or to the claim) would take the single
    // slot from the head, which would then wait there for good.
    if (_Travellers.empty() || _Travellers.front() != t) return;
    TakeCounter(*t);
}

void CafeManager::OnTriggerStay(engine::Collider& other) {
    // The volume reports an entry once. Someone who crossed it on the way to
    // a later place, and stood in it as the queue moved up, became the head
    // without entering again, and the whole queue waited for ever: a head
    // already standing at the counter takes it.
    OnTriggerEnter(other);
}

void CafeManager::TakeCounter(Traveller& head) {
    head.isCafeSited = true;
    activeTraveller = &head;
    StartRoutine(GotoTable());
}

bool CafeManager::CheckTraveller() {
    TAVRIN::RandomExtensions::Shuffle(_Cafes);
    for (size_t i = 0; i < _Cafes.size(); ++i) {
        const Cafe* c = _Cafes[i];
        if (!c || c->queueCount >= c->maxQueueCount) continue;
        cafeIndex = static_cast<int>(i);
        return activeTraveller != nullptr;
    }
    return false;
}

engine::Routine CafeManager::GotoTable() {
    co_await engine::WaitUntil([this] { return CheckTraveller(); });
    if (Traveller* t = activeTraveller) {
        auto it = std::find(_Travellers.begin(), _Travellers.end(), t);
        if (it != _Travellers.end()) _Travellers.erase(it);
        activeTraveller = nullptr;
        Cafe* c = _Cafes[static_cast<size_t>(cafeIndex)];
        c->queueCount += 1;
        t->_Cafe = c;
        const engine::ObjectHandle guest = t->object().handle();
        const engine::ObjectHandle area = c->object().handle();
        co_await engine::Seconds(kPayDelay);
        if (guest.Alive()) {
            t->_MoneyStacker = _MoneyStacker;
            t->StartRoutine(t->GiveMoneyStack(_MoneyStacker));
        }
        co_await engine::Seconds(kWalkOnDelay);
        if (guest.Alive() && area.Alive()) {
            if (c->queueBound && t->agent)
                t->agent->SetDestination(TAVRIN::Extentions::RandomPointInBounds(*c->queueBound));
            t->AnimateAgent(true);
            c->_Travellers.push_back(t);
        }
    }
    MoveQueueUp();
}

engine::Routine CafeManager::KeepQueueInOrder() {
    // The lane by the counter is one traveller wide: one who joined earlier
    // but came later could not get past those standing at their places, and
    // the whole queue waited for ever. As in a real queue, whoever stands
    // nearer the counter goes first.
    for (;;) {
        co_await engine::Seconds(kReorderEvery);
        if (activeTraveller || _Travellers.size() < 2) continue;
        const engine::Vec3 head = QueuePlace(0);
        std::vector<std::pair<float, Traveller*>> byDistance;
        for (Traveller* t : _Travellers) {
            engine::Vec3 gap = t ? t->transform().position() - head : engine::Vec3(1e9f);
            gap.y = 0.f;
            byDistance.emplace_back(glm::length(gap), t);
        }
        std::stable_sort(byDistance.begin(), byDistance.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        bool moved = false;
        for (size_t i = 0; i < byDistance.size(); ++i) {
            moved |= _Travellers[i] != byDistance[i].second;
            _Travellers[i] = byDistance[i].second;
        }
        if (moved) MoveQueueUp();
    }
}

void CafeManager::MoveQueueUp() {
    for (size_t i = 0; i < _Travellers.size(); ++i) {
        Traveller* t = _Travellers[i];
        if (!t) continue;
        if (t->agent) t->agent->SetDestination(QueuePlace(static_cast<int>(i)));
        t->AnimateAgent(true);
    }
}
