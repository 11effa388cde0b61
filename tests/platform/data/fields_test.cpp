/*
 * Checks the field descriptions that types build in DeclareFields and that FieldsOf returns as a
 * FieldList. Three component types, each derived from the one before, declare fields of many
 * kinds; the tests look these up by name, write through the untyped address a description gives,
 * and read the real members back. The clone test then checks that declared pointers are redirected
 * inside a copied tree.
 */
#include "platform/core/fields.h"

#include <gtest/gtest.h>

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"

namespace engine {
namespace {

// A base that declares its fields against its own builder type.
struct Shape : ComponentOf<Shape> {
    static constexpr std::string_view kTypeName = "Shape";
    bool solid = true;
    static void DeclareFields(Fields<Shape>& f) { f.Field("solid", &Shape::solid); }
};

// A base that declares its fields as a template over the builder.
struct Tinted : ComponentOf<Tinted, Shape> {
    static constexpr std::string_view kTypeName = "Tinted";
    Color tint{1, 0, 0};
    template <class Self>
    static void DeclareFields(Fields<Self>& f) {
        // Base fields are declared first, which puts "solid" ahead of "tint" in the list. When
        // Wiring calls this, Self is Wiring, so a Fields<Wiring> must be accepted where Shape asks
        // for a Fields<Shape>.
        Shape::DeclareFields(f);
        f.Field("tint", &Tinted::tint);
    }
};

// A plain record rather than a component, so the clone test can check a pointer held inside a
// vector of records.
struct Link {
    int weight = 0;
    SceneObject* target = nullptr;
    static void DeclareFields(Fields<Link>& f) {
        f.Field("weight", &Link::weight).Field("target", &Link::target);
    }
};

enum class Gate { Open, Closed };

struct Wiring : ComponentOf<Wiring, Tinted> {
    static constexpr std::string_view kTypeName = "Wiring";
    Gate gate = Gate::Open;
    std::vector<Gate> history;
    Shape* shape = nullptr;
    Tinted* tinted = nullptr;
    Transform* anchor = nullptr;
    std::vector<Link> links;
    std::array<SceneObject*, 2> ends{};
    static void DeclareFields(Fields<Wiring>& f) {
        // Brings in the fields of Tinted and, through it, those of Shape. Leaving it out would
        // drop "solid" and "tint" from the list.
        Tinted::DeclareFields(f);
        f.Enum("gate", &Wiring::gate, {{"Open", Gate::Open}, {"Closed", Gate::Closed}})
            .Enum("history", &Wiring::history, {{"Open", Gate::Open}, {"Closed", Gate::Closed}})
            .Field("shape", &Wiring::shape)
            .Field("tinted", &Wiring::tinted)
            .Field("anchor", &Wiring::anchor)
            .Field("links", &Wiring::links)
            .Field("ends", &Wiring::ends);
    }
};

TEST(Fields, ListKeepsDeclaredOrderThroughBothBaseStyles) {
    std::vector<std::string> names;
    for (const FieldInfo& f : FieldsOf<Wiring>().fields()) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"solid", "tint", "gate", "history", "shape",
                                               "tinted", "anchor", "links", "ends"}));
    EXPECT_EQ(FieldsOf<Wiring>().typeName(), "Wiring");
}

// "solid" and "tint" belong to bases, yet their addresses are worked out from a pointer to the
// whole Wiring. The address is untyped, so each cast must name the member's exact type.
TEST(Fields, AddressesReachTheMembersOfTheDerivedObject) {
    Wiring w;
    const FieldList& list = FieldsOf<Wiring>();
    *static_cast<bool*>(list.Find("solid")->Address(&w)) = false;
    *static_cast<Color*>(list.Find("tint")->Address(&w)) = Color(0, 0, 1);
    const FieldType& gate = *list.Find("gate")->type;
    // Here 1 is both the position of "Closed" in the declared entries and the value of
    // Gate::Closed.
    gate.enumSet(list.Find("gate")->Address(&w), 1);
    EXPECT_FALSE(w.solid);
    EXPECT_EQ(w.tint, Color(0, 0, 1));
    EXPECT_EQ(w.gate, Gate::Closed);
    ASSERT_EQ(gate.enumEntries.size(), 2u);
    EXPECT_EQ(gate.enumEntries[1].name, "Closed");
    EXPECT_EQ(list.Find("history")->type->element->enumEntries.size(), 2u);
}

