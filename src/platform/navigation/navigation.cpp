#include "platform/navigation/navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathQueue.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_obstacle.h"
#include "platform/navigation/nav_surface.h"

namespace engine {
namespace {

constexpr int kInitialCapacity = 64;
// The crowd's corridors hold 256 polygons and must be given fewer.
constexpr int kMaxPath = 255;
constexpr int kMaxStraightPath = 256;
constexpr int kQueryNodes = 4096;
// The crowd sorts agents into grid cells three times this wide; cells much
// smaller than the neighbour search range only add lookups.
constexpr float kCrowdGridRadius = 2.f;
// Below this speed an agent keeps its heading rather than turning to jitter.
constexpr float kMinTurnSpeed = 0.1f;
// Within this many radii of its path's end an agent walks straight in:
// steering around neighbours and walls there only makes it stall short of
// the goal, and overlaps are still pushed apart.
constexpr float kArrivalRadii = 4.f;
// An agent below this share of its speed for kStallSeconds counts as stuck
// and walks straight, without steering, for kPushSeconds.
constexpr float kStallSpeedRatio = 0.2f;
constexpr float kStallSeconds = 1.f;
constexpr float kPushSeconds = 0.75f;

const float* F(const Vec3& v) {
    return &v.x;
}
float* F(Vec3& v) {
    return &v.x;
}
Vec3 V(const float* f) {
    return {f[0], f[1], f[2]};
}

std::string Describe(const Vec3& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}

template <class T>
std::vector<T*> CollectActive(World& world) {
    std::vector<T*> out;
    for (Scene* scene : {&world.activeScene(), &world.persistentScene()})
        for (int i = 0; i < scene->rootCount(); ++i) scene->root(i).GetComponentsInChildren(out);
    return out;
}

// Obstacle avoidance presets, cheapest first: more sampling rings and
// refinement steps steer better through crowds at a higher price.
void SetAvoidancePresets(dtCrowd& crowd) {
    dtObstacleAvoidanceParams p = *crowd.getObstacleAvoidanceParams(0);
    const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
    for (int i = 0; i < 4; ++i) {
        p.velBias = 0.5f;
        p.adaptiveDivs = presets[i][0];
        p.adaptiveRings = presets[i][1];
        p.adaptiveDepth = presets[i][2];
        crowd.setObstacleAvoidanceParams(i, &p);
    }
}

// The crowd parameters that follow an agent's settings directly.
void CopySettings(const NavAgent& agent, dtCrowdAgentParams& p) {
    p.radius = agent.radius;
    p.height = agent.height;
    p.maxAcceleration = agent.acceleration;
    p.maxSpeed = agent.speed;
    // Neighbours and walls within this range are steered around (about a
    // second ahead at walking speed); paths are straightened this far ahead.
    p.collisionQueryRange = agent.radius * 8;
    p.pathOptimizationRange = agent.radius * 20;
}

}  // namespace

bool NearPathEnd(const dtCrowdAgent& ag, float range) {
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return false;
    if (ag.ncorners == 0) return true;
    if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return false;
    // Lengths only add up: once past the range the answer is known.
    float sum = dtVdist(ag.npos, ag.cornerVerts);
    for (int i = 1; i < ag.ncorners && !(sum > range); ++i)
        sum += dtVdist(ag.cornerVerts + 3 * (i - 1), ag.cornerVerts + 3 * i);
    return sum <= range;
}

Navigation::Navigation() : Navigation(NavMeshSettings{}) {}

Navigation::Navigation(const NavMeshSettings& settings)
    : settings_(settings),
      mesh_(nullptr, dtFreeNavMesh),
      query_(nullptr, dtFreeNavMeshQuery),
      crowd_(nullptr, dtFreeCrowd),
      filter_(std::make_unique<dtQueryFilter>()) {
    filter_->setIncludeFlags(NavMeshBuilder::kWalkableFlag);
}

Navigation::~Navigation() {
    for (NavAgent* a : agents_) {
        a->rt_.navigation = nullptr;
        a->rt_.registryIndex = -1;
        a->rt_.crowdIndex = -1;
    }
}

void Navigation::SetAvoidanceQuality(int quality) {
    avoidanceQuality_ = std::clamp(quality, 0, 3);
}

// ---- building --------------------------------------------------------------

bool Navigation::Build(World& world) {
    NavMeshBuilder builder(settings_);
    for (NavSurface* s : CollectActive<NavSurface>(world)) {
        Vec3 corners[4];
        s->WorldTopFace(corners);
        const float area =
            glm::length(glm::cross(corners[1] - corners[0], corners[3] - corners[0]));
        if (!(area > 1e-6f)) {
            lastError_ = "Navigation: the NavSurface on '" + s->object().path() +
                         "' has no area: give its size (and its object's scale) x and z values "
                         "above 0";
            LogError(lastError_);
            return false;
        }
        builder.AddSurface(corners);
    }
    for (NavObstacle* o : CollectActive<NavObstacle>(world)) {
        if (o->size.x < 0 || o->size.y < 0 || o->size.z < 0) {
            lastError_ = "Navigation: the NavObstacle on '" + o->object().path() +
                         "' has a negative size: give it x, y and z of 0 or more";
            LogError(lastError_);
            return false;
        }
        builder.AddObstacle(o->WorldCorners());
    }

    NavMeshTiles data;
    std::string error;
    if (!builder.Build(data, error, &lastBuild_)) {
        lastError_ = "Navigation: " + error;
        LogError(lastError_);
        return false;
    }
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh(dtAllocNavMesh(), dtFreeNavMesh);
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query(dtAllocNavMeshQuery(),
                                                                     dtFreeNavMeshQuery);
    dtNavMeshParams params{};
    dtVcopy(params.orig, data.origin);
    params.tileWidth = data.tileSize;
    params.tileHeight = data.tileSize;
    params.maxTiles = data.maxTiles;
    params.maxPolys = data.maxPolysPerTile;
    bool added = mesh && dtStatusSucceed(mesh->init(&params));
    // Flags 0: the mesh refers to the tiles' data, which this subsystem keeps.
    for (std::vector<unsigned char>& tile : data.tiles)
        added = added && dtStatusSucceed(mesh->addTile(tile.data(), static_cast<int>(tile.size()),
                                                       0, 0, nullptr));
    if (!added || !query || dtStatusFailed(query->init(mesh.get(), kQueryNodes))) {
        lastError_ = "Navigation: Detour refused the built mesh; raise cellSize";
        LogError(lastError_);
        return false;
    }

    // The old crowd refers to the old mesh: drop it first, remembering how
    // the agents were moving.
    const std::vector<NavAgent*> moving = agents_;
    std::vector<Vec3> velocities;
    for (NavAgent* a : moving) {
        velocities.push_back(a->velocity());
        RemoveFromCrowd(*a);
    }
    crowd_.reset();
    query_ = std::move(query);
    mesh_ = std::move(mesh);
    meshTiles_ = std::move(data.tiles);
    lastBuild_ = std::move(data);
    lastError_.clear();

    // Agents enabled before this subsystem existed could not register then.
    for (NavAgent* a : CollectActive<NavAgent>(world))
        if (a->isActiveAndEnabled() && !a->rt_.navigation) Register(*a);

    RecreateCrowd(std::max(capacity_, kInitialCapacity));
    for (size_t i = 0; i < moving.size(); ++i)
        if (const int idx = moving[i]->rt_.crowdIndex; idx >= 0)
            dtVcopy(crowd_->getEditableAgent(idx)->vel, F(velocities[i]));
    return true;
}

// ---- queries -----------------------------------------------------------------

bool Navigation::NearestPoly(const Vec3& point, const Vec3& extents, unsigned int& ref,
                             Vec3& out) const {
    if (!query_) return false;
    dtPolyRef r = 0;
    if (dtStatusFailed(query_->findNearestPoly(F(point), F(extents), filter_.get(), &r, F(out))))
        return false;
    ref = r;
    return r != 0;
}

Vec3 Navigation::DestinationExtents() const {
    return Vec3(4.f);
}

std::optional<Vec3> Navigation::SamplePosition(const Vec3& point, float maxDistance) const {
    if (!(maxDistance >= 0)) return std::nullopt;
    unsigned int ref = 0;
    Vec3 nearest;
    if (!NearestPoly(point, Vec3(maxDistance), ref, nearest)) return std::nullopt;
    // The search box reaches into its corners; the radius is a sphere.
    if (glm::distance(point, nearest) > maxDistance) return std::nullopt;
    return nearest;
}

bool Navigation::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const {
    corners.clear();
    const Vec3 extents(2 * settings_.agentHeight);
    unsigned int startRef = 0, endRef = 0;
    Vec3 start, end;
    if (!NearestPoly(from, extents, startRef, start) || !NearestPoly(to, extents, endRef, end))
        return false;
    dtPolyRef path[kMaxPath];
    int n = 0;
    if (dtStatusFailed(query_->findPath(startRef, endRef, F(start), F(end), filter_.get(), path, &n,
                                        kMaxPath)) ||
        n == 0)
        return false;
    if (path[n - 1] != endRef) query_->closestPointOnPoly(path[n - 1], F(end), F(end), nullptr);
    float straight[kMaxStraightPath * 3];
    int count = 0;
    if (dtStatusFailed(query_->findStraightPath(F(start), F(end), path, n, straight, nullptr,
                                                nullptr, &count, kMaxStraightPath)))
        return false;
    for (int i = 0; i < count; ++i) corners.push_back(V(straight + 3 * i));
    return count > 0;
}

int Navigation::crowdAgentCount() const {
    int n = 0;
    for (const NavAgent* a : agents_) n += a->rt_.crowdIndex >= 0;
    return n;
}

// ---- agents ------------------------------------------------------------------

void Navigation::Register(NavAgent& agent) {
    agent.rt_.navigation = this;
    agent.rt_.registryIndex = static_cast<int>(agents_.size());
    agents_.push_back(&agent);
    AddToCrowd(agent, nullptr);
}

void Navigation::Unregister(NavAgent& agent) {
    RemoveFromCrowd(agent);
    const int i = agent.rt_.registryIndex;
    if (i >= 0 && i < static_cast<int>(agents_.size()) && agents_[i] == &agent) {
        agents_[i] = agents_.back();
        agents_[i]->rt_.registryIndex = i;
        agents_.pop_back();
    }
    agent.rt_.navigation = nullptr;
    agent.rt_.registryIndex = -1;
}

void Navigation::RecreateCrowd(int capacity) {
    std::vector<Vec3> velocities;
    for (NavAgent* a : agents_) {
        velocities.push_back(a->velocity());
        RemoveFromCrowd(*a);
    }
    crowd_.reset();
    if (!mesh_) return;
    while (capacity < static_cast<int>(agents_.size())) capacity *= 2;
    float maxRadius = settings_.agentRadius;
    for (NavAgent* a : agents_) maxRadius = std::max(maxRadius, a->radius);
    crowd_.reset(dtAllocCrowd());
    if (!crowd_ || !crowd_->init(capacity, std::max(maxRadius, kCrowdGridRadius), mesh_.get())) {
        crowd_.reset();
        capacity_ = 0;
        LogError("Navigation: could not make a crowd of " + std::to_string(capacity) +
                 " agents; the process is short of memory");
        return;
    }
    capacity_ = capacity;
    crowd_->getEditableFilter(0)->setIncludeFlags(NavMeshBuilder::kWalkableFlag);
    SetAvoidancePresets(*crowd_);
    for (size_t i = 0; i < agents_.size(); ++i) AddToCrowd(*agents_[i], &velocities[i]);
}

void Navigation::AddToCrowd(NavAgent& agent, const Vec3* velocity) {
    if (!crowd_ || agent.rt_.crowdIndex >= 0) return;
    if (crowdAgentCount() >= capacity_) {
        RecreateCrowd(capacity_ * 2);  // adds every registered agent, this one too
        return;
    }
    const Vec3 at = agent.transform().position();
    unsigned int ref = 0;
    Vec3 onMesh;
    if (!NearestPoly(at, DestinationExtents(), ref, onMesh)) {
        LogWarning("Navigation: the NavAgent on '" + agent.object().path() + "' at " +
                   Describe(at) +
                   " is not near the navigation mesh; it stays put until warped onto the mesh");
        return;
    }
    dtCrowdAgentParams params{};
    CopySettings(agent, params);
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_OBSTACLE_AVOIDANCE;
    params.obstacleAvoidanceType = static_cast<unsigned char>(avoidanceQuality_);
    params.queryFilterType = 0;
    params.userData = &agent;
    const int idx = crowd_->addAgent(F(onMesh), &params);
    if (idx < 0) {
        LogError("Navigation: the crowd refused the NavAgent on '" + agent.object().path() + "'");
        return;
    }
    agent.rt_.crowdIndex = idx;
    agent.rt_.wasStopped = false;
    // The transform moves onto the mesh at the next update; that is not a teleport.
    agent.rt_.written = at;
    if (velocity) dtVcopy(crowd_->getEditableAgent(idx)->vel, F(*velocity));
    if (agent.rt_.hasDestination) agent.rt_.pending = true;
}

void Navigation::RemoveFromCrowd(NavAgent& agent) {
    if (agent.rt_.crowdIndex < 0) return;
    if (crowd_) crowd_->removeAgent(agent.rt_.crowdIndex);
    agent.rt_.crowdIndex = -1;
}

bool Navigation::PlaceAgent(NavAgent& agent, const Vec3& position) {
    if (agent.rt_.crowdIndex < 0) {
        if (!crowd_) return false;
        agent.transform().SetPosition(position);
        AddToCrowd(agent, nullptr);
        return agent.rt_.crowdIndex >= 0;
    }
    unsigned int ref = 0;
    Vec3 p;
    if (!NearestPoly(position, DestinationExtents(), ref, p)) return false;
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent.rt_.crowdIndex);
    ag->corridor.reset(ref, F(p));
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->desiredSpeed = 0;
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->disp, 0, 0, 0);
    dtVcopy(ag->npos, F(p));
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    crowd_->resetMoveTarget(agent.rt_.crowdIndex);
    if (agent.rt_.hasDestination) agent.rt_.pending = true;
    agent.transform().SetPosition(p);
    agent.rt_.written = agent.transform().position();
    return true;
}

