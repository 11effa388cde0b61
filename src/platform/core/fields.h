#pragma once
// Fields: the one place where a class declares its serialisable fields.
//
// A component or plain record lists its fields once, by name and member:
//
//     struct BoxCollider : ComponentOf<BoxCollider, Collider> {
//         static constexpr std::string_view kTypeName = "BoxCollider";
//         Vec3 center{0}; Vec3 size{1};
//         static void DeclareFields(engine::Fields<BoxCollider>& f) {
//             Collider::DeclareFields(f);
//             f.Field("center", &BoxCollider::center).Field("size", &BoxCollider::size);
//         }
//     };
//     f.Enum("mode", &T::mode, {{"A", Mode::A}, {"B", Mode::B}});
//
// A base may declare its own fields either as
// `static void DeclareFields(Fields<Collider>&)` or as a template over the
// builder; both work when called from a derived class's declaration.
//
// The declaration is turned into a type-erased FieldList (FieldsOf<T>()),
// built once per type and kept for the life of the process. The scene
// loader, the JSON record serialiser and the clone reference remapping all
// walk that list; none of them needs to know the C++ types. This header
// knows nothing of JSON.
//
// Field kinds: bool, int, float, double, std::string, enums by name,
// Vec2/Vec3/Vec4, Quat, Color, std::vector<T> and std::array<T, N> of any
// kind, nested records (any type with a static DeclareFields), references
// to objects (SceneObject*, Transform*) and to components (T* with T derived
// from Component). References are plain pointers; the field list only reads
// and writes them, it never owns what they point at.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Component;
class SceneObject;
class Transform;
class ReferenceVisitor;
class FieldList;

enum class FieldKind : uint8_t {
    Bool,
    Int,
    Float,
    Double,
    String,
    Enum,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    List,          // std::vector<T>: any length
    Array,         // std::array<T, N>: exactly N elements
    Record,        // a nested plain struct with DeclareFields
    ObjectRef,     // SceneObject* or Transform*
    ComponentRef,  // T*, T derived from Component
};

// Human-readable kind, for messages ("a number", "a list"...).
std::string_view FieldKindName(FieldKind kind);

struct EnumEntry {
    std::string name;
    int64_t value;
};

// How to read and write one kind of value given its address. Instances are
// shared and immutable once built.
struct FieldType {
    FieldKind kind = FieldKind::Bool;
    std::string typeName;  // for messages: "float", "std::vector<Vec3>", "Seat*"...

    // Enum: names in declared order and the integer view of the value.
    std::vector<EnumEntry> enumEntries;
    int64_t (*enumGet)(const void* value) = nullptr;
    void (*enumSet)(void* value, int64_t v) = nullptr;

    // List and Array.
    std::shared_ptr<const FieldType> element;
    size_t arrayCount = 0;  // Array only
    size_t (*count)(const void* value) = nullptr;
    void (*resize)(void* value, size_t n) = nullptr;  // List only
    void* (*elementAt)(void* value, size_t i) = nullptr;
    const void* ElementAt(const void* value, size_t i) const {
        return elementAt(const_cast<void*>(value), i);
    }

    // Record.
    const FieldList& (*recordFields)() = nullptr;

    // ObjectRef.
    SceneObject* (*objectGet)(const void* value) = nullptr;
    void (*objectSet)(void* value, SceneObject* object) = nullptr;

    // ComponentRef: the set refuses (returns false) a component of another type.
    Component* (*componentGet)(const void* value) = nullptr;
    bool (*componentSet)(void* value, Component* component) = nullptr;
    std::string referencedType;  // type name of the referenced component
};

// One declared field: its name, its type and how to reach it from the
// address of the record (or component) that holds it.
struct FieldInfo {
    std::string name;
    std::shared_ptr<const FieldType> type;
    std::function<void*(void* owner)> address;

    void* Address(void* owner) const { return address(owner); }
    const void* Address(const void* owner) const { return address(const_cast<void*>(owner)); }
};

// The fields of one type, in declared order.
class FieldList {
public:
    explicit FieldList(std::string typeName = {}) : typeName_(std::move(typeName)) {}

    const std::string& typeName() const { return typeName_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    // The field called `name`, or null.
    const FieldInfo* Find(std::string_view name) const;
    // Appends a field; a second field of the same name is a programming
    // error and throws std::logic_error naming both.
    void Add(FieldInfo field);

private:
    std::string typeName_;
    std::vector<FieldInfo> fields_;
};

template <class T>
class Fields;

// True for types that declare fields through a static DeclareFields.
template <class T>
concept HasDeclaredFields = requires(Fields<T>& f) {
    T::DeclareFields(f);
};

// The field list of T, built on first use and kept for the process.
template <class T>
const FieldList& FieldsOf();

// Visits every reference field (also inside nested records, lists and
// arrays) of the object at `owner`, so a visitor can remap it.
void VisitFieldReferences(const FieldList& list, void* owner, ReferenceVisitor& visitor);

namespace fields_detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
    using Element = E;
};
template <class T>
struct IsArray : std::false_type {};
template <class E, size_t N>
struct IsArray<std::array<E, N>> : std::true_type {
    using Element = E;
    static constexpr size_t kCount = N;
};

