#pragma once
// TutorialManager: the guide through the first levels, an ordered list of
// destinations per level with the price of each. What exists so far is the
// step progression drives: ChangeDestination advances to the next target and
// saves the step (DestinationCount). The guide line drawn to the target comes
// with the tutorial's own code. A scene singleton referring to scene objects.

#include <string_view>
#include <vector>

#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"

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

    // Indexed by the custom level 0..3.
    std::vector<TutorialLevels> _TutorialLevels;
    // The current target; none on levels 2 and 3.
    engine::SceneObject* destination = nullptr;
    int destinationCount = 0;
    int currentUnlockPrice = 0;

    void ChangeDestination();
    // Hides the guide line; a paid pad calls it as its station opens. The
    // line itself comes with the guide's drawing, which has nothing to hide yet.
    void HideLine() {}

    void OnStart() override;

    static void DeclareFields(engine::Fields<TutorialManager>& f) {
        Singleton<TutorialManager>::DeclareFields(f);
        f.Field("_TutorialLevels", &TutorialManager::_TutorialLevels);
    }

private:
    // The running level's list, or null when the scene has none for it.
    const TutorialLevels* currentLevel() const;
};
