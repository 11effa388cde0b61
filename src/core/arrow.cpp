#include "core/arrow.h"

#include "platform/core/transform.h"

void Arrow::OnUpdate() {
    if (!lookPoint) return;
    const engine::Vec3 target = lookPoint->transform().position();
    // Looking at its own position has no direction.
    if (target == transform().position()) return;
    transform().LookAt(target);
}
