#pragma once
// Camera: the behaviour whose object's pose is the point of view of a frame.
// It holds the lens (vertical field of view in degrees, near and far clip
// distances), the clear colour and the pixel size of the viewport it draws
// into. The window host (or the Renderer, headless) sets the viewport size;
// game code reads it back through WorldToScreen / ScreenPointToRay, which the
// overlay uses for world-space labels and input uses for taps.
//
// Conventions: the camera looks along its object's +z with +y up (the world
// is left-handed). Screen points are in pixels with the origin at the top-left
// corner, y growing downwards. The main camera is the active camera tagged
// "MainCamera", or failing that the first active camera.

#include <cstdint>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/fields.h"
#include "platform/core/math.h"
#include "platform/core/ray.h"

namespace engine {

class World;

class Camera : public ComponentOf<Camera, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "Camera";
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    float fieldOfView = 60.f;  // vertical, degrees
    // Vertical field of view while the viewport is wider than tall; 0 keeps
    // `fieldOfView`. A narrower one in landscape keeps what is near the
    // centre as large as in portrait, since the sides show more anyway.
    float landscapeFieldOfView = 0.f;
    float nearClip = 0.3f;
    float farClip = 1000.f;
    Color clearColor{0.53f, 0.78f, 0.95f, 1.f};
    // Cameras with a higher depth draw later; the main camera is drawn first
    // when depths are equal.
    float depth = 0.f;

    // The main camera of `world`, or null when no camera is active.
    static Camera* main(const World& world);

    static void DeclareFields(Fields<Camera>& f) {
        f.Field("fieldOfView", &Camera::fieldOfView)
            .Field("landscapeFieldOfView", &Camera::landscapeFieldOfView)
            .Field("nearClip", &Camera::nearClip)
            .Field("farClip", &Camera::farClip)
            .Field("clearColor", &Camera::clearColor)
            .Field("depth", &Camera::depth);
    }

    // Set by the host each frame; both at least 1.
    void SetViewportSize(int width, int height);
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    float aspect() const { return float(pixelWidth_) / float(pixelHeight_); }
    // The vertical field of view in use for the current viewport.
    float activeFieldOfView() const {
        return aspect() > 1.f && landscapeFieldOfView > 0.f ? landscapeFieldOfView : fieldOfView;
    }

    // World to view space: the inverse of the object's pose (scale ignored).
    Mat4 viewMatrix() const;
    // View space to GL clip space (x right, y up, z in -1..1 between the clips).
    Mat4 projectionMatrix() const;
    Mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

    // x, y: pixels from the top-left corner; z: distance in front of the
    // camera along its forward axis. z <= 0 means the point is behind the
    // camera and x, y are not meaningful for drawing.
    Vec3 WorldToScreen(const Vec3& worldPoint) const;
    static bool IsBehind(const Vec3& screenPoint) { return screenPoint.z <= 0.f; }
    // World point at `screenPoint.z` units in front of the camera under the pixel.
    Vec3 ScreenToWorld(const Vec3& screenPoint) const;
    // Ray from the camera's position through a pixel (top-left origin);
    // the direction is unit length.
    Ray ScreenPointToRay(const Vec2& pixel) const;

private:
    // The view matrix of the pose whose transform version it was made at:
    // overlay labels project through the camera many times a frame while it
    // holds still. A copied camera starts without one.
    struct ViewCache {
        ViewCache() = default;
        ViewCache(const ViewCache&) {}
        ViewCache& operator=(const ViewCache&) { return *this; }
        bool valid = false;
        uint64_t version = 0;
        Mat4 view{1};
    };

    int pixelWidth_ = 540;
    int pixelHeight_ = 960;
    mutable ViewCache viewCache_;
};

}  // namespace engine
