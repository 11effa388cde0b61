/*
 * Picks a world's main camera and converts between world and screen points. The way to the screen
 * goes through the view and projection matrices; the way back builds a ray from field of view and
 * aspect instead, so both must keep the same axes and y flip.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace engine {

Camera* Camera::main(const World& world) {
    // The world keeps its cameras in a list of their own: scenes have one or two.
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    world.ForEachBehaviour<Camera>([&](Camera& c) {
        // The first tagged camera ends the search, even if an untagged one came earlier.
        if (tagged || !c.isActiveAndEnabled()) return;
        if (c.object().CompareTag(kMainCameraTag)) tagged = &c;
        if (!first) first = &c;
    });
    return tagged ? tagged : first;
}

void Camera::SetViewportSize(int width, int height) {
    // Both sizes are divisors in aspect() and ScreenPointToRay, so zero must not get through.
    pixelWidth_ = std::max(width, 1);
    pixelHeight_ = std::max(height, 1);
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Any change of transform version makes the cached matrix stale.
    if (viewCache_.valid && viewCache_.version == t.version()) return viewCache_.view;
    const Mat4 pose = glm::translate(Mat4(1.f), t.position()) * glm::mat4_cast(t.rotation());
    viewCache_.view = glm::inverse(pose);
    viewCache_.version = t.version();
    viewCache_.valid = true;
    return viewCache_.view;
}

Mat4 Camera::projectionMatrix() const {
    // Left-handed view space (+z forward) into GL clip space, depth -1..1.
    return glm::perspectiveLH_NO(glm::radians(activeFieldOfView()), aspect(), nearClip, farClip);
}

Vec3 Camera::WorldToScreen(const Vec3& worldPoint) const {
    Vec4 view = viewMatrix() * Vec4(worldPoint, 1.f);
    Vec4 clip = projectionMatrix() * view;
    float w = clip.w != 0.f ? clip.w : 1e-6f;
    float ndcX = clip.x / w, ndcY = clip.y / w;
    float x = (ndcX * 0.5f + 0.5f) * float(pixelWidth_);
    float y = (0.5f - ndcY * 0.5f) * float(pixelHeight_);
    return {x, y, view.z};
}

Vec3 Camera::ScreenToWorld(const Vec3& screenPoint) const {
    Ray ray = ScreenPointToRay({screenPoint.x, screenPoint.y});
    // The ray's direction has a forward component of 1/|dir| per unit of depth.
    Vec3 forward = transform().forward();
    // Depth is measured along forward, not along the ray: with along = 0.5, reaching depth 10
    // takes 20 units of ray.
    float along = glm::dot(ray.direction, forward);
    return ray.origin + ray.direction * (screenPoint.z / along);
}

Ray Camera::ScreenPointToRay(const Vec2& pixel) const {
    float ndcX = pixel.x / float(pixelWidth_) * 2.f - 1.f;
    float ndcY = 1.f - pixel.y / float(pixelHeight_) * 2.f;
    // Half the view's height at depth 1, so local is a point on that plane before it is
    // normalised.
    float tanHalf = std::tan(glm::radians(activeFieldOfView()) * 0.5f);
    Vec3 local{ndcX * tanHalf * aspect(), ndcY * tanHalf, 1.f};
    const Transform& t = transform();
    return Ray{t.position(), glm::normalize(t.rotation() * local)};
}

}  // namespace engine
