/*
 * Hands each listed material to the shared render library on wake; one that throws is logged and
 * the rest are still defined.
 */
#include "core/scene_materials.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

void SceneMaterials::OnWake() {
    for (const engine::MaterialDesc& desc : materials) {
        try {
            engine::RenderAssets::Instance().Define(desc);
        } catch (const std::exception& e) {
            engine::LogError("SceneMaterials on '" + object().path() + "': " + e.what());
        }
    }
}