void Navigation::PlanPath(NavAgent& agent) {
    const int idx = agent.rt_.crowdIndex;
    dtCrowdAgent* ag = crowd_->getEditableAgent(idx);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return;
    agent.rt_.pending = false;
    unsigned int targetRef = 0;
    Vec3 target;
    if (!NearestPoly(agent.rt_.destination, DestinationExtents(), targetRef, target)) {
        crowd_->resetMoveTarget(idx);
        ag->targetState = DT_CROWDAGENT_TARGET_FAILED;
        return;
    }
    dtPolyRef path[kMaxPath];
    int n = 0;
    const dtStatus status = query_->findPath(ag->corridor.getFirstPoly(), targetRef, ag->npos,
                                             F(target), filter_.get(), path, &n, kMaxPath);
    if (dtStatusFailed(status) || n == 0) {
        crowd_->resetMoveTarget(idx);
        ag->targetState = DT_CROWDAGENT_TARGET_FAILED;
        return;
    }
    Vec3 end = target;
    dtPolyRef endRef = targetRef;
    if (path[n - 1] != targetRef) {
        query_->closestPointOnPoly(path[n - 1], F(target), F(end), nullptr);
        // A search cut short leaves the real target for the crowd to re-plan
        // toward on the way; a target out of reach becomes the nearest point.
        const bool cutShort =
            dtStatusDetail(status, DT_BUFFER_TOO_SMALL) || dtStatusDetail(status, DT_OUT_OF_NODES);
        if (!cutShort) {
            endRef = path[n - 1];
            target = end;
        }
    }
    ag->corridor.setCorridor(F(end), path, n);
    ag->boundary.reset();
    ag->partial = path[n - 1] != targetRef;
    ag->targetRef = endRef;
    dtVcopy(ag->targetPos, F(target));
    ag->targetPathqRef = DT_PATHQ_INVALID;
    ag->targetReplan = false;
    ag->targetReplanTime = 0;
    ag->targetState = DT_CROWDAGENT_TARGET_VALID;
}

