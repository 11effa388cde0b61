#include "platform/physics/physics_world.h"

#include <btBulletCollisionCommon.h>

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <algorithm>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_mover.h"
#include "platform/physics/rigid_body.h"

namespace engine {

namespace {

// Rays longer than this lose precision in single floats; the airport fits well inside.
constexpr float kMaxRayLength = 100000.f;
// Sizes below this make degenerate collision shapes.
constexpr float kMinExtent = 1e-4f;

btVector3 ToBt(const Vec3& v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btTransform ToBt(const Vec3& p, const Quat& q) {
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(p));
}

// A convex Bullet shape of the given world geometry (pose not included).
std::unique_ptr<btConvexShape> MakeShape(const ColliderGeometry& g) {
    switch (g.kind) {
        case ColliderGeometry::Kind::Box:
            return std::make_unique<btBoxShape>(ToBt(glm::max(g.halfExtents, Vec3(kMinExtent))));
        case ColliderGeometry::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(g.radius, kMinExtent));
        case ColliderGeometry::Kind::Capsule: {
            const float r = std::max(g.radius, kMinExtent), h = 2.f * g.halfSegment();
            switch (g.axis) {
                case 0:
                    return std::make_unique<btCapsuleShapeX>(r, h);
                case 2:
                    return std::make_unique<btCapsuleShapeZ>(r, h);
                default:
                    return std::make_unique<btCapsuleShape>(r, h);
            }
        }
    }
    return std::make_unique<btSphereShape>(kMinExtent);
}

// Whether two geometries have the same shape, wherever they are.
bool SameShape(const ColliderGeometry& a, const ColliderGeometry& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
           a.halfHeight == b.halfHeight && a.axis == b.axis;
}

bool InSubtree(const SceneObject& object, const SceneObject* root) {
    if (!root) return false;
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o == root) return true;
    return false;
}

bool BeingDestroyed(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o->pendingDestroy()) return true;
    return false;
}

bool LayerSelected(const SceneObject& object, uint32_t mask) {
    const int layer = object.layer();
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

}  // namespace

// The collision world's record of one registered collider.
struct ColliderProxy {
    // What every sync reads first, together: an unchanged collider costs
    // the check one or two cache lines of its proxy.
    Collider* collider = nullptr;
    uint64_t version = 0;  // transform version at the last sync
    std::unique_ptr<btConvexShape> shape;
    bool trigger = false;    // as filed with the broadphase
    bool moved = false;      // of step `movedStep`
    int pairGroup = 0;       // as filed with the broadphase
    ColliderGeometry local;  // fields seen at the last sync
    uint32_t serial = 0;     // unique per registration; orders pairs
    size_t index = 0;        // slot in Impl::proxies
    ColliderGeometry world;  // world shape at the last sync
    Bounds bounds;           // of `world`
    Bounds filed;            // the box the broadphase holds: `bounds` and some room
    uint64_t changed = 0;    // Impl::changes when Bullet last got a new pose, shape or filter
    uint64_t movedStep = UINT64_MAX;
    btCollisionObject object;
};

namespace {

enum class EventKind { Exit = 0, Enter = 1, Stay = 2 };

struct EnteredPair {
    ColliderProxy* a = nullptr;  // the lower serial
    ColliderProxy* b = nullptr;
    uint64_t seenStep = 0;
    uint64_t testedAt = 0;  // Impl::changes when the pair last touched
};

struct TriggerEvent {
    EventKind kind;
    uint64_t key;
    Collider* a;
    Collider* b;
};

uint64_t PairKey(const ColliderProxy& x, const ColliderProxy& y) {
    const uint64_t lo = std::min(x.serial, y.serial), hi = std::max(x.serial, y.serial);
    return (hi << 32) | lo;
}

ColliderProxy* ProxyOf(const btCollisionObject* object) {
    return static_cast<ColliderProxy*>(object->getUserPointer());
}

// Broadphase pairs exist only to find trigger notifications: a trigger pairs
// with everything, a solid collider only with triggers, so the walkers of a
// crowd brushing past each other and the walls cost the broadphase nothing.
// Queries walk the broadphase tree themselves and see every collider.
constexpr int kSolidGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
int FilterGroup(bool trigger) {
    return trigger ? kTriggerGroup : kSolidGroup;
}
int FilterMask(bool trigger) {
    return trigger ? btBroadphaseProxy::AllFilter : kTriggerGroup;
}

// Keeps colliders of one pair group from pairing at all, before the pair
// cache or the near callback sees them.
struct PairGroupFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const ColliderProxy* a = ProxyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const ColliderProxy* b = ProxyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        return !a || !b || a->pairGroup == 0 || a->pairGroup != b->pairGroup;
    }
};

