#pragma once
// TutorialManager: the guide through the first levels. A scrolling line runs
// along the floor from the player to the next thing to do (usually the next
// unlock pad). Each level has an ordered list of destinations with the price
// of each; progression calls ChangeDestination to move to the next one, which
// keeps the line hidden until the balance covers the new target's price. The
// line is also hidden while the player drives, and the guide is off for good
// once the completion of level 2 has written IsTutorialComplete.
//
// Only levels 0 and 1 take destinations; on levels 2 and 3 the line never
// shows. The step reached is saved as DestinationCount.
//
// A scene singleton. It refers to the line, the destinations, the player, the
// game manager and the HUD, all owned by the scene; its scroll tween and its
// waiting routine are its own and die with its object.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"

namespace engine {
class LineRenderer;
}
class GameManager;
class Player;
class UIManager;

// One level's guide targets in order, and the unlock price of each.
struct TutorialLevels {
    static constexpr std::string_view kTypeName = "TutorialLevels";
    std::vector<engine::SceneObject*> destinations;
    std::vector<int> price;

    static void DeclareFields(engine::Fields<TutorialLevels>& f) {
        f.Field("destinations", &TutorialLevels::destinations)
            .Field("price", &TutorialLevels::price);
    }
};

class TutorialManager : public engine::ComponentOf<TutorialManager, Singleton<TutorialManager>> {
public:
    static constexpr std::string_view kTypeName = "TutorialManager";
    // The line's start sits this far below the player, under its feet.
    static constexpr float kFootDrop = 0.015f;
    // One scroll of the line texture, from offset 0 to -1.
    static constexpr float kScrollSeconds = 0.5f;
    // Level 0 watches the balance every frame only past this step.
    static constexpr int kWatchedFromStep = 4;

    // Indexed by the custom level 0..3.
    std::vector<TutorialLevels> _TutorialLevels;
    engine::LineRenderer* _Line = nullptr;
    // The line's two points: under the player, at the destination.
    engine::Vec3 point[2]{};
    // The current target; none on levels 2 and 3, and none once the list is done.
    engine::SceneObject* destination = nullptr;
    Player* _Player = nullptr;
    GameManager* _GameManager = nullptr;
    UIManager* _uiManager = nullptr;
    float textureOffset = 0.f;
    bool isTutorialComplete = false;
    int destinationCount = 0;
    int currentUnlockPrice = 0;
    // The guide waits until the player can afford the current target.
    bool isHide = false;

    // Advances to the next target and waits, hidden, until it is affordable.
    void ChangeDestination();
    void HideLine();
    // Shows the line when a target remains (and the guide is on).
    void ShowLine();
    // The balance covers the current target's price.
    bool Checking() const;
    bool lineShown() const;

    void OnStart() override;
    void OnUpdate() override;

    static void DeclareFields(engine::Fields<TutorialManager>& f);

private:
    // The running level's list, or null when the scene has none for it.
    const TutorialLevels* currentLevel() const;
    int customLevel() const;
    int destinationTotal() const;
    // Levels 0 and 1 take destinations.
    bool guidedLevel() const { return customLevel() <= 1; }
    bool playerDriving() const;
    void SetLineEnabled(bool enabled);
    // Takes the target (and its price) at destinationCount.
    void TakeDestination();
    void StartScroll();
    engine::Routine WaitUntilAffordable();

    engine::RoutineHandle waiting_;
};