void Navigation::SyncParameters(NavAgent& agent, float dt) {
    const int idx = agent.rt_.crowdIndex;
    dtCrowdAgent* ag = crowd_->getEditableAgent(idx);
    const bool stopped = agent.isStopped;
    const bool braking = agent.stoppingDistance > 0 && agent.hasPath() &&
                         RemainingDistance(agent) <= agent.stoppingDistance;
    if (stopped && !agent.rt_.wasStopped) {
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
    }
    agent.rt_.wasStopped = stopped;

    dtCrowdAgentParams p = ag->params;
    CopySettings(agent, p);
    if (stopped || braking) p.maxSpeed = 0;
    // Steering around others can deadlock (walking head-on at someone who
    // stands still): an agent held far below its speed for a while walks
    // straight for a moment, and the crowd's overlap push moves the other aside.
    // Held is what it really covers: two pressed into each other at a corner
    // keep their full velocity and do not move at all.
    const bool walking = !stopped && !braking && ag->targetState == DT_CROWDAGENT_TARGET_VALID;
    // Arrival and pace matter to a walking agent only; the others skip them.
    const bool steering = walking && !NearPathEnd(*ag, agent.radius * kArrivalRadii);
    NavAgent::Runtime& rt = agent.rt_;
    const Vec3 at = V(ag->npos);
    const Vec3 was = rt.syncedAt;
    rt.syncedAt = at;
    const auto pace = [&] {
        const float moved = dt > 0 ? glm::distance(at, was) / dt : agent.speed;
        return std::min(dtVlen(ag->vel), moved);
    };
    if (rt.pushFor > 0) {
        rt.pushFor -= dt;
    } else if (steering && pace() < kStallSpeedRatio * agent.speed) {
        rt.stalledFor += dt;
        if (rt.stalledFor > kStallSeconds) {
            rt.stalledFor = 0;
            rt.pushFor = kPushSeconds;
        }
    } else {
        rt.stalledFor = 0;
    }
    // Standing, arriving and pushing agents do not steer; the others avoid each other.
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (steering && rt.pushFor <= 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    // A pushing agent looks at nobody, so nobody holds it back: two pushing
    // into each other (both stalled, at a corner both round) would otherwise
    // hold each other where they stand for good. Others still make way.
    if (rt.pushFor > 0) p.collisionQueryRange = 0;
    p.obstacleAvoidanceType = static_cast<unsigned char>(avoidanceQuality_);
    const dtCrowdAgentParams& q = ag->params;
    if (p.radius != q.radius || p.height != q.height || p.maxAcceleration != q.maxAcceleration ||
        p.maxSpeed != q.maxSpeed || p.updateFlags != q.updateFlags ||
        p.collisionQueryRange != q.collisionQueryRange ||
        p.obstacleAvoidanceType != q.obstacleAvoidanceType)
        crowd_->updateAgentParameters(idx, &p);
}

void Navigation::WriteTransform(NavAgent& agent, float dt) {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.rt_.crowdIndex);
    Transform& t = agent.transform();
    const Vec3 pos = V(ag->npos);
    if (glm::distance(pos, agent.rt_.written) > 1e-6f) t.SetPosition(pos);
    const Vec3 flat(ag->vel[0], 0, ag->vel[2]);
    if (dt > 0 && agent.angularSpeed > 0 && glm::length(flat) > kMinTurnSpeed) {
        Quat next;
        if (RotateTowardsBeyond(t.rotation(), LookRotation(flat), agent.angularSpeed * dt, 1e-3f,
                                next))
            t.SetRotation(next);
    }
    agent.rt_.written = t.position();
}

