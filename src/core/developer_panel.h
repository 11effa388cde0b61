#pragma once
// DeveloperPanel: what developer mode offers. While developer mode is on
// (TAVRIN::DeveloperOptions) its menu shows buttons that reach the game
// manager's level-flow operations: start a level afresh (the save is
// deleted), complete the level, clear the save, run the game at another
// speed, and a gift of money to try pads with. Switching developer mode off
// hides the menu and puts the game back to normal speed.
//
// A scene singleton on the HUD's developer template. It refers to the menu
// and its buttons (the scene's) and reaches the game manager and the HUD
// through their singletons. The amounts (gift, speeds) are scene settings.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

class DeveloperPanel : public engine::ComponentOf<DeveloperPanel, Singleton<DeveloperPanel>> {
public:
    static constexpr std::string_view kTypeName = "DeveloperPanel";

    engine::SceneObject* menu = nullptr;
    // Button i starts level i afresh.
    std::vector<engine::Button*> levelButtons;
    engine::Button* nextLevelButton = nullptr;
    engine::Button* clearSaveButton = nullptr;
    engine::Button* addMoneyButton = nullptr;
    int moneyGift = 0;
    // Button i sets the time scale to timeScales[i].
    std::vector<engine::Button*> timeScaleButtons;
    std::vector<float> timeScales;

    void OnDevMode(bool on);
    void AddMoney();

    void OnStart() override;

    static void DeclareFields(engine::Fields<DeveloperPanel>& f);

protected:
    void OnAwake() override;
};
