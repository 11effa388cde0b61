/*
 * Drives behaviours through waking, enabling, starting, frame hooks, disabling and destruction. An
 * attached tree passes through Register, Awaken and RefreshEnabled in that order; the last one
 * fills toStart_, which Frame drains before the update phase. The lists hold raw pointers: Retire
 * nulls a behaviour's slots, and CompactBehaviours closes the gaps later, so a loop by index
 * survives hooks that add or destroy. Destroy merely queues; RunEndOfFrame does the freeing and
 * has to come before the compaction.
 */
#include "platform/core/world.h"

#include <algorithm>
#include <bit>

#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween_engine.h"

namespace engine {
namespace {

// Visits a parent before its children. The functor is passed down as the same object, so state it
// captures is shared by the whole walk.
template <class Fn>
void ForEachObject(SceneObject& root, Fn&& fn) {
    fn(root);
    for (int i = 0; i < root.childCount(); ++i) ForEachObject(root.child(i), fn);
}

// Behaviours of a subtree, gathered first so hooks may change the tree.
std::vector<Behaviour*> BehavioursOf(SceneObject& root) {
    std::vector<Behaviour*> out;
    ForEachObject(root, [&](SceneObject& o) {
        for (int i = 0; i < o.componentCount(); ++i)
            if (o.component(i).IsBehaviour()) out.push_back(static_cast<Behaviour*>(&o.component(i)));
    });
    return out;
}

// An inactive object ends the search of its whole subtree, even if a descendant has the name.
SceneObject* FindActive(SceneObject& o, std::string_view name) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.name() == name) return &o;
    for (int i = 0; i < o.childCount(); ++i)
        if (SceneObject* f = FindActive(o.child(i), name)) return f;
    return nullptr;
}

// With `first` set the walk stops once `out` holds anything, so `out` has to be empty at the start
// or nothing is searched.
void CollectTag(SceneObject& o, std::string_view tag, std::vector<SceneObject*>& out, bool first) {
    if (!o.activeInHierarchy() || (first && !out.empty())) return;
    if (o.tag() == tag) out.push_back(&o);
    for (int i = 0; i < o.childCount(); ++i) CollectTag(o.child(i), tag, out, first);
}

}  // namespace

World::World()
    : active_(std::make_unique<Scene>("Untitled", -1)),
      persistent_(std::make_unique<Scene>("Persistent", -1)) {}

World::~World() {
    // Tear down without running gameplay: destroy hooks still run so that
    // behaviours release what they registered with subsystems.
    for (auto& sub : subsystems_) sub.ptr->OnWorldClosing(*this);
    // Both scenes still exist while these hooks run, so a behaviour in one can reach objects in
    // the other.
    for (Scene* s : {active_.get(), persistent_.get()})
        for (int i = 0; i < s->rootCount(); ++i) TearDown(s->root(i));
    routines_.StopEverything();
    active_.reset();
    persistent_.reset();
    // Subsystems go last because the destroy hooks above may still call them.
    subsystems_.clear();
}

// enableNotified_ is raised before OnEnable and lowered before OnDisable, so a behaviour counts as
// live inside the first hook but not inside the second. Null is accepted because the lists contain
// nulled slots.
bool World::IsLive(const Behaviour* b) {
    return b && b->registered_ && !b->destroyed_ && b->enableNotified_;
}

template <class Fn>
void World::ForEachLive(Fn&& fn) {
    // The count is fixed up front so that behaviours added by a hook are left out. Access is by
    // index because such an addition can reallocate the vector.
    const size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (IsLive(b)) fn(*b);
    }
}

template <class Fn>
void World::ForEachHooked(FrameHook hook, Fn&& fn) {
    // The position of the hook's single set bit is the list index: a hook value of 4 gives index
    // 2. Register fills list h from bit h in the same way.
    std::vector<Behaviour*>& list = hookLists_[std::countr_zero(unsigned(hook))];
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        // Physics runs before the start phase, so a newly enabled behaviour gets no physics hook
        // until its OnStart has run.
        if (IsLive(b) && b->started_) fn(*b);
    }
}

// ---- attachment and activation -------------------------------------------