constexpr float kBroadphaseLead = 0.5f;

// A moved collider is filed with the broadphase in a box this share of its
// half size larger all round (at most kMaxFileRoom), and filed again only
// once it leaves that box: a walker costs the tree a visit every few steps.
// Pairs and queries test the exact shapes after the boxes, so a larger box
// changes nothing but how many candidates they look at.
constexpr float kFileRoom = 0.5f;
constexpr float kMaxFileRoom = 0.3f;

bool Inside(const Bounds& inner, const Bounds& outer) {
    const Vec3 d = glm::abs(inner.center - outer.center);
    return d.x + inner.extents.x <= outer.extents.x && d.y + inner.extents.y <= outer.extents.y &&
           d.z + inner.extents.z <= outer.extents.z;
}

// Room for this many trigger pairs' contact manifolds and algorithms before
// Bullet allocates more one by one; its default of 4096 each is 4.4 MB.
constexpr int kContactPoolSize = 256;
btDefaultCollisionConstructionInfo ContactPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kContactPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kContactPoolSize;
    return info;
}

}  // namespace

struct PhysicsWorld::Impl {
    // Carries the owner to the near callback.
    struct Dispatcher : btCollisionDispatcher {
        Dispatcher(btCollisionConfiguration* config, Impl& owner)
            : btCollisionDispatcher(config), impl(&owner) {}
        Impl* impl;
    };

    btDefaultCollisionConfiguration config{ContactPools()};
    Dispatcher dispatcher{&config, *this};
    btDbvtBroadphase broadphase;
    btCollisionWorld collision{&dispatcher, &broadphase, &config};
    PairGroupFilter pairGroupFilter;

    std::vector<std::unique_ptr<ColliderProxy>> proxies;
    std::vector<RigidBody*> bodies;
    std::unordered_map<uint64_t, EnteredPair> entered;
    std::vector<TriggerEvent> events;  // of the step being run
    btManifoldArray manifolds;
    uint32_t nextSerial = 1;
    uint64_t step = 0;
    uint64_t epoch = 0;    // raised by a scene unload: stops a dispatch in progress
    uint64_t changes = 0;  // counts what Sync and Refile hand Bullet
    int syncHolds = 0;     // open query scopes
    bool closing = false;

