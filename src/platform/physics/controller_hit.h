#pragma once
// One solid collider that a character controller touched during a Move:
// handed to Behaviour::OnControllerHit on the controller's object. Each
// collider is reported once per Move, with the first contact. Refers to the
// collider and the controller; owns nothing.

#include "platform/core/math.h"

namespace engine {

class CharacterController;
class Collider;

struct ControllerHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    Vec3 point{0};          // world contact point
    Vec3 normal{0};         // surface normal at the contact, pointing at the controller
    Vec3 moveDirection{0};  // unit direction of the motion that made the contact
    float moveLength = 0;   // length of that motion
};

}  // namespace engine