void World::Register(Behaviour& b) {
    if (b.registered_) return;
    b.registered_ = true;
    // The index lets Retire null the slot without a search; CompactBehaviours must rewrite it
    // whenever entries shift.
    b.listIndex_ = behaviours_.size();
    behaviours_.push_back(&b);
    // The mask is kept because Retire uses it to tell which hookIndex_ entries were set.
    b.hooks_ = b.FrameHooks();
    for (int h = 0; h < kHookLists; ++h) {
        if (!(b.hooks_ & (1u << h))) continue;
        b.hookIndex_[h] = hookLists_[h].size();
        hookLists_[h].push_back(&b);
    }
    // Appending keeps every cached list in creation order.
    for (auto& cache : typeCaches_)
        if (cache)
            if (void* typed = cache->cast(&b)) cache->members.push_back({&b, typed});
}

// One counter serves behaviour types, subsystem types and all worlds, so vectors indexed by slot
// can contain entries that stay empty.
size_t World::NextTypeSlot() {
    static size_t next = 0;
    return next++;
}

// Each cache sits in its own allocation, so a reference handed out earlier stays valid when asking
// for another type resizes typeCaches_. The scan follows behaviours_, which gives creation order.
const World::TypeCache& World::FillTypeCache(size_t slot, void* (*cast)(Behaviour*)) const {
    if (typeCaches_.size() <= slot) typeCaches_.resize(slot + 1);
    auto cache = std::make_unique<TypeCache>();
    cache->cast = cast;
    for (Behaviour* b : behaviours_)
        if (b)
            if (void* typed = cast(b)) cache->members.push_back({b, typed});
    typeCaches_[slot] = std::move(cache);
    return *typeCaches_[slot];
}

// Erasing shifts the members, so this must not run while a cached list is being walked.
void World::CompactTypeCaches() {
    for (auto& cache : typeCaches_) {
        if (!cache || !cache->holes) continue;
        std::erase_if(cache->members, [](const TypedBehaviour& e) { return !e.behaviour; });
        cache->holes = false;
    }
}

// Every behaviour is registered before the first OnWake, as RefreshEnabled ignores unregistered
// ones, and the waking pass is over before the first OnEnable.
void World::OnTreeAttached(SceneObject& root) {
    for (Behaviour* b : BehavioursOf(root)) Register(*b);
    Awaken(root);
    RefreshEnabled(root);
}

void World::Awaken(SceneObject& root) {
    for (Behaviour* b : BehavioursOf(root)) {
        // Behaviours on inactive objects are passed over and get their OnWake when OnActiveChanged
        // comes through here again.
        if (!b->awoken_ && !b->destroyed_ && b->object().activeInHierarchy()) {
            // Set before the hook, so a hook that leads back here does not wake the behaviour
            // twice.
            b->awoken_ = true;
            b->OnWake();
        }
    }
}

void World::RefreshEnabled(SceneObject& root) {
    for (Behaviour* b : BehavioursOf(root)) RefreshEnabled(*b);
}

// Compares the wanted state with the one last announced and calls a hook only on a difference, so
// repeated calls do no harm.
void World::RefreshEnabled(Behaviour& b) {
    if (b.destroyed_ || !b.registered_) return;
    const bool active = b.object().activeInHierarchy();
    const bool want = active && b.enabled_ && b.awoken_;
    if (want && !b.enableNotified_) {
        b.enableNotified_ = true;
        b.OnEnable();
        // A behaviour switched off and on again before its start is still queued; the search keeps
        // it from being queued twice.
        if (!b.started_ && std::find(toStart_.begin(), toStart_.end(), &b) == toStart_.end())
            toStart_.push_back(&b);
    } else if (!want && b.enableNotified_) {
        b.enableNotified_ = false;
        b.OnDisable();
    }
    // Routines end only when the object is inactive. Clearing enabled_ on an active object leaves
    // them running.
    if (!active) routines_.StopAll(&b);
}

void World::OnActiveChanged(SceneObject& root) {
    // The active state is recomputed first because both calls below read it. A root counts as
    // having an active parent.
    root.RecomputeActive(root.parent() ? root.parent()->activeInHierarchy() : true);
    Awaken(root);
    RefreshEnabled(root);
}

void World::OnComponentAdded(Component& c) {
    if (!c.IsBehaviour()) return;
    auto& b = static_cast<Behaviour&>(c);
    Register(b);
    if (b.object().activeInHierarchy() && !b.awoken_) {
        b.awoken_ = true;
        b.OnWake();
    }
    RefreshEnabled(b);
}

