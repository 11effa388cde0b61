#include <gtest/gtest.h>

#include <memory>

#include "platform/core/behaviour.h"
#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

namespace engine {
namespace {

struct Look : ComponentOf<Look, Behaviour> {
    static constexpr std::string_view kTypeName = "Look";
    int prepared = 0;
    void OnPrepareDraw() override { ++prepared; }
};

// What only the picture shows is prepared once for each picture gathered,
// and never in a run that gathers none (headless without gathering, or no
// camera to see through).
TEST(Renderer, PreparesWhatThePictureShowsOnlyWhenItGathersOne) {
    HeadlessHost host;
    World& world = host.world();
    Renderer& renderer = world.AddSubsystem(std::make_unique<Renderer>());
    Look& look = world.CreateObject("Figure").AddComponent<Look>();
    host.StepFrames(3);
    EXPECT_EQ(look.prepared, 0) << "headless, nothing is gathered";

    renderer.SetGatherHeadless(true);
    host.StepFrames(2);
    EXPECT_EQ(look.prepared, 0) << "no camera: no picture";

    world.CreateObject("Camera").AddComponent<Camera>();
    host.StepFrames(2);
    EXPECT_EQ(look.prepared, 2);
}

}  // namespace
}  // namespace engine