// Whether a value type holds an enum somewhere (then it needs a name table).
template <class V>
constexpr bool ContainsEnum() {
    if constexpr (std::is_enum_v<V>)
        return true;
    else if constexpr (IsVector<V>::value)
        return ContainsEnum<typename IsVector<V>::Element>();
    else if constexpr (IsArray<V>::value)
        return ContainsEnum<typename IsArray<V>::Element>();
    else
        return false;
}

// The enum type inside a value type (the value itself, or its elements).
template <class V>
struct EnumOf {
    using Type = V;
};
template <class E, class A>
struct EnumOf<std::vector<E, A>> : EnumOf<E> {};
template <class E, size_t N>
struct EnumOf<std::array<E, N>> : EnumOf<E> {};

template <class T>
std::string TypeNameOf() {
    if constexpr (requires { T::kTypeName; })
        return std::string(T::kTypeName);
    else
        return typeid(T).name();
}

// Shared descriptors of the non-templated kinds (fields.cpp).
std::shared_ptr<const FieldType> ScalarType(FieldKind kind);
std::shared_ptr<const FieldType> SceneObjectRefType();
std::shared_ptr<const FieldType> TransformRefType();

// Builds the descriptor of a value type. `enums` is the name table used for
// every enum inside V; null when V holds no enum.
template <class V>
std::shared_ptr<const FieldType> MakeType(const std::vector<EnumEntry>* enums) {
    if constexpr (std::is_same_v<V, bool>) {
        return ScalarType(FieldKind::Bool);
    } else if constexpr (std::is_same_v<V, int>) {
        return ScalarType(FieldKind::Int);
    } else if constexpr (std::is_same_v<V, float>) {
        return ScalarType(FieldKind::Float);
    } else if constexpr (std::is_same_v<V, double>) {
        return ScalarType(FieldKind::Double);
    } else if constexpr (std::is_same_v<V, std::string>) {
        return ScalarType(FieldKind::String);
    } else if constexpr (std::is_same_v<V, Vec2>) {
        return ScalarType(FieldKind::Vec2);
    } else if constexpr (std::is_same_v<V, Vec3>) {
        return ScalarType(FieldKind::Vec3);
    } else if constexpr (std::is_same_v<V, Vec4>) {
        return ScalarType(FieldKind::Vec4);
    } else if constexpr (std::is_same_v<V, Quat>) {
        return ScalarType(FieldKind::Quat);
    } else if constexpr (std::is_same_v<V, Color>) {
        return ScalarType(FieldKind::Color);
    } else if constexpr (std::is_enum_v<V>) {
        auto t = std::make_shared<FieldType>();
        t->kind = FieldKind::Enum;
        t->typeName = typeid(V).name();
        if (enums) t->enumEntries = *enums;
        t->enumGet = [](const void* v) { return static_cast<int64_t>(*static_cast<const V*>(v)); };
        t->enumSet = [](void* v, int64_t x) { *static_cast<V*>(v) = static_cast<V>(x); };
        return t;
    } else if constexpr (IsVector<V>::value) {
        using E = typename IsVector<V>::Element;
        static_assert(!std::is_same_v<E, bool>,
                      "std::vector<bool> has no element addresses: use std::vector<int>");
        auto t = std::make_shared<FieldType>();
        t->kind = FieldKind::List;
        t->element = MakeType<E>(enums);
        t->typeName = "std::vector<" + t->element->typeName + ">";
        t->count = [](const void* v) { return static_cast<const V*>(v)->size(); };
        t->resize = [](void* v, size_t n) { static_cast<V*>(v)->resize(n); };
        t->elementAt = [](void* v, size_t i) -> void* { return &(*static_cast<V*>(v))[i]; };
        return t;
    } else if constexpr (IsArray<V>::value) {
        using E = typename IsArray<V>::Element;
        auto t = std::make_shared<FieldType>();
        t->kind = FieldKind::Array;
        t->element = MakeType<E>(enums);
        t->arrayCount = IsArray<V>::kCount;
        t->typeName =
            "std::array<" + t->element->typeName + ", " + std::to_string(IsArray<V>::kCount) + ">";
        t->count = [](const void*) { return IsArray<V>::kCount; };
        t->elementAt = [](void* v, size_t i) -> void* { return &(*static_cast<V*>(v))[i]; };
        return t;
    } else if constexpr (HasDeclaredFields<V>) {
        static const std::shared_ptr<const FieldType> t = [] {
            auto r = std::make_shared<FieldType>();
            r->kind = FieldKind::Record;
            r->typeName = TypeNameOf<V>();
            r->recordFields = &FieldsOf<V>;
            return r;
        }();
        return t;
    } else if constexpr (std::is_same_v<V, SceneObject*>) {
        return SceneObjectRefType();
    } else if constexpr (std::is_same_v<V, Transform*>) {
        return TransformRefType();
    } else if constexpr (std::is_pointer_v<V> &&
                         std::is_base_of_v<Component, std::remove_pointer_t<V>>) {
        using C = std::remove_pointer_t<V>;
        static const std::shared_ptr<const FieldType> t = [] {
            auto r = std::make_shared<FieldType>();
            r->kind = FieldKind::ComponentRef;
            r->referencedType = TypeNameOf<C>();
            r->typeName = r->referencedType + "*";
            r->componentGet = [](const void* v) -> Component* {
                return *static_cast<C* const*>(v);
            };
            r->componentSet = [](void* v, Component* c) {
                if (!c) {
                    *static_cast<C**>(v) = nullptr;
                    return true;
                }
                C* typed = dynamic_cast<C*>(c);
                if (!typed) return false;
                *static_cast<C**>(v) = typed;
                return true;
            };
            return r;
        }();
        return t;
    } else {
        static_assert(sizeof(V) == 0,
                      "unsupported field type: use bool, int, float, double, std::string, an "
                      "enum (through Enum), Vec2/3/4, Quat, Color, std::vector or std::array of "
                      "those, a struct with DeclareFields, SceneObject*, Transform* or a "
                      "component pointer");
        return nullptr;
    }
}

