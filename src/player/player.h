#pragma once
// Player: the character the user steers with the joystick. It walks with a
// character controller, turns smoothly toward the stick, falls under
// gravity, carries a stack of luggage items that stations load onto it and
// unload from it (the carry stack below), shows a balloon with the stack
// count and capacity, and gets into a vehicle by walking into it.
//
// The carry stack is a contract with the stations: `lauggages` (bottom item
// first) are children of `lauggagePoint`, 0.25 apart; AddLauggage and
// TakeTopLauggage do one item's steps each, in the stations' timing.
//
// A scene singleton. It refers to its controller, animator, balloon, the
// vehicle it drives and its carried items; the scene owns them all.

#include <string>
#include <string_view>
#include <vector>

#include "core/level_unlock_objects.h"
#include "framework/singleton.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
class Animator;
class CharacterController;
class Collider;
class ParticleSystem;
class SceneObject;
class Text;
struct ControllerHit;
}  // namespace engine
class AudioManager;
class GameManager;
class LuggageHelper;
class MainCamera;
class UIManager;
class TutorialManager;
class Vehical;

class Player : public engine::ComponentOf<Player, Singleton<Player>> {
public:
    static constexpr std::string_view kTypeName = "Player";
    // Spacing of carried items above the anchor.
    static constexpr float kStackStep = 0.25f;
    // Below this joystick deflection the player keeps its heading.
    static constexpr float kTurnDeadZone = 0.05f;

    std::vector<LevelPositions> _LevelPositions;
    engine::Animator* anim = nullptr;
    engine::CharacterController* _CharacterController = nullptr;
    engine::Vec3 playerVelocity{0.f};
    float playerSpeed = 5.f;
    float gravityValue = -9.81f;
    float smoothSpeed = 0.1f;
    float smoothVelocity = 0.f;
    engine::Vec3 dir{0.f};
    float jumpHeight = 0.f;
    bool isDriving = false;
    engine::SceneObject* getOutButton = nullptr;
    Vehical* _Vehical = nullptr;
    std::vector<engine::SceneObject*> lauggages;
    engine::SceneObject* lauggagePoint = nullptr;
    bool isHoldLauggage = false;
    bool isReadyDrive = false;
    engine::Text* capacityText = nullptr;
    engine::Collider* _Collider = nullptr;
    bool unlockScanner = false;
    engine::ParticleSystem* confetti = nullptr;
    bool isUpgradeBoxUnlock = false;
    float maxDistance = 2.f;
    bool levelComplete = false;
    bool isVisitedBaggage = false;
    bool isVisitedDutyFree = false;
    GameManager* _gameManager = nullptr;
    UIManager* _uiManager = nullptr;
    AudioManager* _audioManager = nullptr;
    MainCamera* _mainCamera = nullptr;
    LuggageHelper* _luggageHelper = nullptr;

    // The carry capacity: upgrade entry 3's capacity, read afresh each time.
    int capacity() const;

    // On the upgrade panel's OnCapacityChange: entry 3 rewrites the label.
    void SetCapacityText(int index, int capacity);
    // Leaves the vehicle (the get-out button, through GameManager.PlayerOUt).
    void OnGetOut();
    // Moves the player in front of a station in 0.5 s with the controller off.
    void SecurityScannerMove(const engine::Vec3& pos, float min, float max);
    // Whether something tagged "AdTrigger" lies below within maxDistance.
    bool IsAdTrigger() const;

    // One loaded item: onto the top of the stack (the first one shows the
    // balloon and raises the carrying pose).
    void AddLauggage(engine::SceneObject& item);
    // One unloaded item, from the top; the last one lowers the carrying pose
    // and frees the player to drive 0.7 s later. Null when empty.
    engine::SceneObject* TakeTopLauggage();
    // The balloon: the parent of capacityText.
    engine::SceneObject* balloon() const;
    // Writes count "/" capacity into the label.
    void UpdateCapacityText();

    void OnStart() override;
    void OnUpdate() override;
    void OnControllerHit(const engine::ControllerHit& hit) override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void DeclareFields(engine::Fields<Player>& f);

private:
    void TakeManagers();
    void Board(Vehical& vehicle);
    // The tutorial guide on levels 0 and 1, where driving hides its line.
    TutorialManager* GuideOnThisLevel() const;
    // The camera steps after stepping out of a vehicle.
    void AfterStepOut();
    void TweenCarryWeight(float to);
    void PlaySelection();
    void SetControllerEnabled(bool enabled);
    void Move(const engine::Vec3& motion);
};
