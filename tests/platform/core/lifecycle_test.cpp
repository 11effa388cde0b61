/*
 * Records the order in which behaviour hooks run while objects are adopted, hidden, shown,
 * destroyed or reset, and compares it with exact lists. The test behaviours append "id:hook"
 * strings to one global list, which tests clear again to look at a single step. The host steps
 * frames of 1/60 s while physics steps come every 0.02 s, so physics entries depend on the time
 * built up so far and are filtered out where they don't matter. Small classes that override only
 * some hooks check that the hook mask of a class matches the calls it gets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"

namespace engine {
namespace {

// Shared by all tests in this file, so the fixture has to empty it before each one.
std::vector<std::string> events;

// The events without physics steps, for tests about other hooks.
std::vector<std::string> NonPhysics() {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e.find(":physics") == std::string::npos) out.push_back(e);
    return out;
}

// Logs each hook under its own id, so one list shows how the calls of several objects interleave.
// The default id lets it be built without arguments.
struct Recorder : ComponentOf<Recorder, Behaviour> {
    static constexpr std::string_view kTypeName = "Recorder";
    std::string id;
    explicit Recorder(std::string i = "") : id(std::move(i)) {}
    void Note(const char* what) { events.push_back(id + ":" + what); }
    void OnWake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationFocus(bool f) override { Note(f ? "focus" : "blur"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { events.clear(); }
    HeadlessHost host;
    // Bound to a member of host, so host must stay declared above it.
    World& world = host.world();
};

TEST_F(LifecycleTest, TwoObjectsFollowTheFrameOrder) {
    auto tree = std::make_unique<SceneObject>("A");
    tree->AddComponent<Recorder>("a");
    auto& b = tree->AddChild(std::make_unique<SceneObject>("B"));
    b.AddComponent<Recorder>("b");
    EXPECT_TRUE(events.empty()) << "a detached tree runs no hooks";
    // Adoption runs the wake-up and enable hooks at once, before any frame is stepped; starting is
    // left to the next frame.
    world.Adopt(std::move(tree));
    // Every wake-up before any enable, so a behaviour's OnEnable can rely on
    // its neighbours being awake.
    EXPECT_EQ(events, (std::vector<std::string>{"a:awake", "b:awake", "a:enable", "b:enable"}));
    events.clear();
    host.StepFrame();  // 1/60 s: no physics step yet (0.0167 < 0.02)
    EXPECT_EQ(events, (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update",
                                                "a:late", "b:late"}));
    // Start is missing from the next list because it runs once, and each hook goes through all
    // objects before the next hook begins.
    events.clear();
    host.StepFrame();  // 0.033 s: one physics step, before updates
    EXPECT_EQ(events, (std::vector<std::string>{"a:physics", "b:physics", "a:update", "b:update",
                                                "a:late", "b:late"}));
}

TEST_F(LifecycleTest, HidingStopsHooksAndShowingResumesWithoutNewStart) {
    auto& a = world.CreateObject("A");
    a.AddComponent<Recorder>("a");
    host.StepFrame();
    events.clear();
    a.SetActive(false);
    host.StepFrames(3);
    // Three hidden frames add nothing after the single disable.
    EXPECT_EQ(events, (std::vector<std::string>{"a:disable"}));
    events.clear();
    a.SetActive(true);
    host.StepFrame();
    // Filtered because this fifth frame ends at 0.083 s and so holds the physics step due at 0.08
    // s.
    EXPECT_EQ(NonPhysics(), (std::vector<std::string>{"a:enable", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, HiddenObjectWakesOnlyWhenFirstShown) {
    auto tree = std::make_unique<SceneObject>("Hidden");
    // Hidden while still detached, so adoption finds it inactive and holds back even the wake-up.
    tree->SetActive(false);
    tree->AddComponent<Recorder>("h");
    SceneObject& h = world.Adopt(std::move(tree));
    host.StepFrame();
    EXPECT_TRUE(events.empty());
    h.SetActive(true);
    host.StepFrame();
    // No physics entry appears, although this second frame passes 0.02 s: the behaviour has not
    // started when that step runs.
    EXPECT_EQ(events, (std::vector<std::string>{"h:awake", "h:enable", "h:start", "h:update",
                                                "h:late"}));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrame) {
    auto& a = world.CreateObject("A");
    a.AddComponent<Recorder>("a");
    // The reference a dangles once the object is gone; the handle can still be asked.
    ObjectHandle handle = a.handle();
    host.StepFrame();
    events.clear();
    // This only marks the object, so it gets one more update and late update before disable and
    // destroy.
    world.Destroy(a);
    EXPECT_TRUE(handle.Alive()) << "still there until the frame ends";
    host.StepFrame();
    EXPECT_FALSE(handle.Alive());
    EXPECT_EQ(NonPhysics(),
              (std::vector<std::string>{"a:update", "a:late", "a:disable", "a:destroy"}));
}

TEST_F(LifecycleTest, FocusReachesLiveBehavioursOnly) {
    world.CreateObject("A").AddComponent<Recorder>("a");
    // Disabled on its own while its object stays active, which must be enough to keep the event
    // away.
    world.CreateObject("B").AddComponent<Recorder>("b").SetEnabled(false);
    host.StepFrame();
    events.clear();
    world.PostFocus(false);
    EXPECT_TRUE(events.empty()) << "posted events wait for the next frame";
    host.StepFrame();
    // The posted event is delivered ahead of the frame's other hooks.
    EXPECT_EQ(events.front(), "a:blur");
    EXPECT_EQ(std::count(events.begin(), events.end(), "b:blur"), 0);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveASceneReset) {
    SceneObject& keep = world.CreateObject("Keep");
    keep.AddComponent<Recorder>("k");
    world.CreateObject("Drop").AddComponent<Recorder>("d");
    world.MarkPersistent(keep);
    events.clear();
    // The reset destroys at once, with no frame step needed, and the marked object gets no hook at
    // all.
    world.ResetActiveScene("Next", 1);
    EXPECT_EQ(events, (std::vector<std::string>{"d:disable", "d:destroy"}));
    // Comparing addresses shows that the object itself was kept, not copied into the new scene.
    EXPECT_EQ(world.Find("Keep"), &keep);
    EXPECT_EQ(world.Find("Drop"), nullptr);
    EXPECT_EQ(world.activeScene().buildIndex(), 1);
}

// Classes that override some of the per-frame hooks, each in its own way.
struct UpdateOnly : ComponentOf<UpdateOnly, Behaviour> {
    static constexpr std::string_view kTypeName = "UpdateOnly";
    std::string id;
    explicit UpdateOnly(std::string i = "") : id(std::move(i)) {}
    void OnUpdate() override { events.push_back(id + ":update"); }
};
struct PrivateLate : ComponentOf<PrivateLate, Behaviour> {
    static constexpr std::string_view kTypeName = "PrivateLate";
    std::string id;
    explicit PrivateLate(std::string i = "") : id(std::move(i)) {}

private:
    // Private on purpose: the mask has to name this hook although it can't be reached by name from
    // outside the class.
    void OnLateUpdate() override { events.push_back(id + ":late"); }
};
struct DrawOnly : ComponentOf<DrawOnly, Behaviour> {
    static constexpr std::string_view kTypeName = "DrawOnly";
    void OnPrepareDraw() override { events.push_back("draw:prepare"); }
};
struct NoFrameHooks : ComponentOf<NoFrameHooks, Behaviour> {
    static constexpr std::string_view kTypeName = "NoFrameHooks";
    void OnStart() override { events.push_back("quiet:start"); }
};
// Derives from a class with a layer without adding its own.
struct LateOfUpdateOnly : UpdateOnly {
    // The inherited layer was built for UpdateOnly and can't tell what this class adds, so the
    // mask names all frame hooks. Naming too few would lose the late update.
    explicit LateOfUpdateOnly(std::string i) : UpdateOnly(std::move(i)) {}
    void OnLateUpdate() override { events.push_back(id + ":late"); }
};

TEST(FrameHooksTest, EachClassNamesTheHooksItOverrides) {
    const struct {
        const char* name;
        std::unique_ptr<Component> component;
        // Only per-frame hooks have bits: Recorder also overrides start, focus and others, and
        // they don't show here.
        unsigned hooks;
    } cases[] = {
        {"all three", std::make_unique<Recorder>(),
         kPhysicsStepHook | kUpdateHook | kLateUpdateHook},
        {"prepare draw only", std::make_unique<DrawOnly>(), kPrepareDrawHook},
        {"update only", std::make_unique<UpdateOnly>(), kUpdateHook},
        {"a private override", std::make_unique<PrivateLate>(), kLateUpdateHook},
        {"none", std::make_unique<NoFrameHooks>(), 0u},
        {"a subclass without a layer", std::make_unique<LateOfUpdateOnly>("x"), kAllFrameHooks},
    };
    for (const auto& c : cases) EXPECT_EQ(c.component->FrameHooks(), c.hooks) << c.name;
}

TEST_F(LifecycleTest, EachHookRunsOnItsClassesInCreationOrderAcrossDestruction) {
    world.CreateObject("A").AddComponent<UpdateOnly>("a");
    SceneObject& b = world.CreateObject("B");
    b.AddComponent<Recorder>("b");
    world.CreateObject("C").AddComponent<PrivateLate>("c");
    world.CreateObject("D").AddComponent<LateOfUpdateOnly>("d");
    world.CreateObject("E").AddComponent<NoFrameHooks>();
    world.CreateObject("F").AddComponent<Recorder>("f");
    events.clear();
    // Every hook follows creation order across classes, not class by class: the updates go a, b,
    // d, f, and c is passed over because it has only a late update.
    host.StepFrame();
    EXPECT_EQ(NonPhysics(), (std::vector<std::string>{
                                "b:start", "quiet:start", "f:start", "a:update", "b:update",
                                "d:update", "f:update", "b:late", "c:late", "d:late", "f:late"}));
    world.Destroy(b);
    // The destroyed object leaves at the end of this frame, and the clear that follows drops its
    // last entries.
    host.StepFrame();
    events.clear();
    // The lists close up behind the destroyed one and take new members at the end.
    world.CreateObject("G").AddComponent<UpdateOnly>("g");
    host.StepFrames(2);
    EXPECT_EQ(NonPhysics(),
              (std::vector<std::string>{"a:update", "d:update", "f:update", "g:update", "c:late",
                                        "d:late", "f:late", "a:update", "d:update", "f:update",
                                        "g:update", "c:late", "d:late", "f:late"}));
    // These are the third and fourth frames, ending at 0.05 s and 0.067 s, which take the steps
    // due at 0.04 s and 0.06 s.
    EXPECT_EQ(std::count(events.begin(), events.end(), "f:physics"), 2);
}

// The draw hook is no part of the frame: only a drawing subsystem's
// PrepareDraw runs it, on started behaviours.
TEST_F(LifecycleTest, PrepareDrawRunsOnlyWhenAPictureIsPrepared) {
    world.CreateObject("Figure").AddComponent<DrawOnly>();
    world.PrepareDraw();
    EXPECT_TRUE(events.empty()) << "not started yet";
    // The first frame starts the behaviour, and even a started one gets no draw hook from
    // stepping.
    host.StepFrames(2);
    EXPECT_EQ(std::count(events.begin(), events.end(), "draw:prepare"), 0);
    world.PrepareDraw();
    EXPECT_EQ(events.back(), "draw:prepare");
}

}  // namespace
}  // namespace engine
