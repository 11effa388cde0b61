#pragma once
// TipBox: a box of tips that fills up over `timer` seconds once a car park
// bay switches it on (StartTimer). Full, it shows its claim prompt and
// switches its volume on; standing on it fills a one-second ring, after
// which a rewarded advert of kind TipBox ("TipBox") is asked for. On that
// reward the whole `maxMoney` goes to the balance with a burst of cash icons
// flying to the HUD's counter, and the box starts filling again at once.
// Stepping off before the ring is round cancels the request. Nothing of it
// is saved: after a restart it fills from empty once its bay re-activates it.
//
// A scene singleton, inactive until its bay shows it. It refers to its own
// piles, label, prompt, ring and burst icons (its tree in the scene) and to
// the HUD.

#include <string_view>
#include <vector>

#include "ads/rv_type.h"
#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace engine {
class BoxCollider;
class Collider;
class Image;
class RectElement;
class SceneObject;
class Text;
}  // namespace engine
class UIManager;

class TipBox : public engine::ComponentOf<TipBox, Singleton<TipBox>> {
public:
    static constexpr std::string_view kTypeName = "TipBox";
    static constexpr std::string_view kAdvertId = "TipBox";

    // Seconds to fill the box.
    float timer = 60.f;
    // "filled/maxMoney" over the box.
    engine::Text* moneyText = nullptr;
    // What a claim pays.
    int maxMoney = 0;
    // The box's volume: on only while the box is full.
    engine::BoxCollider* _Collider = nullptr;
    bool isEnter = false;
    // The claim prompt, shown while the box is full.
    engine::SceneObject* claimCanvas = nullptr;
    // The one-second ring before the advert is asked for.
    engine::Image* rvTimer = nullptr;
    // The piles shown one after another while the box fills.
    std::vector<engine::SceneObject*> money;
    // The pay-out burst's icons, and where each rests (taken at start).
    std::vector<engine::RectElement*> moneyImage;
    std::vector<engine::Vec3> moneyImageInitPos;
    UIManager* _UIManager = nullptr;

    // Starts filling from empty: piles, label, then prompt and volume.
    void StartTimer();
    // The handler of AdHandler._RvCallback: pays out on (TipBox, "TipBox").
    void WantRVUnlock(RVType _rvType, const std::string& rvID);
    // Whether the box is full and waits for its claim.
    bool full() const { return full_; }

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    std::string SceneDataProblem() const override;

    static void DeclareFields(engine::Fields<TipBox>& f);

private:
    engine::Routine PayOut();
    void ShowPilesUpTo(int index);
    void WriteLabel(float amount);

    bool full_ = false;
};