    Impl() {
        dispatcher.setNearCallback(&NearCallback);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairGroupFilter);
        collision.setForceUpdateAllAabbs(false);
        // A moving collider's broadphase box reaches this share of its half
        // size ahead in the direction it moves, so a walker refiles (and
        // searches the tree for new pairs) every few steps, not every step.
        broadphase.setVelocityPrediction(kBroadphaseLead);
    }

    void Sync(ColliderProxy& p) {
        const Collider& c = *p.collider;
        const ColliderGeometry local = c.LocalGeometry();
        const uint64_t version = c.transform().version();
        if (c.trigger() != p.trigger || c.pairGroup != p.pairGroup) Refile(p);
        if (p.shape && version == p.version && local == p.local) return;
        p.changed = ++changes;
        p.local = local;
        p.version = version;
        const ColliderGeometry world = c.Placed(local);
        const bool reshape = !p.shape || !SameShape(world, p.world);
        p.world = world;
        p.bounds = world.bounds();
        if (reshape) {
            p.shape = MakeShape(world);
            if (p.object.getBroadphaseHandle())
                broadphase.getOverlappingPairCache()->cleanProxyFromPairs(
                    p.object.getBroadphaseHandle(), &dispatcher);
            p.object.setCollisionShape(p.shape.get());
        }
        p.object.setWorldTransform(ToBt(world.position, world.rotation));
        if (p.object.getBroadphaseHandle() && (reshape || !Inside(p.bounds, p.filed))) File(p);
    }

    // Hands the broadphase a box around the collider with room to move in.
    void File(ColliderProxy& p) {
        const Vec3 e = p.bounds.extents;
        const float room = std::min(kMaxFileRoom, kFileRoom * std::max({e.x, e.y, e.z}));
        p.filed.center = p.bounds.center;
        p.filed.extents = e + Vec3(room);
        broadphase.setAabb(p.object.getBroadphaseHandle(), ToBt(p.filed.min()), ToBt(p.filed.max()),
                           &dispatcher);
    }

    // Files a collider whose trigger flag or pair group changed under its new
    // filter; its broadphase pairs are made again from scratch.
    void Refile(ColliderProxy& p) {
        p.trigger = p.collider->trigger();
        p.pairGroup = p.collider->pairGroup;
        p.changed = ++changes;
        if (!p.object.getBroadphaseHandle()) return;
        collision.removeCollisionObject(&p.object);
        collision.addCollisionObject(&p.object, FilterGroup(p.trigger), FilterMask(p.trigger));
        p.filed = p.bounds;
    }

    void SyncAll() {
        for (auto& p : proxies) Sync(*p);
    }
    // After a SyncAll, while only engine moves have run (no game code to
    // change a collider's fields), just the moved poses need a look.
    void SyncMoved() {
        for (auto& p : proxies)
            if (!p->shape || p->collider->transform().version() != p->version) Sync(*p);
    }
    // Before a query: the current poses, unless a scope has synced already.
    void SyncForQuery() {
        if (syncHolds == 0) SyncAll();
    }

    bool Moved(ColliderProxy& p) {
        if (p.movedStep != step) {
            p.movedStep = step;
            p.moved = PhysicsMover::IsMoved(p.collider->object());
        }
        return p.moved;
    }

    bool IsTriggerCandidate(ColliderProxy& a, ColliderProxy& b) {
        if (!a.collider->trigger() && !b.collider->trigger()) return false;
        if (&a.collider->object() == &b.collider->object()) return false;
        if (Moved(a) || Moved(b)) return true;
        return entered.count(PairKey(a, b)) != 0;
    }

    void Touch(ColliderProxy& x, ColliderProxy& y) {
        ColliderProxy* a = x.serial < y.serial ? &x : &y;
        ColliderProxy* b = a == &x ? &y : &x;
        const uint64_t key = PairKey(*a, *b);
        auto [it, added] = entered.try_emplace(key, EnteredPair{a, b, step});
        it->second.seenStep = step;
        it->second.testedAt = changes;
        events.push_back(
            {added ? EventKind::Enter : EventKind::Stay, key, a->collider, b->collider});
    }

    // The narrow phase for one broadphase pair, only for pairs that can make
    // trigger notifications; solid pairs and static scenery cost nothing here.
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                             const btDispatcherInfo& info) {
        Impl& impl = *static_cast<Dispatcher&>(d).impl;
        auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        ColliderProxy* p0 = ProxyOf(o0);
        ColliderProxy* p1 = ProxyOf(o1);
        if (!p0 || !p1 || !impl.IsTriggerCandidate(*p0, *p1)) return;
        // The broadphase boxes reach ahead of movers; shapes whose own boxes
        // are apart cannot touch, and the exact test is the dear part.
        if (!Near(p0->bounds, p1->bounds)) {
            if (pair.m_algorithm) {
                impl.manifolds.resize(0);
                pair.m_algorithm->getAllContactManifolds(impl.manifolds);
                for (int m = 0; m < impl.manifolds.size(); ++m) impl.manifolds[m]->clearManifold();
            }
            return;
        }
        // A touching pair neither of whose shapes has moved or changed since
        // touches still: the exact test, given the same poses and the contact
        // points it kept, finds just what it found then.
        if (const auto it = impl.entered.find(PairKey(*p0, *p1));
            it != impl.entered.end() && p0->changed <= it->second.testedAt &&
            p1->changed <= it->second.testedAt) {
            impl.Touch(*p0, *p1);
            return;
        }
        btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(),
                                    -1, -1);
        btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(),
                                    -1, -1);
        if (!pair.m_algorithm)
            pair.m_algorithm = d.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        if (!pair.m_algorithm) return;
        btManifoldResult result(&w0, &w1);
        pair.m_algorithm->processCollision(&w0, &w1, info, &result);
        impl.manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(impl.manifolds);
        for (int m = 0; m < impl.manifolds.size(); ++m) {
            const btPersistentManifold* manifold = impl.manifolds[m];
            for (int i = 0; i < manifold->getNumContacts(); ++i) {
                if (manifold->getContactPoint(i).getDistance() <= 0) {
                    impl.Touch(*p0, *p1);
                    return;
                }
            }
        }
    }

    // Box overlap with a little slack, so it never refuses what the exact
    // test would call touching.
    static bool Near(const Bounds& a, const Bounds& b) {
        constexpr float kSlack = 1e-3f;
        const Vec3 d = glm::abs(a.center - b.center), reach = a.extents + b.extents + kSlack;
        return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
    }

    bool Receives(const SceneObject& object) const {
        return !closing && object.activeInHierarchy() && !BeingDestroyed(object);
    }

    // Hands one notification to every enabled behaviour of `side`'s object.
    void Deliver(EventKind kind, Collider& side, Collider& other) {
        SceneObject& o = side.object();
        if (!Receives(o)) return;
        // By index: a handler may add components; destruction waits for the frame's end.
        for (int i = 0; i < o.componentCount(); ++i) {
            Component& c = o.component(i);
            if (!c.IsBehaviour()) continue;
            auto& b = static_cast<Behaviour&>(c);
            if (!b.isActiveAndEnabled()) continue;
            switch (kind) {
                case EventKind::Enter:
                    b.OnVolumeEnter(side, other);
                    break;
                case EventKind::Stay:
                    b.OnVolumeStay(side, other);
                    break;
                case EventKind::Exit:
                    b.OnVolumeExit(side, other);
                    break;
            }
        }
    }

    void DetectAndNotify() {
        events.clear();
        collision.computeOverlappingPairs();
        dispatcher.dispatchAllCollisionPairs(broadphase.getOverlappingPairCache(),
                                             collision.getDispatchInfo(), &dispatcher);
        for (auto it = entered.begin(); it != entered.end();) {
            if (it->second.seenStep != step) {
                events.push_back(
                    {EventKind::Exit, it->first, it->second.a->collider, it->second.b->collider});
                it = entered.erase(it);
            } else {
                ++it;
            }
        }
        std::sort(events.begin(), events.end(), [](const TriggerEvent& x, const TriggerEvent& y) {
            return x.kind != y.kind ? x.kind < y.kind : x.key < y.key;
        });
        auto batch = std::move(events);
        events.clear();
        const uint64_t startEpoch = epoch;
        for (const TriggerEvent& e : batch) {
            if (epoch != startEpoch || closing) break;
            // A pair that a handler ended (by disabling or hiding) has had its exit already.
            if (e.kind != EventKind::Exit && !entered.count(e.key)) continue;
            Deliver(e.kind, *e.a, *e.b);
            if (epoch != startEpoch) break;
            if (e.kind != EventKind::Exit && !entered.count(e.key)) continue;
            Deliver(e.kind, *e.b, *e.a);
        }
    }

    // Drops every entered pair of `proxy`; returns the other colliders, in pair order.
    std::vector<Collider*> EndPairsOf(const ColliderProxy& proxy) {
        std::vector<std::pair<uint64_t, Collider*>> ended;
        for (auto it = entered.begin(); it != entered.end();) {
            const EnteredPair& pair = it->second;
            if (pair.a == &proxy || pair.b == &proxy) {
                ended.emplace_back(it->first, (pair.a == &proxy ? pair.b : pair.a)->collider);
                it = entered.erase(it);
            } else {
                ++it;
            }
        }
        std::sort(ended.begin(), ended.end());
        std::vector<Collider*> others;
        for (auto& [key, other] : ended) others.push_back(other);
        return others;
    }

    bool Accepts(const ColliderProxy& p, uint32_t mask, Triggers triggers) const {
        if (triggers == Triggers::Ignore && p.collider->trigger()) return false;
        return LayerSelected(p.collider->object(), mask);
    }
};

