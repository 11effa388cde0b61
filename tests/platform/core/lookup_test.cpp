// Lookups by type: GetComponent through each ComponentOf layer (and abstract
// bases), and the world's per-type lists, which must track every way a
// behaviour comes and goes without walking the world again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/headless_host.h"
#include "platform/core/scene_object.h"

namespace engine {
namespace {

// An abstract base without a ComponentOf layer, a concrete class, a concrete
// class derived from it with a layer of its own, and one without.
struct Station : Behaviour {
    virtual int Kind() const = 0;
};
struct Desk : ComponentOf<Desk, Station> {
    static constexpr std::string_view kTypeName = "Desk";
    int Kind() const override { return 1; }
};
struct StaffedDesk : ComponentOf<StaffedDesk, Desk> {
    static constexpr std::string_view kTypeName = "StaffedDesk";
    int Kind() const override { return 2; }
};
struct PlainDesk : Desk {};
struct Tag : ComponentOf<Tag> {
    static constexpr std::string_view kTypeName = "Tag";
};
// An abstract base that answers casts to itself, and a class under it.
struct Volume : ComponentBaseOf<Volume, Behaviour> {
    virtual float Size() const = 0;
};
struct Ball : ComponentOf<Ball, Volume> {
    static constexpr std::string_view kTypeName = "Ball";
    float Size() const override { return 1; }
};

template <class T>
std::vector<std::string> Names(const World& w) {
    std::vector<std::string> out;
    for (T* t : w.FindBehaviours<T>()) out.push_back(t->object().name());
    return out;
}

TEST(ComponentCast, FindsEveryLayerAndBaseAndNothingElse) {
    SceneObject o("Desk");
    auto& staffed = o.AddComponent<StaffedDesk>();
    Component* c = &staffed;
    EXPECT_EQ(ComponentCast<StaffedDesk>(c), &staffed);
    EXPECT_EQ(ComponentCast<Desk>(c), &staffed) << "a base layer";
    EXPECT_EQ(ComponentCast<Station>(c), &staffed) << "an abstract base, by dynamic_cast";
    EXPECT_EQ(ComponentCast<Tag>(c), nullptr);
    EXPECT_EQ(ComponentCast<Desk>(static_cast<Component*>(nullptr)), nullptr);

    SceneObject p("Plain");
    auto& plain = p.AddComponent<PlainDesk>();
    EXPECT_EQ(p.GetComponent<PlainDesk>(), &plain) << "no layer of its own still casts";
    EXPECT_EQ(p.GetComponent<Desk>(), &plain);
    EXPECT_EQ(o.GetComponent<PlainDesk>(), nullptr) << "a StaffedDesk is no PlainDesk";

    o.AddComponent<Tag>();
    EXPECT_EQ(o.GetComponents<Desk>().size(), 1u);
    EXPECT_NE(o.GetComponent<Tag>(), nullptr);

    auto& ball = p.AddComponent<Ball>();
    EXPECT_EQ(p.GetComponent<Volume>(), &ball) << "an abstract base of its own layer";
    EXPECT_EQ(ComponentCast<Behaviour>(static_cast<Component*>(&ball)), &ball);
    EXPECT_EQ(o.GetComponent<Volume>(), nullptr);
    EXPECT_EQ(ComponentCast<Volume>(c), nullptr) << "a desk is no volume";
}

class TypeListTest : public ::testing::Test {
protected:
    HeadlessHost host;
    World& w = host.world();
    template <class T>
    T& Make(const std::string& name, SceneObject* parent = nullptr) {
        return w.CreateObject(name, parent).AddComponent<T>();
    }
};

TEST_F(TypeListTest, FollowsAddHideDisableAndDestroyInCreationOrder) {
    Make<Desk>("A");
    // The first ask fills the list from what exists.
    EXPECT_EQ(Names<Desk>(w), std::vector<std::string>{"A"});
    StaffedDesk& b = Make<StaffedDesk>("B");
    Make<Tag>("NoBehaviour");
    Desk& c = Make<Desk>("C");
    EXPECT_EQ(Names<Desk>(w), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(Names<StaffedDesk>(w), std::vector<std::string>{"B"});
    EXPECT_EQ(Names<Station>(w), (std::vector<std::string>{"A", "B", "C"}));

    b.object().SetActive(false);
    c.SetEnabled(false);
    EXPECT_EQ(Names<Desk>(w), std::vector<std::string>{"A"}) << "hidden and disabled are not live";
    EXPECT_EQ(w.FindBehaviour<StaffedDesk>(), nullptr);
    b.object().SetActive(true);
    c.SetEnabled(true);
    EXPECT_EQ(Names<Desk>(w), (std::vector<std::string>{"A", "B", "C"}));

    w.Destroy(b.object());
    EXPECT_EQ(Names<Desk>(w), (std::vector<std::string>{"A", "B", "C"})) << "until the frame ends";
    host.StepFrame();
    EXPECT_EQ(Names<Desk>(w), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(w.FindBehaviour<StaffedDesk>(), nullptr);

    // A clone joins at the end; a scene reset empties the lists.
    w.Instantiate(c.object());
    EXPECT_EQ(Names<Desk>(w), (std::vector<std::string>{"A", "C", "C"}));
    w.ResetActiveScene("Next", 1);
    EXPECT_TRUE(Names<Desk>(w).empty());
    Make<Desk>("D");
    EXPECT_EQ(Names<Desk>(w), std::vector<std::string>{"D"});
}

// Lists are walked while hooks make and destroy behaviours.
struct Spawner : ComponentOf<Spawner, Station> {
    static constexpr std::string_view kTypeName = "Spawner";
    int Kind() const override { return 3; }
};

TEST_F(TypeListTest, AWalkMissesWhatIsMadeDuringItAndDestructionWaitsForTheFrameEnd) {
    Make<Spawner>("S1");
    Spawner& s2 = Make<Spawner>("S2");
    Make<Spawner>("S3");
    std::vector<std::string> seen;
    w.ForEachBehaviour<Spawner>([&](Spawner& s) {
        seen.push_back(s.object().name());
        if (s.object().name() == "S1") {
            Make<Spawner>("New");
            w.Destroy(s2);
        }
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"S1", "S2", "S3"}));
    host.StepFrame();
    EXPECT_EQ(Names<Spawner>(w), (std::vector<std::string>{"S1", "S3", "New"}));
}

}  // namespace
}  // namespace engine
