#pragma once
// The World runs the frame and owns everything that lives in it: the active
// scene, the persistent scene, the clock, the routine scheduler and the
// engine subsystems. One frame, in order:
//
//   events      queued application focus / pause / quit
//   physics     per 0.02 s step: behaviours' OnPhysicsStep, subsystems
//               (moves, then triggers and contacts), physics-step routines
//   start       OnStart of behaviours that have not started
//   update      OnUpdate
//   routines    resume routines whose wait is over
//   tweens      the process-wide tween engine
//   navigation  agents move and write their transforms
//   late        OnLateUpdate
//   draw        subsystems draw (one that gathers a picture first calls
//               PrepareDraw)
//   destroy     objects and components destroyed this frame go away
//
// Nothing is removed while a phase walks a list: destruction waits for the
// end of the frame. Behaviours added during a phase join the next one.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/clock.h"
#include "platform/core/math.h"
#include "platform/core/object_handle.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"
#include "platform/core/subsystem.h"

namespace engine {

class Behaviour;
class Component;
class SceneObject;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    RoutineScheduler& routines() { return routines_; }

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }

    // Makes an empty object in the active scene (or under `parent`).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Attaches a detached tree as a root of `scene` (default: active) or under
    // `parent`, keeping its local pose; wakes and enables its behaviours.
    SceneObject& Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr,
                       Scene* scene = nullptr);
    // Attaches several detached trees as roots of `scene` (default: active)
    // before any hook runs, so no behaviour sees a half-attached scene.
    std::vector<SceneObject*> AdoptAll(std::vector<std::unique_ptr<SceneObject>> trees,
                                       Scene* scene = nullptr);
    // Clones a tree (a template or a live object) into the world.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& original, const Vec3& position,
                             const Quat& rotation, SceneObject* parent = nullptr);
    // Deferred to the end of the frame (immediately when called between frames
    // is not needed: the next frame's end is soon enough).
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Moves a root object to the persistent scene so it survives scene changes.
    void MarkPersistent(SceneObject& root);

    // Replaces the active scene by an empty one, destroying every object of
    // the old one at once (disable and destroy hooks run). Call between frames.
    Scene& ResetActiveScene(std::string name, int buildIndex);

    // Active objects only, in both scenes, depth first.
    SceneObject* Find(std::string_view name) const;
    // "Root/Child/Leaf" from a scene root; inactive objects included.
    SceneObject* FindByPath(std::string_view path) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    // Live behaviours of a type, in creation order. The world keeps one list
    // per type asked for (filled by a single scan on the first ask, then kept
    // as behaviours are added and destroyed), so a per-frame ask costs only
    // the members of that type, never a walk of the world.
    template <class T>
    T* FindBehaviour() const {
        for (const TypedBehaviour& e : TypeList<T>().members)
            if (e.behaviour && IsLive(e.behaviour)) return static_cast<T*>(e.typed);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindBehaviours() const {
        std::vector<T*> out;
        ForEachBehaviour<T>([&](T& t) { out.push_back(&t); });
        return out;
    }
    // Behaviours made inside `fn` are not visited; destroyed ones are skipped.
    template <class T, class Fn>
    void ForEachBehaviour(Fn&& fn) const {
        const TypeCache& cache = TypeList<T>();
        const size_t n = cache.members.size();
        for (size_t i = 0; i < n; ++i)
            if (const TypedBehaviour& e = cache.members[i]; e.behaviour && IsLive(e.behaviour))
                fn(*static_cast<T*>(e.typed));
    }

    // One frame of `realDelta` seconds (the clock may replace it by its fixed delta).
    void Frame(float realDelta);
    // Draws the frame last run when a subsystem has a new picture, or always
    // with `force`; true when it drew. Drawing twice for one frame does nothing
    // more. A window host calls it before presenting; headless nothing does.
    bool Render(bool force);
    bool renderedThisFrame() const { return rendered_; }
    // Runs every started behaviour's OnPrepareDraw. A subsystem that gathers
    // a picture calls it first, in its draw phase; nothing else should, so
    // a run that draws nothing (headless) never pays for what only the
    // picture shows.
    void PrepareDraw();

    // Application events: Post* queue them for the next frame's event phase;
    // Dispatch* deliver them now (the host's event filter, where a phone may
    // give no time after the event).
    void PostFocus(bool hasFocus) { events_.push_back({EventKind::Focus, hasFocus}); }
    void PostPause(bool paused) { events_.push_back({EventKind::Pause, paused}); }
    void PostQuit() { events_.push_back({EventKind::Quit, true}); }
    void DispatchFocus(bool hasFocus);
    void DispatchPause(bool paused);
    void DispatchQuit();
    bool quitRequested() const { return quitRequested_; }

    // Subsystems are found by the type they were added as; the first added
    // of a type is the one GetSubsystem gives (a lookup by slot, no walk:
    // behaviours ask every frame).
    template <class T>
    T& AddSubsystem(std::unique_ptr<T> subsystem) {
        T& ref = *subsystem;
        const size_t slot = TypeSlot<T>();
        if (subsystemBySlot_.size() <= slot) subsystemBySlot_.resize(slot + 1, nullptr);
        if (!subsystemBySlot_[slot]) subsystemBySlot_[slot] = &ref;
        subsystems_.push_back({typeid(T), std::move(subsystem)});
        return ref;
    }
    template <class T>
    T* GetSubsystem() const {
        const size_t slot = TypeSlot<T>();
        return slot < subsystemBySlot_.size() ? static_cast<T*>(subsystemBySlot_[slot]) : nullptr;
    }

    // Tells every subsystem that a new active scene is attached (the scene
    // manager calls it after attaching a loaded scene).
    void NotifySceneLoaded();

    // Called on every scene change before objects go; used by the scene manager.
    std::vector<std::function<void()>>& beforeSceneChange() { return beforeSceneChange_; }

private:
    friend class SceneObject;
    friend class Behaviour;

    enum class EventKind { Focus, Pause, Quit };
    struct Event {
        EventKind kind;
        bool value;
    };
    struct SubsystemEntry {
        std::type_index type;
        std::unique_ptr<Subsystem> ptr;
    };

    // One cached list of behaviours of a type (see FindBehaviours).
    struct TypedBehaviour {
        Behaviour* behaviour;  // null once destroyed, until the end of the frame
        void* typed;           // the same object as the cached type
    };
    struct TypeCache {
        void* (*cast)(Behaviour*) = nullptr;
        std::vector<TypedBehaviour> members;  // registered ones, in creation order
        bool holes = false;
    };
    static size_t NextTypeSlot();
    template <class T>
    static size_t TypeSlot() {
        static const size_t slot = NextTypeSlot();
        return slot;
    }
    template <class T>
    const TypeCache& TypeList() const {
        const size_t slot = TypeSlot<T>();
        if (slot < typeCaches_.size() && typeCaches_[slot]) return *typeCaches_[slot];
        return FillTypeCache(slot, [](Behaviour* b) -> void* { return ComponentCast<T>(b); });
    }
    const TypeCache& FillTypeCache(size_t slot, void* (*cast)(Behaviour*)) const;
    void CompactTypeCaches();

    static bool IsLive(const Behaviour* b);
    // Hooks from SceneObject and Behaviour.
    void OnTreeAttached(SceneObject& root);
    void OnActiveChanged(SceneObject& root);
    void OnComponentAdded(Component& c);
    void OnBehaviourEnabledChanged(Behaviour& b);

    void Register(Behaviour& b);
    void Awaken(SceneObject& root);
    void RefreshEnabled(SceneObject& root);
    void RefreshEnabled(Behaviour& b);
    void DestroyNow(SceneObject& object);
    // Disable and destroy hooks of one behaviour, then out of every list.
    void Retire(Behaviour& b);
    void TearDown(SceneObject& object);
    void DestroyComponentNow(Component& c);
    void DispatchEvents();
    void RunEndOfFrame();
    void CompactBehaviours();
    template <class Fn>
    void ForEachLive(Fn&& fn);
    // Started live behaviours whose class overrides `hook`.
    template <class Fn>
    void ForEachHooked(FrameHook hook, Fn&& fn);

    Clock clock_;
    RoutineScheduler routines_{clock_};
    std::unique_ptr<Scene> active_, persistent_;
    std::vector<Behaviour*> behaviours_;  // registered, in creation order
    // Per FrameHook bit: the registered behaviours that override it, in creation order.
    static constexpr int kHookLists = 4;
    std::vector<Behaviour*> hookLists_[kHookLists];
    mutable std::vector<std::unique_ptr<TypeCache>> typeCaches_;  // by TypeSlot
    std::vector<Behaviour*> toStart_;
    std::vector<ObjectHandle> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    std::vector<Event> events_;
    std::vector<SubsystemEntry> subsystems_;
    std::vector<Subsystem*> subsystemBySlot_;  // by TypeSlot of the type added as
    std::vector<std::function<void()>> beforeSceneChange_;
    bool behaviourHoles_ = false;
    bool quitRequested_ = false;
    bool rendered_ = false;
};

}  // namespace engine