namespace {

// Nearest ray hit, skipping colliders the ray starts in.
struct RayCallback : btCollisionWorld::RayResultCallback {
    Vec3 origin;
    const std::function<bool(const ColliderProxy&)>* accept;
    btVector3 normal;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderProxy* p = ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return p && (*accept)(*p) && !p->world.Contains(origin);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        normal = normalInWorld
                     ? r.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

// Nearest solid collider met by a moving shape. Contacts the shape is
// moving away from (or along) are not obstacles: that lets a shape that
// starts touching a wall slide along it or leave it.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const SceneObject* ignore = nullptr;
    btVector3 direction;
    const btCollisionObject* hitObject = nullptr;
    btVector3 normal, point;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const ColliderProxy* p = ProxyOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return p && !p->collider->trigger() && !InSubtree(p->collider->object(), ignore);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        if (n.dot(direction) > -1e-3f) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        hitObject = r.m_hitCollisionObject;
        normal = n;
        point = r.m_hitPointLocal;
        return r.m_hitFraction;
    }
};

// Every contact with the query object, with the direction that frees it.
struct ContactCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self = nullptr;
    std::function<bool(const ColliderProxy&)> accept;
    std::function<void(ColliderProxy&, const btVector3& freeDirection, float distance)> report;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const ColliderProxy* p = ProxyOf(object);
        return object != self && p && accept(*p);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const bool selfFirst = w0->getCollisionObject() == self;
        const btCollisionObject* other =
            selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        // The normal on B points from B toward A.
        report(*ProxyOf(other), selfFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB,
               cp.getDistance());
        return 0;
    }
};

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (auto& p : impl_->proxies) {
        impl_->collision.removeCollisionObject(&p->object);
        p->collider->physics_ = nullptr;
        p->collider->proxy_ = nullptr;
    }
    for (RigidBody* b : impl_->bodies) b->physics_ = nullptr;
}

PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (auto* p = world.GetSubsystem<PhysicsWorld>()) return *p;
    return world.AddSubsystem(std::make_unique<PhysicsWorld>());
}

void PhysicsWorld::Register(Collider& c) {
    if (c.physics_) return;
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &c;
    proxy->serial = impl_->nextSerial++;
    proxy->index = impl_->proxies.size();
    proxy->object.setUserPointer(proxy.get());
    impl_->Sync(*proxy);
    impl_->collision.addCollisionObject(&proxy->object, FilterGroup(proxy->trigger),
                                        FilterMask(proxy->trigger));
    // Filed at its own box: only a collider that moves needs room.
    proxy->filed = proxy->bounds;
    c.physics_ = this;
    c.proxy_ = proxy.get();
    impl_->proxies.push_back(std::move(proxy));
}

void PhysicsWorld::Unregister(Collider& c, bool notify) {
    ColliderProxy* proxy = c.proxy_;
    if (!proxy) return;
    const std::vector<Collider*> others = impl_->EndPairsOf(*proxy);
    impl_->collision.removeCollisionObject(&proxy->object);
    auto& list = impl_->proxies;
    const size_t index = proxy->index;
    std::swap(list[index], list.back());
    list[index]->index = index;
    list.pop_back();  // frees the proxy
    c.physics_ = nullptr;
    c.proxy_ = nullptr;
    if (!notify) return;
    for (Collider* other : others) {
        impl_->Deliver(EventKind::Exit, *other, c);
        impl_->Deliver(EventKind::Exit, c, *other);
    }
}

