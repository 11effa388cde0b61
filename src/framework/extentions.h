#pragma once
// Small stateless helpers every gameplay class uses: showing and hiding,
// copy-on-write array edits for the short station lists, vector and colour
// tweaks, directions and distances, points on the navigation mesh and in a
// box, sound and particle shortcuts, the money text, and shared waits.

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/bounds.h"

namespace engine {
class AudioSource;
class Collider;
class ParticleSystem;
}  // namespace engine

namespace TAVRIN {

class Extentions {
public:
    static const std::array<std::string, 4> shortNames;

    // Show / hide the object a component sits on, an object, or each of a list.
    static void Show(engine::Component* c) {
        if (c) c->object().SetActive(true);
    }
    static void Hide(engine::Component* c) {
        if (c) c->object().SetActive(false);
    }
    static void Show(engine::SceneObject* o) {
        if (o) o->SetActive(true);
    }
    static void Hide(engine::SceneObject* o) {
        if (o) o->SetActive(false);
    }
    template <class T>
    static void Show(const std::vector<T*>& items) {
        for (T* i : items) Show(i);
    }
    template <class T>
    static void Hide(const std::vector<T*>& items) {
        for (T* i : items) Hide(i);
    }

    // Array edits return a new array, leaving the input as it was.
    template <class T>
    static std::vector<T> Add(const std::vector<T>& a, const T& item) {
        std::vector<T> out(a);
        out.push_back(item);
        return out;
    }
    template <class T>
    static std::vector<T> AddAt(const std::vector<T>& a, const T& item, size_t index) {
        std::vector<T> out(a);
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(std::min(index, out.size())), item);
        return out;
    }
    template <class T>
    static std::vector<T> Insert(const std::vector<T>& a, const T& item, size_t index) {
        std::vector<T> out(a);
        if (index < out.size()) out[index] = item;
        return out;
    }
    template <class T>
    static std::vector<T> Remove(const std::vector<T>& a, const T& item) {
        std::vector<T> out;
        for (const T& e : a)
            if (!(e == item)) out.push_back(e);
        return out;
    }
    template <class T>
    static std::vector<T> RemoveAt(const std::vector<T>& a, size_t index) {
        std::vector<T> out(a);
        if (index < out.size()) out.erase(out.begin() + static_cast<std::ptrdiff_t>(index));
        return out;
    }
    template <class T>
    static std::vector<T> Clear(const std::vector<T>&) {
        return {};
    }
    template <class T>
    static bool Contains(const std::vector<T>& a, const T& item) {
        return std::find(a.begin(), a.end(), item) != a.end();
    }
    // Destroys the object of every element, last to first, then empties the list.
    template <class T>
    static void ClearAndDestroy(std::vector<T*>& list) {
        for (auto it = list.rbegin(); it != list.rend(); ++it) DestroyObjectOf(*it);
        list.clear();
    }
    // The same for a fixed array, which keeps its length: its elements name
    // destroyed objects afterwards and must not be used again.
    template <class T, size_t N>
    static void ClearAndDestroy(const std::array<T*, N>& array) {
        for (auto it = array.rbegin(); it != array.rend(); ++it) DestroyObjectOf(*it);
    }

    // The nearest point of the world's navigation mesh within 1 unit of
    // `point` (all areas); `point` itself when there is none, or no mesh.
    static engine::Vec3 OnNavMesh(const engine::World& world, const engine::Vec3& point);
    // A point with x, y and z each drawn uniformly (in that order) between the
    // box's minimum and maximum.
    static engine::Vec3 RandomPointInBounds(const engine::Bounds& box);
    static engine::Vec3 RandomPointInBounds(const engine::Collider& box);
    // Starts the source only when it is not playing already.
    static void PlayIfNotPlaying(engine::AudioSource& source);
    // Stops emitting and clears the live particles.
    static void StopAndClear(engine::ParticleSystem& particles, bool withChildren = true);
    // Stops emitting and lets the live particles finish.
    static void StopEmmision(engine::ParticleSystem& particles, bool withChildren = true);

    // Blends the rotation toward looking along `lookDir` by `dampTime` (0..1).
    static void RotateToDir(engine::Transform& t, const engine::Vec3& lookDir, float dampTime);
    // Unit vector toward the destination; zero when they are 0.00001 apart or less.
    static engine::Vec3 DirectionTo(const engine::Transform& from, const engine::Vec3& to);
    static engine::Vec3 DirectionTo(const engine::Transform& from, const engine::Transform& to) {
        return DirectionTo(from, to.position());
    }
    static float DistanceTo(const engine::Transform& from, const engine::Vec3& to) {
        return glm::distance(from.position(), to);
    }
    static float DistanceTo(const engine::Transform& from, const engine::Transform& to) {
        return DistanceTo(from, to.position());
    }

    // Copies with the given components replaced.
    static engine::Vec2 With(engine::Vec2 v, std::optional<float> x, std::optional<float> y);
    static engine::Vec3 With(engine::Vec3 v, std::optional<float> x, std::optional<float> y,
                             std::optional<float> z);
    static engine::Color With(engine::Color c, std::optional<float> r, std::optional<float> g,
                              std::optional<float> b, std::optional<float> a);
    static engine::Color32 With(engine::Color32 c, std::optional<uint8_t> r,
                                std::optional<uint8_t> g, std::optional<uint8_t> b,
                                std::optional<uint8_t> a);

    // Copies the reference's world position and rotation onto the object.
    static void SetPosition(engine::Transform& object, const engine::Transform& reference) {
        object.SetPositionAndRotation(reference.position(), reference.rotation());
    }

    // The money text: whole numbers below 10 000, then two decimals and
    // K, M, B or T ("12.35K", "2.50M", "1000.00T").
    static std::string Abbreviate(double value);

    // One shared wait per duration, so routines do not make a new one per step.
    static const engine::Seconds& WaitFor(float seconds);

private:
    template <class T>
    static void DestroyObjectOf(T* item) {
        if (!item) return;
        engine::SceneObject* o;
        if constexpr (std::is_base_of_v<engine::SceneObject, T>)
            o = item;
        else
            o = &item->object();
        if (o->world()) o->world()->Destroy(*o);
    }
    static std::map<float, engine::Seconds> WaitDictionary;
};

}  // namespace TAVRIN
