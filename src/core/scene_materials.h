#pragma once
// SceneMaterials: the shared materials a scene's renderers name, defined in
// the process-wide render library when the scene wakes. Renderers look their
// materials up when they wake, so this sits on the scene's first root object:
// the world wakes roots in order. Materials stay defined after the scene goes
// (the library owns them); a later scene may redefine a name with new values.

#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/render/render_assets.h"

class SceneMaterials : public engine::ComponentOf<SceneMaterials, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "SceneMaterials";

    std::vector<engine::MaterialDesc> materials;

    void OnWake() override;

    static void DeclareFields(engine::Fields<SceneMaterials>& f) {
        f.Field("materials", &SceneMaterials::materials);
    }
};