void PhysicsWorld::Register(RigidBody& body) {
    if (body.physics_) return;
    body.physics_ = this;
    impl_->bodies.push_back(&body);
}

void PhysicsWorld::Unregister(RigidBody& body) {
    auto& list = impl_->bodies;
    list.erase(std::remove(list.begin(), list.end(), &body), list.end());
    body.physics_ = nullptr;
}

PhysicsWorld::QueryScope::QueryScope(PhysicsWorld& physics, Start start) : physics_(physics) {
    if (physics_.impl_->syncHolds++ == 0 && start == kSync) physics_.impl_->SyncAll();
}

PhysicsWorld::QueryScope::~QueryScope() {
    --physics_.impl_->syncHolds;
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->proxies.size());
}

int PhysicsWorld::triggerPairCount() const {
    return static_cast<int>(impl_->entered.size());
}

void PhysicsWorld::OnPhysicsStep(World&, float dt) {
    ++impl_->step;
    // The scope below syncs every collider first, unless one is held open.
    if (impl_->syncHolds > 0) impl_->SyncAll();
    {
        // Body moves run no game code. Only a body that sweeps needs the
        // bodies moved before it synced; the rest sync once, afterwards.
        // A body that did not move moved nothing under it either: while none
        // has, there is nothing to sync.
        QueryScope scope(*this);
        bool stale = false;
        for (size_t i = 0; i < impl_->bodies.size(); ++i) {
            RigidBody& body = *impl_->bodies[i];
            const bool blocks = !body.isKinematic;
            if (blocks && stale) {
                impl_->SyncMoved();
                stale = false;
            }
            const uint64_t before = body.transform().version();
            body.Step(dt);
            stale = stale || body.transform().version() != before;
        }
        if (stale) impl_->SyncMoved();
    }
    impl_->DetectAndNotify();
}

void PhysicsWorld::OnSceneUnloading(World& world) {
    ++impl_->epoch;
    const Scene* leaving = &world.activeScene();
    for (auto it = impl_->entered.begin(); it != impl_->entered.end();) {
        const bool drop = it->second.a->collider->object().scene() == leaving ||
                          it->second.b->collider->object().scene() == leaving;
        it = drop ? impl_->entered.erase(it) : std::next(it);
    }
}

void PhysicsWorld::OnWorldClosing(World&) {
    impl_->closing = true;
    impl_->entered.clear();
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           RaycastHit& hit, uint32_t layerMask, Triggers triggers) {
    const float len = glm::length(direction);
    if (!(len > 0) || !(maxDistance > 0)) return false;
    impl_->SyncForQuery();
    const Vec3 dir = direction / len;
    const float range = std::min(maxDistance, kMaxRayLength);
    const std::function<bool(const ColliderProxy&)> accept = [&](const ColliderProxy& p) {
        return impl_->Accepts(p, layerMask, triggers);
    };
    RayCallback cb;
    cb.origin = origin;
    cb.accept = &accept;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * range);
    impl_->collision.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    hit.collider = ProxyOf(cb.m_collisionObject)->collider;
    hit.distance = cb.m_closestHitFraction * range;
    hit.point = origin + dir * hit.distance;
    hit.normal = glm::normalize(FromBt(cb.normal));
    return true;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                           uint32_t layerMask, Triggers triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

