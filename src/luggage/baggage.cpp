#include "luggage/baggage.h"

#include <algorithm>
#include <cmath>

#include "framework/extentions.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tweens.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "travellers/traveller.h"

void Baggage::OnStart() {
    if (points.size() < 2 || carouselPlaces <= 0 || beltSpeed <= 0.f)
        engine::LogError("Baggage on '" + object().path() +
                         "' needs two or more carousel points, carouselPlaces and beltSpeed in "
                         "the scene");
}

void Baggage::OnPuttingLauggage(engine::SceneObject& l) {
    lauggageCount += 1;
    if (static_cast<int>(activeLauggages.size()) >= carouselPlaces) {
        lauggages.push_back(&l);
        return;
    }
    activeLauggages.push_back(&l);
    // One second per suitcase riding now, so they spread along the loop.
    const float wait = static_cast<float>(activeLauggages.size());
    const engine::ObjectHandle item = l.handle();
    engine::Tweens::DelayedCall(wait, [this, item] {
        if (engine::SceneObject* o = item.Get()) AnimateLauggage(*o);
    }).SetTarget(object());
}

void Baggage::AnimateLauggage(engine::SceneObject& l) {
    if (auto* box = l.GetComponent<engine::BoxCollider>()) box->SetEnabled(true);
    riders_.push_back({l.handle(), 0.f});
    PlaceOnLoop(l.transform(), 0.f);
}

void Baggage::StopRiding(const engine::SceneObject& l) {
    std::erase_if(riders_, [&l](const Rider& r) { return r.item.Get() == &l; });
}

void Baggage::LauggageTakken(engine::SceneObject& l, Traveller& t) {
    luggageTraveller.push_back(&t);
    StopRiding(l);
    const auto at = std::find(activeLauggages.begin(), activeLauggages.end(), &l);
    if (at != activeLauggages.end()) {
        if (lauggages.empty()) {
            activeLauggages.erase(at);
        } else {
            // The newest waiting suitcase takes the freed place on the carousel.
            engine::SceneObject* next = lauggages.back();
            lauggages.pop_back();
            *at = next;
            if (next) AnimateLauggage(*next);
        }
    } else if (activeLauggages.empty() && !lauggages.empty()) {
        engine::SceneObject* next = lauggages.front();
        lauggages.erase(lauggages.begin());
        activeLauggages.push_back(next);
        if (next) AnimateLauggage(*next);
    }
    const auto place = std::find(activeTravellers.begin(), activeTravellers.end(), &t);
    if (place == activeTravellers.end()) return;
    const auto index = static_cast<size_t>(place - activeTravellers.begin());
    t.luggageTakenIndex = static_cast<int>(index);
    if (index < _MoneyStackers.size()) t._MoneyStacker = _MoneyStackers[index];
}

void Baggage::OnUpdate() {
    if (riders_.empty()) return;
    const float step = beltSpeed * world()->clock().deltaTime();
    // A suitcase taken off the carousel list stops riding.
    std::erase_if(riders_, [this](const Rider& r) {
        engine::SceneObject* o = r.item.Get();
        return !o || !TAVRIN::Extentions::Contains(activeLauggages, o);
    });
    for (Rider& r : riders_) {
        r.distance += step;
        PlaceOnLoop(r.item.Get()->transform(), r.distance);
    }
}

float Baggage::LoopLength() const {
    float length = 0.f;
    for (size_t i = 0; i < points.size(); ++i) {
        const engine::Transform* a = points[i];
        const engine::Transform* b = points[(i + 1) % points.size()];
        if (a && b) length += glm::distance(a->position(), b->position());
    }
    return length;
}

void Baggage::PlaceOnLoop(engine::Transform& t, float distance) const {
    const float length = LoopLength();
    if (length <= 0.f) return;
    float left = std::fmod(distance, length);
    for (size_t i = 0; i < points.size(); ++i) {
        const engine::Transform* a = points[i];
        const engine::Transform* b = points[(i + 1) % points.size()];
        if (!a || !b) continue;
        const engine::Vec3 from = a->position(), to = b->position();
        const float leg = glm::distance(from, to);
        if (left > leg) {
            left -= leg;
            continue;
        }
        const engine::Vec3 along = leg > 0.f ? (to - from) / leg : engine::Vec3(0.f);
        t.SetPosition(from + along * left);
        // Facing along the belt, turning about the vertical axis only.
        const engine::Vec3 flat{along.x, 0.f, along.z};
        if (glm::dot(flat, flat) > 1e-8f) t.SetRotation(engine::LookRotation(glm::normalize(flat)));
        return;
    }
}