void World::OnBehaviourEnabledChanged(Behaviour& b) { RefreshEnabled(b); }

// ---- making objects -----------------------------------------------------

SceneObject& World::CreateObject(std::string name, SceneObject* parent) {
    return Adopt(std::make_unique<SceneObject>(std::move(name)), parent);
}

// `scene` matters only without a parent; otherwise the tree goes wherever the parent is.
SceneObject& World::Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent, Scene* scene) {
    if (parent) return parent->AddChild(std::move(tree));
    std::vector<std::unique_ptr<SceneObject>> one;
    one.push_back(std::move(tree));
    return *AdoptAll(std::move(one), scene).front();
}

std::vector<SceneObject*> World::AdoptAll(std::vector<std::unique_ptr<SceneObject>> trees,
                                          Scene* scene) {
    Scene* target = scene ? scene : active_.get();
    std::vector<SceneObject*> roots;
    for (auto& tree : trees) {
        // Taken before the move below; the object itself stays where it is when its ownership
        // passes to the scene.
        SceneObject& ref = *tree;
        tree->parent_ = nullptr;
        tree->SetWorldRecursive(this, target);
        tree->RecomputeActive(true);
        tree->transform_.MarkDirty();
        target->roots_.push_back(std::move(tree));
        roots.push_back(&ref);
    }
    // Every tree is in place before the first hook runs.
    for (SceneObject* r : roots)
        for (Behaviour* b : BehavioursOf(*r)) Register(*b);
    // Separate passes let every tree finish waking before any behaviour is enabled.
    for (SceneObject* r : roots) Awaken(*r);
    for (SceneObject* r : roots) RefreshEnabled(*r);
    return roots;
}

SceneObject& World::Instantiate(const SceneObject& original, SceneObject* parent) {
    return Adopt(original.CloneTree(), parent);
}

SceneObject& World::Instantiate(const SceneObject& original, const Vec3& position,
                                const Quat& rotation, SceneObject* parent) {
    auto tree = original.CloneTree();
    if (parent) {
        const Transform& p = parent->transform();
        // The given pose is in world space. Under an unrotated, unscaled parent at (10, 0, 0),
        // position (12, 0, 0) becomes local (2, 0, 0). The w of 1 makes the parent's translation
        // count.
        tree->transform().SetLocalPose(Vec3(p.worldToLocal() * Vec4(position, 1)),
                                       glm::inverse(p.rotation()) * rotation);
    } else {
        tree->transform().SetLocalPose(position, rotation);
    }
    // The pose is set before adoption so that hooks run by it already see the final place.
    return Adopt(std::move(tree), parent);
}

void World::MarkPersistent(SceneObject& object) {
    if (object.world_ != this || object.scene_ == persistent_.get()) return;
    // A child must become a root first, since the search below looks only among the scene's roots.
    if (object.parent_) object.SetParent(nullptr, true);
    auto& roots = object.scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == &object; });
    if (it == roots.end()) return;
    // Ownership is taken out before the erase, which would otherwise free the object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    roots.erase(it);
    persistent_->roots_.push_back(std::move(self));
    object.SetWorldRecursive(this, persistent_.get());
}

// ---- destruction ----------------------------------------------------------

void World::Destroy(SceneObject& object) {
    if (object.pendingDestroy_ || object.world_ != this) return;
    object.pendingDestroy_ = true;
    // A handle rather than a pointer: the object may be freed along with an ancestor before its
    // turn, and Get then yields null.
    destroyObjects_.push_back(object.handle());
}

void World::Destroy(Component& component) {
    if (component.IsBehaviour()) {
        auto& b = static_cast<Behaviour&>(component);
        if (b.destroyed_) return;
    }
    // Components are queued as raw pointers, so a duplicate would be used again after the first
    // entry freed it.
    if (std::find(destroyComponents_.begin(), destroyComponents_.end(), &component) ==
        destroyComponents_.end())
        destroyComponents_.push_back(&component);
}