namespace {

// Runs a contact test of one shape against the world.
template <class Report>
void ContactTest(btCollisionWorld& world, const ColliderGeometry& g,
                 std::function<bool(const ColliderProxy&)> accept, Report&& report) {
    std::unique_ptr<btConvexShape> shape = MakeShape(g);
    btCollisionObject probe;
    probe.setCollisionShape(shape.get());
    probe.setWorldTransform(ToBt(g.position, g.rotation));
    ContactCallback cb;
    cb.self = &probe;
    cb.accept = std::move(accept);
    cb.report = std::forward<Report>(report);
    world.contactTest(&probe, cb);
}

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                                const Quat& rotation, uint32_t layerMask,
                                                Triggers triggers) {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.position = center;
    g.rotation = rotation;
    g.halfExtents = glm::abs(halfExtents);
    return Overlap(g, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius,
                                                   uint32_t layerMask, Triggers triggers) {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.position = center;
    g.radius = std::abs(radius);
    return Overlap(g, layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::Overlap(const ColliderGeometry& g, uint32_t layerMask,
                                             Triggers triggers) {
    impl_->SyncForQuery();
    std::vector<Collider*> out;
    ContactTest(
        impl_->collision, g,
        [&](const ColliderProxy& p) { return impl_->Accepts(p, layerMask, triggers); },
        [&](ColliderProxy& p, const btVector3&, float distance) {
            if (distance <= 0 && std::find(out.begin(), out.end(), p.collider) == out.end())
                out.push_back(p.collider);
        });
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBounds(const Bounds& bounds, uint32_t layerMask,
                                                   Triggers triggers) {
    impl_->SyncForQuery();
    std::vector<Collider*> out;
    for (auto& p : impl_->proxies)
        if (impl_->Accepts(*p, layerMask, triggers) && p->world.bounds().Intersects(bounds))
            out.push_back(p->collider);
    return out;
}

bool PhysicsWorld::CastShapes(std::span<const ColliderGeometry> shapes, const Vec3& direction,
                              float distance, RaycastHit& hit, const SceneObject* ignore) {
    if (shapes.empty() || !(distance > 0)) return false;
    impl_->SyncForQuery();
    const Vec3 dir = glm::normalize(direction);
    const Vec3 delta = dir * distance;
    float best = 1.f;
    bool found = false;
    for (const ColliderGeometry& g : shapes) {
        std::unique_ptr<btConvexShape> shape = MakeShape(g);
        SweepCallback cb;
        cb.ignore = ignore;
        cb.direction = ToBt(dir);
        cb.m_closestHitFraction = best;
        impl_->collision.convexSweepTest(shape.get(), ToBt(g.position, g.rotation),
                                         ToBt(g.position + delta, g.rotation), cb);
        if (!cb.hitObject || cb.m_closestHitFraction > best) continue;
        best = cb.m_closestHitFraction;
        found = true;
        hit.collider = ProxyOf(cb.hitObject)->collider;
        hit.normal = glm::normalize(FromBt(cb.normal));
        hit.point = FromBt(cb.point);
        hit.distance = best * distance;
    }
    return found;
}

std::vector<PhysicsWorld::Penetration> PhysicsWorld::FindPenetrations(
    std::span<const ColliderGeometry> shapes, const SceneObject* ignore) {
    impl_->SyncForQuery();
    std::vector<Penetration> out;
    for (const ColliderGeometry& g : shapes) {
        ContactTest(
            impl_->collision, g,
            [&](const ColliderProxy& p) {
                return !p.collider->trigger() && !InSubtree(p.collider->object(), ignore);
            },
            [&](ColliderProxy& p, const btVector3& free, float distance) {
                if (distance >= 0) return;
                auto it = std::find_if(out.begin(), out.end(), [&](const Penetration& x) {
                    return x.collider == p.collider;
                });
                if (it == out.end()) {
                    out.push_back({p.collider, glm::normalize(FromBt(free)), -distance});
                } else if (-distance > it->depth) {
                    it->normal = glm::normalize(FromBt(free));
                    it->depth = -distance;
                }
            });
    }
    std::sort(out.begin(), out.end(),
              [](const Penetration& x, const Penetration& y) { return x.depth > y.depth; });
    return out;
}

}  // namespace engine