// A view that declares fields of a base class B into the list of a derived
// class: it turns the address of the derived object into B's.
using Adjust = std::function<void*(void*)>;

}  // namespace fields_detail

// The declaration builder passed to T::DeclareFields.
template <class T>
class Fields {
public:
    explicit Fields(FieldList& list) : list_(&list) {}
    Fields(FieldList& list, fields_detail::Adjust toSelf)
        : list_(&list), toSelf_(std::move(toSelf)) {}
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;

    // Declares a field. `member` may belong to T or to a base of T.
    template <class V, class Owner>
    requires std::is_base_of_v<Owner, T> Fields& Field(std::string_view name, V Owner::*member) {
        static_assert(!fields_detail::ContainsEnum<V>(),
                      "enum fields need their names: declare them with Enum(name, member, "
                      "{{\"Name\", Value}, ...})");
        Add(name, fields_detail::MakeType<V>(nullptr), member);
        return *this;
    }

    // Declares an enum field (or a vector/array of enums) read and written
    // by name.
    template <class V, class Owner>
    requires std::is_base_of_v<Owner, T> Fields& Enum(
        std::string_view name, V Owner::*member,
        std::initializer_list<std::pair<std::string_view, typename fields_detail::EnumOf<V>::Type>>
            names) {
        static_assert(fields_detail::ContainsEnum<V>(),
                      "Enum is for enum members: declare other kinds with Field");
        std::vector<EnumEntry> table;
        for (auto& [n, v] : names) table.push_back({std::string(n), static_cast<int64_t>(v)});
        Add(name, fields_detail::MakeType<V>(&table), member);
        return *this;
    }

    // Lets a base declare its fields as `static void DeclareFields(Fields<Base>&)`.
    template <class B>
    requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>) operator Fields<B>&() {
        fields_detail::Adjust self = toSelf_;
        auto view = std::make_unique<Fields<B>>(*list_, [self](void* owner) -> void* {
            T* derived = static_cast<T*>(self ? self(owner) : owner);
            return static_cast<B*>(derived);
        });
        Fields<B>& ref = *view;
        views_.push_back(std::shared_ptr<void>(view.release(),
                                               [](void* p) { delete static_cast<Fields<B>*>(p); }));
        return ref;
    }

private:
    template <class V, class Owner>
    void Add(std::string_view name, std::shared_ptr<const FieldType> type, V Owner::*member) {
        V T::*m = member;
        fields_detail::Adjust self = toSelf_;
        FieldInfo info{std::string(name), std::move(type), nullptr};
        if (self) {
            info.address = [self, m](void* owner) -> void* {
                return &(static_cast<T*>(self(owner))->*m);
            };
        } else {
            info.address = [m](void* owner) -> void* { return &(static_cast<T*>(owner)->*m); };
        }
        list_->Add(std::move(info));
    }

    FieldList* list_;
    fields_detail::Adjust toSelf_;
    std::vector<std::shared_ptr<void>> views_;
};

template <class T>
const FieldList& FieldsOf() {
    static const FieldList list = [] {
        FieldList l(fields_detail::TypeNameOf<T>());
        if constexpr (HasDeclaredFields<T>) {
            Fields<T> f(l);
            T::DeclareFields(f);
        }
        return l;
    }();
    return list;
}

}  // namespace engine
