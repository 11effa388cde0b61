#pragma once
// A headless world with a Navigation subsystem and helpers that mark floors,
// obstacles and agents, for the navigation tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_obstacle.h"
#include "platform/navigation/nav_surface.h"
#include "platform/navigation/navigation.h"

namespace engine::testing {

class NavWorld : public ::testing::Test {
protected:
    HeadlessHost host;
    World& world = host.world();
    Navigation& nav = world.AddSubsystem(std::make_unique<Navigation>());

    // A flat floor of `size` (x, z) whose top lies at `center`.
    SceneObject& Floor(const Vec3& center, const Vec2& size, const std::string& name = "Floor") {
        SceneObject& o = world.CreateObject(name);
        o.transform().SetPosition(center);
        o.AddComponent<NavSurface>(Vec3(0), Vec3(size.x, 0, size.y));
        return o;
    }
    // A box standing on the floor at `base` (its bottom centre), turned by `yaw`.
    SceneObject& Obstacle(const Vec3& base, const Vec3& size, float yaw = 0) {
        SceneObject& o = world.CreateObject("Obstacle");
        o.transform().SetPosition(base);
        o.transform().SetEulerAngles(Vec3(0, yaw, 0));
        o.AddComponent<NavObstacle>(Vec3(0, size.y / 2, 0), size);
        return o;
    }
    NavAgent& Agent(const Vec3& at, const std::string& name = "Agent") {
        SceneObject& o = world.CreateObject(name);
        o.transform().SetPosition(at);
        return o.AddComponent<NavAgent>();
    }
    void BuildOrFail() { ASSERT_TRUE(nav.Build(world)) << nav.lastError(); }
};

}  // namespace engine::testing
