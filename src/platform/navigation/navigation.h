#pragma once
// Navigation is the engine subsystem that owns the navigation mesh, the
// queries on it and the crowd that moves NavAgents.
//
// Build(world) makes the mesh from the NavSurface and NavObstacle components
// of the active objects in the world's scenes; call it once the scene is
// attached, and again whenever the marked geometry changes (tiles whose
// geometry did not change are kept from the build before). A scene change
// drops the mesh (agents that survive it wait off the crowd until the next
// Build).
//
// Each frame, after tweens, OnNavigationUpdate plans the paths requested
// since the last frame (so an agent's path is pending for exactly one
// navigation update), moves the crowd and writes every agent's position and
// heading into its transform.
//
// Mesh heights: Recast rounds ground up to whole cellHeight steps from the
// lowest surface, so a floor at that height, or a whole number of steps
// above it, is exact; other floors read up to one step high.
//
// The crowd starts with room for 64 agents and doubles whenever it is full;
// growing (like rebuilding the mesh) re-adds every agent at its transform,
// keeps its velocity and re-plans its destination, which is pending again for
// one update.
//
// The World owns the subsystem; the subsystem owns the mesh, query and
// crowd, and refers to the agents it moves, which register themselves while
// they are active and enabled.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/subsystem.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_mesh_settings.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;
class dtQueryFilter;
struct dtCrowdAgent;

namespace engine {

// Whether the end of a crowd agent's path lies within `range` along the
// corners the crowd found at its last update (which reach only a few turns
// ahead): the crowd's agents walk straight in from there.
bool NearPathEnd(const dtCrowdAgent& agent, float range);

class NavAgent;
class World;

class Navigation : public Subsystem {
public:
    Navigation();
    explicit Navigation(const NavMeshSettings& settings);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Read at the next Build.
    NavMeshSettings& settings() { return settings_; }
    const NavMeshSettings& settings() const { return settings_; }
    // How hard agents work to steer around each other, 0 (cheapest) to 3.
    void SetAvoidanceQuality(int quality);
    int avoidanceQuality() const { return avoidanceQuality_; }

    // Builds the mesh over the world's active objects and puts every
    // registered agent into a fresh crowd. On failure the previous mesh is
    // kept, the error is logged and lastError() says how to fix it.
    bool Build(World& world);
    bool built() const { return mesh_ != nullptr; }
    const std::string& lastError() const { return lastError_; }

    // The nearest point of the mesh within `maxDistance` of `point`, or none.
    std::optional<Vec3> SamplePosition(const Vec3& point, float maxDistance) const;
    // The corners of the shortest path from `from` to `to`, both ends
    // included (each end moved onto the mesh first, within 2 agent heights).
    // False when either end is off the mesh or no path exists; a path that
    // only gets close to an unreachable `to` ends at that closest point.
    bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const;

    // The Detour mesh itself (null before a Build): for measuring the crowd
    // against a bare DetourCrowd on the very same mesh.
    const dtNavMesh* detourMesh() const { return mesh_.get(); }

    // Agents moving in the crowd now, and the crowd's current room.
    int crowdAgentCount() const;
    int crowdCapacity() const { return capacity_; }

    void OnNavigationUpdate(World& world, float dt) override;
    void OnSceneUnloading(World& world) override;
    // A freshly attached scene gets its mesh at once, before its first frame.
    void OnSceneLoaded(World& world) override;

private:
    friend class NavAgent;

    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);
    // (Re)makes the crowd with room for `capacity`, re-adding every agent.
    void RecreateCrowd(int capacity);
    void AddToCrowd(NavAgent& agent, const Vec3* velocity);
    void RemoveFromCrowd(NavAgent& agent);
    // Puts a crowd agent at `position` on the mesh, dropping its path.
    bool PlaceAgent(NavAgent& agent, const Vec3& position);
    // Plans the agent's pending destination and hands the path to the crowd.
    void PlanPath(NavAgent& agent);
    void SyncParameters(NavAgent& agent, float dt);
    void WriteTransform(NavAgent& agent, float dt);
    float RemainingDistance(const NavAgent& agent) const;
    // Nearest polygon within the box of half extents `extents`.
    bool NearestPoly(const Vec3& point, const Vec3& extents, unsigned int& ref, Vec3& out) const;
    Vec3 DestinationExtents() const;

    NavMeshSettings settings_;
    int avoidanceQuality_ = 1;
    std::vector<std::vector<unsigned char>> meshTiles_;  // the mesh refers to them
    // What each tile of the last build read and gave, for the next build to
    // reuse the tiles nothing changed in (an unlock carves a desk into one
    // or two of them).
    NavMeshTiles lastBuild_;
    std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh_;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
    std::unique_ptr<dtCrowd, void (*)(dtCrowd*)> crowd_;
    std::unique_ptr<dtQueryFilter> filter_;
    int capacity_ = 0;
    std::vector<NavAgent*> agents_;  // registered: active and enabled
    std::string lastError_;
};

}  // namespace engine
