#pragma once
// HireClock: the paid time of a hired worker (the bus driver, the luggage
// helper) as the game shows and runs it: "mm:ss" on the worker's balloon and
// on the HUD panel's button, the HUD panel sliding in and out, and the
// countdown itself, a linear tween on the owner's `timer` field.
//
// The owners keep their fields (the scenes name them) and their own rules for
// what the end of the time or an advert extension does; the clock holds no
// state. Run's tween is tagged with the owner's object, so it dies with it.

#include <functional>
#include <optional>
#include <string>

namespace engine {
class RectElement;
class SceneObject;
class Text;
}  // namespace engine

namespace HireClock {

// Whole seconds as "mm:ss" ("{0:00}:{1:00}"); below zero reads 00:00.
std::string Format(float seconds);
// Writes the time on the balloon and the button; either may be missing.
void Show(float seconds, engine::Text* balloon, engine::Text* button);
// Slides `panel` along x to `to` in `seconds`, from `from` when given. Sliding
// in shows it first; sliding out hides it at the end (slid out, it would
// still show its edge).
void Slide(engine::RectElement* panel, std::optional<float> from, float to, bool in, float seconds);
// Runs `timer` from `length` down to 0 as a linear tween with `id` on
// `target`, calling `show` every step. At 0, `timer` reads `length` again and
// `timeOut` runs; killed before, `preTimer` keeps what was left (an advert
// extension adds to it) and `timer` reads `length`.
void Run(float& timer, float& preTimer, float length, const char* id, engine::SceneObject& target,
         std::function<void()> show, std::function<void()> timeOut);

}  // namespace HireClock