TEST(Fields, KindsAndShapesAreDescribed) {
    const FieldList& list = FieldsOf<Wiring>();
    EXPECT_EQ(list.Find("shape")->type->kind, FieldKind::ComponentRef);
    EXPECT_EQ(list.Find("shape")->type->referencedType, "Shape");
    // A Transform pointer is described as an object reference, whereas a pointer to a component
    // type carries that component's type name.
    EXPECT_EQ(list.Find("anchor")->type->kind, FieldKind::ObjectRef);
    EXPECT_EQ(list.Find("links")->type->element->kind, FieldKind::Record);
    EXPECT_EQ(list.Find("ends")->type->kind, FieldKind::Array);
    EXPECT_EQ(list.Find("ends")->type->arrayCount, 2u);
    EXPECT_EQ(list.Find("missing"), nullptr);
}

// A Shape is not a Tinted, so componentSet returns false and leaves the pointer null; with a real
// Tinted it returns true and stores it.
TEST(Fields, ComponentReferenceRefusesAnotherType) {
    Wiring w;
    Shape plain;
    const FieldInfo& tinted = *FieldsOf<Wiring>().Find("tinted");
    EXPECT_FALSE(tinted.type->componentSet(tinted.Address(&w), &plain));
    EXPECT_EQ(w.tinted, nullptr);
    Tinted t;
    EXPECT_TRUE(tinted.type->componentSet(tinted.Address(&w), &t));
    EXPECT_EQ(w.tinted, &t);
}

TEST(Fields, CloneRemapsEveryDeclaredReferenceIntoTheCopy) {
    SceneObject root("Root");
    auto child = std::make_unique<SceneObject>("Child");
    // Taken before the move below. Only ownership passes to root, the object stays where it is, so
    // the reference remains valid.
    SceneObject& c = *child;
    Tinted& tinted = c.AddComponent<Tinted>();
    root.AddChild(std::move(child));
    SceneObject outside("Outside");
    Wiring& w = root.AddComponent<Wiring>();
    w.shape = &tinted;
    w.tinted = &tinted;
    w.anchor = &c.transform();
    // The first target lies inside the tree and the second outside it, so one vector covers both
    // outcomes of the remapping.
    w.links = {{1, &c}, {2, &outside}};
    w.ends = {&root, &c};

    auto copy = root.CloneTree();
    SceneObject& cc = copy->child(0);
    auto* w2 = copy->GetComponent<Wiring>();
    ASSERT_NE(w2, nullptr);
    // The member is a Shape pointer while its target is a Tinted, so the remapping has to work
    // through a base pointer as well.
    EXPECT_EQ(w2->shape, cc.GetComponent<Tinted>());
    EXPECT_EQ(w2->tinted, cc.GetComponent<Tinted>());
    EXPECT_EQ(w2->anchor, &cc.transform());
    EXPECT_EQ(w2->links[0].target, &cc);
    EXPECT_EQ(w2->links[1].target, &outside);  // outside the cloned tree: kept
    EXPECT_EQ(w2->ends[0], copy.get());
    EXPECT_EQ(w2->ends[1], &cc);
    EXPECT_EQ(w.links[0].target, &c);  // the original is untouched
}

struct Twice {
    int a = 0;
    static void DeclareFields(Fields<Twice>& f) { f.Field("a", &Twice::a).Field("a", &Twice::a); }
};

TEST(Fields, DuplicateFieldNameIsRefused) {
    // The list is built by hand, not through FieldsOf, so that the second "a" throws inside the
    // call under EXPECT_THROW.
    FieldList list("Twice");
    Fields<Twice> f(list);
    EXPECT_THROW(Twice::DeclareFields(f), std::logic_error);
}

}  // namespace
}  // namespace engine
