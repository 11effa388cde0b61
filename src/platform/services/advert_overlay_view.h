#pragma once
// AdvertOverlayView: draws the stand-in advert network on the overlay in a
// window: a full-screen advert with a countdown ring and a close button
// while an advert plays, and a strip at the bottom while a banner shows.
// It only reads the network's state and forwards the two buttons (close,
// tap on the advert); the network keeps all the logic.
//
// Create builds the view's own canvas tree and puts it in the persistent
// scene, so it survives scene loads. The scene owns that tree; the view
// refers to the network, which the Services holder owns and which outlives
// every object of the world.

#include <string_view>

#include "platform/core/behaviour.h"

namespace engine {

class Image;
class LocalAdvertNetwork;
class SceneObject;
class Text;
class World;

class AdvertOverlayView : public ComponentOf<AdvertOverlayView, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "AdvertOverlayView";
    static constexpr int kSortOrder = 1000;  // above every game canvas

    static AdvertOverlayView& Create(World& world, LocalAdvertNetwork& adverts);

    explicit AdvertOverlayView(LocalAdvertNetwork* adverts = nullptr) : adverts_(adverts) {}
    AdvertOverlayView(const AdvertOverlayView& other)
        : ComponentOf(other), adverts_(other.adverts_) {}

    void OnWake() override;
    void OnLateUpdate() override;
    // Brings the tree in line with the network now (the late step does it each frame).
    void Refresh();

    SceneObject* screen() const { return screen_; }
    SceneObject* banner() const { return banner_; }
    SceneObject* closeButton() const { return close_; }
    Text* countdown() const { return countdown_; }

private:
    LocalAdvertNetwork* adverts_;
    SceneObject* screen_ = nullptr;
    SceneObject* banner_ = nullptr;
    SceneObject* close_ = nullptr;
    Text* title_ = nullptr;
    Text* message_ = nullptr;
    Text* countdown_ = nullptr;
    Image* ring_ = nullptr;
};

}  // namespace engine