// OnDisable comes first, then the routines stop, including those OnDisable began, then OnDestroy
// runs. A behaviour that never woke gets no OnDestroy. The slots are nulled after the hooks.
void World::Retire(Behaviour& b) {
    if (b.destroyed_) return;
    if (b.enableNotified_) {
        b.enableNotified_ = false;
        b.OnDisable();
    }
    routines_.StopAll(&b);
    if (b.awoken_) b.OnDestroy();
    b.destroyed_ = true;
    if (b.registered_) {
        behaviours_[b.listIndex_] = nullptr;
        for (int h = 0; h < kHookLists; ++h)
            if (b.hooks_ & (1u << h)) hookLists_[h][b.hookIndex_[h]] = nullptr;
        behaviourHoles_ = true;
        b.registered_ = false;
        // Nulled, not erased: a list may be walked right now; the end of the
        // frame compacts it.
        for (auto& cache : typeCaches_) {
            if (!cache || !cache->cast(&b)) continue;
            for (TypedBehaviour& e : cache->members)
                if (e.behaviour == &b) {
                    e.behaviour = nullptr;
                    cache->holes = true;
                    break;
                }
        }
    }
    // A started behaviour has already left toStart_, so the search is spared.
    if (!b.started_) toStart_.erase(std::remove(toStart_.begin(), toStart_.end(), &b), toStart_.end());
}

// Runs the hooks for the whole subtree but frees nothing; the caller does that afterwards.
void World::TearDown(SceneObject& object) {
    for (Behaviour* b : BehavioursOf(object)) Retire(*b);
}

void World::DestroyNow(SceneObject& object) {
    TearDown(object);
    // The owning list is looked up after the hooks, which may have moved the object to another
    // parent.
    auto* list = object.parent_ ? &object.parent_->children_ : &object.scene_->roots_;
    auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == &object; });
    if (it != list->end()) list->erase(it);  // frees the subtree
}

void World::DestroyComponentNow(Component& c) {
    SceneObject& o = c.object();
    if (c.IsBehaviour()) Retire(static_cast<Behaviour&>(c));
    auto& list = o.components_;
    list.erase(std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; }));
}

// Stops after 16 rounds even if hooks keep queuing; what is left waits for the end of the next
// frame.
void World::RunEndOfFrame() {
    // Destroy hooks may destroy more; keep going until the queues are empty.
    for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty());
         ++round) {
        // Components go before objects, because freeing an owner first would leave their pointers
        // dangling. Moving the queue out lets hooks add to a fresh one.
        auto components = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (Component* c : components) DestroyComponentNow(*c);
        auto objects = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (ObjectHandle h : objects)
            if (SceneObject* o = h.Get()) DestroyNow(*o);
    }
}

// Closes the gaps in place and keeps the order: [A, null, C] becomes [A, C], and C's stored index
// changes from 2 to 1. The write position never passes the read position.
void World::CompactBehaviours() {
    CompactTypeCaches();
    if (!behaviourHoles_) return;
    size_t out = 0;
    for (Behaviour* b : behaviours_) {
        if (!b) continue;
        b->listIndex_ = out;
        behaviours_[out++] = b;
    }
    behaviours_.resize(out);
    for (int h = 0; h < kHookLists; ++h) {
        std::vector<Behaviour*>& list = hookLists_[h];
        size_t kept = 0;
        for (Behaviour* b : list) {
            if (!b) continue;
            b->hookIndex_[h] = kept;
            list[kept++] = b;
        }
        list.resize(kept);
    }
    behaviourHoles_ = false;
}

// Listeners and subsystems are told while the old objects are still intact, then the hooks run,
// and only then is the scene freed. Persistent objects are left alone.
Scene& World::ResetActiveScene(std::string name, int buildIndex) {
    for (auto& fn : beforeSceneChange_) fn();
    for (auto& s : subsystems_) s.ptr->OnSceneUnloading(*this);
    for (int i = 0; i < active_->rootCount(); ++i) TearDown(active_->root(i));
    // Queued destruction of objects in the old scene is moot now; components
    // queued there would dangle.
    destroyComponents_.erase(
        std::remove_if(destroyComponents_.begin(), destroyComponents_.end(),
                       [&](Component* c) { return c->object().scene() == active_.get(); }),
        destroyComponents_.end());
    active_ = std::make_unique<Scene>(std::move(name), buildIndex);
    // Compacting shifts entries at once, so calling this from within a hook would upset the loop
    // that called it.
    CompactBehaviours();
    return *active_;
}

void World::NotifySceneLoaded() {
    for (auto& s : subsystems_) s.ptr->OnSceneLoaded(*this);
}

// ---- lookups ------------------------------------------------------------

