/*
 * Builds small figures from named parts, sets animator parameters, steps the host and checks the
 * smoothed inputs and the part transforms that follow from them. Stepping moves the inputs on,
 * while the parts are posed only when the world prepares a picture. The fixture therefore adds a
 * subsystem that does so on each draw, and the last test compares a drawn world with one that is
 * not. The pose is also tested alone, as a plain function of its inputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/animation/animation_components.h"
#include "platform/animation/animator.h"
#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"
#include "platform/core/subsystem.h"
#include "platform/core/world.h"
#include "platform/data/component_registry.h"

namespace engine {
namespace {

// A figure with the conventional part names; the legs and arms hang from
// their joints. `skip` leaves one part out.
SceneObject& BuildCharacter(World& world, std::string_view skip = {}) {
    // Head and arms are children of Body and move with it, while the legs hang from the root and
    // stay in place when the body sinks. An empty skip matches no name, so the figure is complete.
    // The Animator goes on last, once the parts are there.
    auto& root = world.CreateObject("Traveller");
    auto& body = world.CreateObject("Body", &root);
    body.transform().SetLocalPosition({0, 1, 0});
    for (auto [name, pos] : {std::pair{"Head", Vec3(0, 0.6f, 0)},
                             {"LeftArm", Vec3(-0.3f, 0.4f, 0)},
                             {"RightArm", Vec3(0.3f, 0.4f, 0)}}) {
        if (name == skip) continue;
        world.CreateObject(name, &body).transform().SetLocalPosition(pos);
    }
    for (auto [name, x] : {std::pair{"LeftLeg", -0.15f}, {"RightLeg", 0.15f}}) {
        if (name == skip) continue;
        world.CreateObject(name, &root).transform().SetLocalPosition({x, 0.8f, 0});
    }
    root.AddComponent<Animator>();
    return root;
}

// Turns the straight-down direction by the part's world rotation. A limb at rest gives a z of 0
// and one stretched forward gives a z near 1, so tests can compare z instead of angles.
Vec3 HangingDirection(SceneObject& root, std::string_view part) {
    return root.FindChild(part)->transform().rotation() * Vec3(0, -1, 0);
}

// Takes a path from the root, so arms and head need the Body/ prefix and legs do not.
SceneObject* Part(SceneObject& root, std::string_view path) {
    return root.FindChild(path);
}

// Stands in for a drawing subsystem: before each picture it prepares what
// the picture shows, as the renderer does.
class Drawing : public Subsystem {
public:
    void OnDraw(World& world) override { world.PrepareDraw(); }
};

// The figures are drawn every frame, as in a window.
class AnimatorTest : public ::testing::Test {
protected:
    // Without this subsystem the parts would keep their rest pose, and the tests that read
    // transforms would have nothing to see.
    AnimatorTest() { world.AddSubsystem(std::make_unique<Drawing>()); }
    // Declared before world, which is a reference into it: members are initialised in this order.
    HeadlessHost host;
    World& world = host.world();
};

TEST_F(AnimatorTest, ATriggerIsConsumedOnceByThePose) {
    auto& a = *BuildCharacter(world).GetComponent<Animator>();
    a.SetTrigger("TakeItem");
    // Still set, because no frame has run yet. The next one consumes it and starts the movement.
    EXPECT_TRUE(a.GetTrigger("TakeItem"));
    host.StepFrame();
    EXPECT_FALSE(a.GetTrigger("TakeItem"));
    // A progress of zero or more means the movement is running, and a negative one means that it
    // is not.
    EXPECT_GE(a.inputs().takeItemProgress, 0.f);
    // Runs a tenth of a second past the full length, so the end is certain. The further second
    // then shows that it does not start again.
    host.StepSeconds(a.takeItemSeconds + 0.1f);
    EXPECT_LT(a.inputs().takeItemProgress, 0.f) << "a one-shot ends";
    host.StepSeconds(1.f);
    EXPECT_LT(a.inputs().takeItemProgress, 0.f) << "a consumed trigger does not fire again";

    a.SetTrigger("Cheer");  // means nothing to this animator: stays set
    host.StepFrames(3);
    EXPECT_TRUE(a.GetTrigger("Cheer"));
    a.ResetTrigger("Cheer");
    EXPECT_FALSE(a.GetTrigger("Cheer"));
}

TEST_F(AnimatorTest, ParametersKeepTheirKindsAndIdsMatchNames) {
    auto& a = *BuildCharacter(world).GetComponent<Animator>();
    // The id comes from the name alone, without an animator, so one static id serves for all of
    // them. Setting by id and reading by name must reach the same parameter.
    static const int kSit = Animator::ParameterId("Sit");
    a.SetBool(kSit, true);
    EXPECT_TRUE(a.GetBool("Sit"));
    a.SetFloat("Locomotion", 0.75f);
    EXPECT_FLOAT_EQ(a.GetFloat(Animator::ParameterId("Locomotion")), 0.75f);
    a.SetInteger("Lane", 3);
    EXPECT_EQ(a.GetInteger("Lane"), 3);
    // Reading a bool that was never set gives false.
    EXPECT_FALSE(a.GetBool("Unset"));
    a.SetTrigger("Dance");
    EXPECT_FALSE(a.GetBool("Dance")) << "a trigger is not a bool";
    // Weights are clamped, so 1.5 is stored as 1.
    a.SetLayerWeight(1, 1.5f);
    EXPECT_EQ(a.GetLayerWeight(1), 1.f);
    a.SetLayerWeight(9, 1.f);  // refused with a message
    EXPECT_EQ(a.GetLayerWeight(9), 0.f);
    // Layer 0 has full weight without being set.
    EXPECT_EQ(a.GetLayerWeight(0), 1.f);
}

TEST(CharacterPoseTest, StrideGrowsWithWalkAmountAndTheSameInputsGiveTheSamePose) {
    PoseInputs in;
    in.time = 1.3f;
    in.walkPhase = 0.25f;  // legs at full swing
    // Only the walk amount changes between calls. The phase stays at a quarter cycle, where the
    // swing is widest, so the angles can be compared directly.
    auto legAt = [&](float amount) {
        in.walkAmount = amount;
        return CharacterPose::Evaluate(in)[PosePart::LeftLeg].x;
    };
    EXPECT_FLOAT_EQ(legAt(0), 0.f);
    // The swing grows in proportion: half the amount gives half the angle.
    EXPECT_NEAR(legAt(1), 2 * legAt(0.5f), 1e-4f);
    // A negative x angle is a swing forward, measured in degrees.
    EXPECT_LT(legAt(1), -20.f) << "the left leg swings forward at a quarter cycle";
    in.walkAmount = 0.7f;
    // Two evaluations of unchanged inputs must agree exactly, so the pose may not depend on a
    // hidden state or on earlier calls.
    const CharacterPose first = CharacterPose::Evaluate(in), second = CharacterPose::Evaluate(in);
    EXPECT_EQ(first.euler, second.euler);
    EXPECT_EQ(first.bodyOffset, second.bodyOffset);
    in.walkPhase = 0.5f;
    EXPECT_NE(CharacterPose::Evaluate(in).euler, first.euler);
}

TEST_F(AnimatorTest, WalkPhaseAdvancesWithSpeedWhateverTheFrameSplit) {
    auto& a = *BuildCharacter(world).GetComponent<Animator>();
    // The copy belongs to no object, so the host does not step it and only the calls below move it
    // on.
    Animator b(a);  // a detached copy, advanced by hand
    a.SetFloat("Locomotion", 0.5f);
    b.SetFloat("Locomotion", 0.5f);
    // Ten steps of 0.05 and two of 0.25 both make half a second, so phase and amount have to end
    // up equal.
    for (int i = 0; i < 10; ++i) a.Advance(0.05f);
    b.Advance(0.25f);
    b.Advance(0.25f);
    // One 0.5 is the speed and the other the seconds. The phase is kept as a fraction of a cycle,
    // hence the remainder by 1.
    EXPECT_NEAR(a.inputs().walkPhase, std::fmod(a.strideRate * 0.5f * 0.5f, 1.f), 1e-5f);
    EXPECT_NEAR(a.inputs().walkPhase, b.inputs().walkPhase, 1e-5f);
    EXPECT_FLOAT_EQ(a.inputs().walkAmount, b.inputs().walkAmount);

    const float slowPhase = a.inputs().walkPhase;
    a.SetFloat("Locomotion", 1.f);
    a.Advance(0.1f);
    // A new speed counts only from now on and must not rescale the phase already gained. The plain
    // difference works as long as the phase does not wrap within this tenth of a second.
    EXPECT_NEAR(a.inputs().walkPhase - slowPhase, a.strideRate * 0.1f, 1e-5f);
}

TEST_F(AnimatorTest, TwoCharactersWithTheSameParametersStrikeTheSamePose) {
    SceneObject& one = BuildCharacter(world);
    SceneObject& two = BuildCharacter(world);
    for (SceneObject* c : {&one, &two}) c->GetComponent<Animator>()->SetBool("Walk", true);
    host.StepSeconds(0.7f);
    for (auto name : Animator::kPartNames) {
        SCOPED_TRACE(std::string(name));
        // Legs and Body are found directly below the root, and the other parts below Body.
        SceneObject* p1 = Part(one, name == "LeftLeg" || name == "RightLeg" || name == "Body"
                                        ? name
                                        : "Body/" + std::string(name));
        // Cuts the first root's own path and the slash after it, so the rest, such as Body/Head,
        // can be looked up in the second figure.
        SceneObject* p2 = Part(two, p1->path().substr(one.path().size() + 1));
        EXPECT_EQ(p1->transform().localRotation(), p2->transform().localRotation());
        EXPECT_EQ(p1->transform().localPosition(), p2->transform().localPosition());
    }
    // Two figures that never moved would pass the comparison above as well. A difference of more
    // than one degree between the legs proves that they walk.
    EXPECT_GT(std::abs(EulerFromQuat(Part(one, "LeftLeg")->transform().localRotation()).x -
                       EulerFromQuat(Part(one, "RightLeg")->transform().localRotation()).x),
              1.f)
        << "walking legs are out of step with each other";
}

TEST_F(AnimatorTest, CarryLayerWeightBlendsTheArmsForward) {
    SceneObject& c = BuildCharacter(world);
    auto& a = *c.GetComponent<Animator>();
    host.StepFrame();
    // With the carry layer at its starting weight the arm hangs nearly straight down.
    EXPECT_LT(HangingDirection(c, "Body/RightArm").z, 0.2f);
    a.SetLayerWeight(1, 1);
    host.StepFrame();
    EXPECT_GT(HangingDirection(c, "Body/RightArm").z, 0.9f);
    EXPECT_GT(HangingDirection(c, "Body/LeftArm").z, 0.9f);
    a.SetLayerWeight(1, 0.5f);
    host.StepFrame();
    // Half the weight must give a pose in between and not switch over. An arm at 45 degrees, for
    // example, has a z of about 0.71.
    const float half = HangingDirection(c, "Body/RightArm").z;
    EXPECT_GT(half, 0.4f);
    EXPECT_LT(half, 0.9f);
}

TEST_F(AnimatorTest, SittingLowersTheFigureAndBendsTheLegsForward) {
    SceneObject& c = BuildCharacter(world);
    auto& a = *c.GetComponent<Animator>();
    a.SetBool("Sit", true);
    // Half a second lets the change to sitting finish before the pose is measured.
    host.StepSeconds(0.5f);
    EXPECT_GT(HangingDirection(c, "LeftLeg").z, 0.95f);
    // The body starts at height 1 in BuildCharacter, so sitting should leave it at 1 minus
    // sitDrop.
    EXPECT_NEAR(Part(c, "Body")->transform().localPosition().y, 1.f - a.sitDrop, 0.03f);
    a.SetBool("Sit", false);
    host.StepSeconds(0.5f);
    EXPECT_LT(HangingDirection(c, "LeftLeg").z, 0.1f);
}

TEST_F(AnimatorTest, DanceLastsUntilTheCharacterMoves) {
    auto& a = *BuildCharacter(world).GetComponent<Animator>();
    a.SetTrigger("Dance");
    host.StepSeconds(3.f);
    // Exactly 1 after three seconds: the weight reaches its end value, and the dance does not run
    // out by itself.
    EXPECT_EQ(a.inputs().danceWeight, 1.f);
    a.SetFloat("Locomotion", 1.f);
    host.StepSeconds(0.5f);
    // Moving has to take the weight down to exactly 0, not just close to it.
    EXPECT_EQ(a.inputs().danceWeight, 0.f);
}

// The pose finds its parameters once; one made or renamed later, or a
// figure cloned from one that already walks, must still be read.
TEST_F(AnimatorTest, ThePoseReadsItsParametersWhenEverTheyAreMade) {
    // One way of making or renaming the walk parameter. The two functions run on either side of
    // the first frame, which is when the pose looks its parameters up.
    struct Case {
        const char* what;
        void (*before)(Animator&);  // before the first frame
        void (*after)(Animator&);   // after it
        bool walks;
    };
    const Case cases[] = {
        {"set before the first frame", [](Animator& a) { a.SetBool("Walk", true); },
         [](Animator&) {}, true},
        {"made after the first frame, behind others",
         [](Animator& a) { a.SetFloat("Mood", 1.f); },
         [](Animator& a) {
             // Wave is added first, so Walk does not land in the place where a lookup from the
             // first frame would expect it.
             a.SetBool("Wave", false);
             a.SetBool("Walk", true);
         },
         true},
        {"renamed and read again",
         [](Animator& a) { a.SetBool("Walk", true); },
         [](Animator& a) {
             // Walk is still true, but the pose now reads Moving, which nobody has set, so the
             // figure has to stop.
             a.walkParameter = "Moving";
             a.Rebind();
         },
         false},
        {"renamed, then set under the new name", [](Animator&) {},
         [](Animator& a) {
             a.walkParameter = "Moving";
             a.Rebind();
             a.SetBool("Moving", true);
         },
         true},
        {"turned into a trigger", [](Animator& a) { a.SetBool("Walk", true); },
         [](Animator& a) { a.SetTrigger("Walk"); }, false},
    };
    for (const Case& c : cases) {
        // Each case has its own host, so no figure or parameter carries over. Nothing is drawn
        // here, which is enough because only the inputs are read.
        HeadlessHost run;
        auto& a = *BuildCharacter(run.world()).GetComponent<Animator>();
        c.before(a);
        run.StepFrame();
        c.after(a);
        run.StepSeconds(0.5f);
        // Both limits are checked so that a value in between cannot pass: 0.5 would fail one of
        // the two lines, whichever result is expected.
        EXPECT_EQ(a.inputs().walkAmount > 0.9f, c.walks) << c.what;
        EXPECT_EQ(a.inputs().walkAmount < 0.1f, !c.walks) << c.what;
    }

    SceneObject& original = BuildCharacter(world);
    original.GetComponent<Animator>()->SetBool("Walk", true);
    // The original runs a frame before it is cloned, so it has already looked up its parameters
    // and the copy is made from that state.
    host.StepFrame();
    SceneObject& copy = world.Instantiate(original);
    host.StepSeconds(0.5f);
    EXPECT_GT(copy.GetComponent<Animator>()->inputs().walkAmount, 0.9f)
        << "a clone finds the parameters it was copied with";
}

TEST_F(AnimatorTest, MissingPartsAreSkippedAndParameterNamesComeFromData) {
    // Creates the animator by name and sets its field through the registry, the way data would,
    // instead of naming the member in code.
    ComponentRegistry registry;
    RegisterAnimationComponents(registry);
    auto component = registry.Create("Animator");
    ASSERT_NE(component, nullptr);
    *static_cast<std::string*>(
        registry.Fields("Animator")->Find("walkParameter")->Address(component.get())) = "Moving";
    SceneObject& c = BuildCharacter(world, "RightLeg");
    // BuildCharacter has already added an animator. It is switched off so that only the one from
    // the registry drives the parts.
    c.GetComponent<Animator>()->SetEnabled(false);
    // The object takes over ownership, so the component is used through the returned reference
    // from here on.
    auto& a = static_cast<Animator&>(c.AddComponent(std::move(component)));
    a.SetBool("Moving", true);
    host.StepSeconds(0.3f);
    // Six part names less the missing right leg. The remaining left leg must still be posed.
    EXPECT_EQ(a.boundPartCount(), 5);
    EXPECT_GT(a.inputs().walkAmount, 0.9f);
    EXPECT_NE(Part(c, "LeftLeg")->transform().localRotation(), kIdentityQuat);
}

// A run that draws nothing poses nothing: the parts stay at rest while the
// inputs move on, and the first picture shows exactly the pose a figure
// drawn all along has.
TEST(AnimatorUndrawnTest, PosesOnlyForAPictureAndThenAsIfPosedAllAlong) {
    HeadlessHost drawnHost, undrawnHost;
    // Only the first host gets the drawing subsystem. The figures and their parameters are
    // otherwise the same.
    drawnHost.world().AddSubsystem(std::make_unique<Drawing>());
    SceneObject& drawn = BuildCharacter(drawnHost.world());
    SceneObject& undrawn = BuildCharacter(undrawnHost.world());
    for (SceneObject* c : {&drawn, &undrawn}) {
        auto& a = *c->GetComponent<Animator>();
        a.SetBool("Walk", true);
        a.SetLayerWeight(1, 0.5f);
    }
    drawnHost.StepSeconds(0.9f);
    undrawnHost.StepSeconds(0.9f);
    Animator& a = *undrawn.GetComponent<Animator>();
    // Exact equality: the inputs advance in the same way whether or not a picture is made.
    EXPECT_EQ(a.inputs().walkPhase, drawn.GetComponent<Animator>()->inputs().walkPhase);
    EXPECT_EQ(Part(undrawn, "LeftLeg")->transform().localRotation(), kIdentityQuat)
        << "nothing drew the figure, so nothing posed it";
    EXPECT_EQ(Part(undrawn, "Body")->transform().localPosition(), Vec3(0, 1, 0));

    // A single preparation by hand has to produce the full pose at once, without catching up on
    // the frames that were not drawn.
    undrawnHost.world().PrepareDraw();
    for (auto name :
         {"Body", "Body/Head", "Body/LeftArm", "Body/RightArm", "LeftLeg", "RightLeg"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Part(undrawn, name)->transform().localRotation(),
                  Part(drawn, name)->transform().localRotation());
        EXPECT_EQ(Part(undrawn, name)->transform().localPosition(),
                  Part(drawn, name)->transform().localPosition());
    }
    // Guards against both figures agreeing only because neither was posed.
    EXPECT_NE(Part(undrawn, "LeftLeg")->transform().localRotation(), kIdentityQuat);
    EXPECT_EQ(a.part(PosePart::LeftLeg), Part(undrawn, "LeftLeg"));
}

}  // namespace
}  // namespace engine