float Navigation::RemainingDistance(const NavAgent& agent) const {
    const dtCrowdAgent* ag = crowd_->getAgent(agent.rt_.crowdIndex);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return NavAgent::kUnknownDistance;
    if (ag->ncorners == 0) return dtVdist(ag->npos, ag->corridor.getTarget());
    float sum = dtVdist(ag->npos, ag->cornerVerts);
    for (int i = 1; i < ag->ncorners; ++i)
        sum += dtVdist(ag->cornerVerts + 3 * (i - 1), ag->cornerVerts + 3 * i);
    const int last = ag->ncorners - 1;
    if (ag->cornerFlags[last] & DT_STRAIGHTPATH_END) return sum;

    // The crowd only looks a few corners ahead: add the rest of the
    // corridor from the last of them, measured again only when it changes.
    const Vec3 from = V(ag->cornerVerts + 3 * last), to = V(ag->corridor.getTarget());
    const NavAgent::Runtime& rt = agent.rt_;
    if (rt.tailLength < 0 || rt.tailPoly != ag->cornerPolys[last] || rt.tailFrom != from ||
        rt.tailTo != to) {
        const dtPolyRef* path = ag->corridor.getPath();
        const int n = ag->corridor.getPathCount();
        int start = 0;
        while (start < n && path[start] != ag->cornerPolys[last]) ++start;
        float straight[kMaxStraightPath * 3];
        int count = 0;
        if (start == n ||
            dtStatusFailed(query_->findStraightPath(F(from), F(to), path + start, n - start,
                                                    straight, nullptr, nullptr, &count,
                                                    kMaxStraightPath)) ||
            count == 0)
            return NavAgent::kUnknownDistance;
        rt.tailLength = 0;
        for (int i = 1; i < count; ++i)
            rt.tailLength += dtVdist(straight + 3 * (i - 1), straight + 3 * i);
        rt.tailPoly = ag->cornerPolys[last];
        rt.tailFrom = from;
        rt.tailTo = to;
    }
    return sum + rt.tailLength;
}

// ---- frame -------------------------------------------------------------------

void Navigation::OnNavigationUpdate(World&, float dt) {
    if (!crowd_) return;
    for (NavAgent* a : agents_) {
        if (a->rt_.crowdIndex < 0) continue;
        const Vec3 at = a->transform().position();
        if (glm::distance(at, a->rt_.written) > 1e-4f) PlaceAgent(*a, at);
        if (a->rt_.pending && a->rt_.hasDestination) PlanPath(*a);
        SyncParameters(*a, dt);
    }
    if (dt > 0) crowd_->update(dt, nullptr);
    for (NavAgent* a : agents_)
        if (a->rt_.crowdIndex >= 0) WriteTransform(*a, dt);
}

void Navigation::OnSceneLoaded(World& world) {
    // Scenes without walkable ground (the loader) need no mesh; Build logs
    // its own errors for the others.
    if (!CollectActive<NavSurface>(world).empty()) Build(world);
}

void Navigation::OnSceneUnloading(World&) {
    for (NavAgent* a : agents_) RemoveFromCrowd(*a);
    crowd_.reset();
    query_.reset();
    mesh_.reset();
    meshTiles_.clear();
    lastBuild_ = {};
    capacity_ = 0;
}

}  // namespace engine
