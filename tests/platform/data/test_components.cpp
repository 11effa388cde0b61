/*
 * Records at wake whether an object exists at the wanted path.
 */
#include "test_components.h"

#include "platform/core/world.h"

namespace engine::testing {

void Watcher::OnWake() {
    if (!lookFor.empty()) sawTarget = world()->FindByPath(lookFor) != nullptr;
}

}  // namespace engine::testing