SceneObject* World::Find(std::string_view name) const {
    // The active scene is searched first, so its match wins over one in the persistent scene.
    for (Scene* s : {active_.get(), persistent_.get()})
        for (int i = 0; i < s->rootCount(); ++i)
            if (SceneObject* f = FindActive(s->root(i), name)) return f;
    return nullptr;
}

SceneObject* World::FindByPath(std::string_view path) const {
    if (SceneObject* o = active_->Find(path)) return o;
    return persistent_->Find(path);
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (Scene* s : {active_.get(), persistent_.get()})
        for (int i = 0; i < s->rootCount() && out.empty(); ++i) CollectTag(s->root(i), tag, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (Scene* s : {active_.get(), persistent_.get()})
        for (int i = 0; i < s->rootCount(); ++i) CollectTag(s->root(i), tag, out, false);
    return out;
}

// ---- application events -----------------------------------------------------

void World::DispatchFocus(bool v) {
    // Behaviours that have not started yet are told too, unlike in the frame hooks.
    ForEachLive([v](Behaviour& b) { b.OnApplicationFocus(v); });
}

void World::DispatchPause(bool v) {
    ForEachLive([v](Behaviour& b) { b.OnApplicationPause(v); });
}

void World::DispatchQuit() {
    // Set first so that hooks asking quitRequested() get true.
    quitRequested_ = true;
    ForEachLive([](Behaviour& b) { b.OnApplicationQuit(); });
}

void World::DispatchEvents() {
    // Events posted by a hook land in the emptied queue and wait for the next frame.
    auto events = std::move(events_);
    events_.clear();
    for (const Event& e : events) {
        switch (e.kind) {
            case EventKind::Focus: DispatchFocus(e.value); break;
            case EventKind::Pause: DispatchPause(e.value); break;
            case EventKind::Quit: DispatchQuit(); break;
        }
    }
}

// ---- the frame ------------------------------------------------------------

bool World::Render(bool force) {
    if (rendered_) return false;
    bool changed = force;
    // Once one subsystem says yes the rest are not asked, yet all of them get OnRender below.
    for (auto& s : subsystems_) changed = changed || s.ptr->HasNewPicture();
    if (!changed) return false;
    rendered_ = true;
    for (auto& s : subsystems_) s.ptr->OnRender(*this);
    return true;
}

void World::PrepareDraw() {
    ForEachHooked(kPrepareDrawHook, [](Behaviour& b) { b.OnPrepareDraw(); });
}

void World::Frame(float realDelta) {
    const int steps = clock_.BeginFrame(realDelta);
    // Tweens made from here on are this frame's: they first advance next frame.
    TweenEngine::Instance().BeginFrame();

    DispatchEvents();

    for (int i = 0; i < steps; ++i) {
        clock_.BeginPhysicsStep();
        ForEachHooked(kPhysicsStepHook, [](Behaviour& b) { b.OnPhysicsStep(); });
        for (auto& s : subsystems_) s.ptr->OnPhysicsStep(*this, Clock::kPhysicsStep);
        routines_.RunPhysicsStep();
    }

    // A behaviour enabled by one of these OnStart calls enters the emptied queue, so it starts,
    // and gets its first OnUpdate, next frame.
    auto starting = std::move(toStart_);
    toStart_.clear();
    for (Behaviour* b : starting) {
        // One disabled since it was queued is dropped here; RefreshEnabled queues it again when it
        // is next enabled.
        if (!IsLive(b) || b->started_) continue;
        b->started_ = true;
        b->OnStart();
    }

    ForEachHooked(kUpdateHook, [](Behaviour& b) { b.OnUpdate(); });

    routines_.RunFrame();

    TweenEngine::Instance().Update(clock_.deltaTime(), clock_.unscaledDeltaTime());

    for (auto& s : subsystems_) s.ptr->OnNavigationUpdate(*this, clock_.deltaTime());

    ForEachHooked(kLateUpdateHook, [](Behaviour& b) { b.OnLateUpdate(); });

    // Cleared before the draw phase so that Render can draw this frame once.
    rendered_ = false;
    for (auto& s : subsystems_) s.ptr->OnDraw(*this);

    // Freeing leaves nulled slots, which the compaction then removes while no list is being
    // walked.
    RunEndOfFrame();
    CompactBehaviours();

    for (auto& s : subsystems_) s.ptr->OnFrameEnd(*this);
}

}  // namespace engine
