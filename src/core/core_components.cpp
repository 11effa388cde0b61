/*
 * Adds the core folder's component classes to the registry it is given. Each class is passed as a
 * template argument, with its definition coming from its own header, so a new component takes both
 * an include and a Register line.
 */
#include "core/core_components.h"

#include "core/arrow.h"
#include "core/cutscene.h"
#include "core/developer_panel.h"
#include "core/game_manager.h"
#include "core/level_reward.h"
#include "core/main_camera.h"
#include "core/pause_menu.h"
#include "core/scene_materials.h"
#include "core/tutorial_manager.h"
#include "core/ui_manager.h"
#include "core/upgrade_manager.h"
#include "platform/data/component_registry.h"

void RegisterCoreComponents(engine::ComponentRegistry& registry) {
    registry.Register<GameManager>();
    registry.Register<MainCamera>();
    registry.Register<Cutscene>();
    registry.Register<TutorialManager>();
    registry.Register<UpgradeManager>();
    registry.Register<SceneMaterials>();
    registry.Register<UIManager>();
    registry.Register<PauseMenu>();
    registry.Register<Arrow>();
    registry.Register<DeveloperPanel>();
    registry.Register<LevelReward>();
}
