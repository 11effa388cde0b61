/*
 * Describes fields at run time and walks the references they hold. A FieldList keeps a class's
 * fields under unique names, and each field points to a FieldType whose accessors work on untyped
 * addresses. The walk starts from a list and its owner's address, goes down through lists, arrays
 * and records, hands each non-null reference to the visitor and stores back what the visitor
 * leaves there. The descriptors for scalars and object references are built on first use and then
 * shared.
 */
#include "platform/core/fields.h"

#include <stdexcept>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace engine {

std::string_view FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool:
            return "a boolean";
        case FieldKind::Int:
            return "an integer";
        case FieldKind::Float:
        case FieldKind::Double:
            return "a number";
        case FieldKind::String:
            return "a string";
        case FieldKind::Enum:
            return "an enum name";
        case FieldKind::Vec2:
            return "a list of 2 numbers";
        case FieldKind::Vec3:
            return "a list of 3 numbers";
        case FieldKind::Vec4:
            return "a list of 4 numbers";
        case FieldKind::Quat:
            return "Euler degrees [x,y,z] or {\"x\",\"y\",\"z\",\"w\"}";
        case FieldKind::Color:
            return "[r,g,b], [r,g,b,a] or \"#RRGGBB\"/\"#RRGGBBAA\"";
        case FieldKind::List:
            return "a list";
        case FieldKind::Array:
            return "a list of fixed length";
        case FieldKind::Record:
            return "an object of fields";
        case FieldKind::ObjectRef:
            return "an object path or null";
        case FieldKind::ComponentRef:
            return "a component path or null";
    }
    return "a value";
}

// The result points into this list, so it must not outlive it.
const FieldInfo* FieldList::Find(std::string_view name) const {
    for (const FieldInfo& f : fields_)
        if (f.name == name) return &f;
    return nullptr;
}

void FieldList::Add(FieldInfo field) {
    // Checked before the push, so a throw leaves the list as it was.
    if (Find(field.name))
        throw std::logic_error(typeName_ + " declares the field '" + field.name +
                               "' twice: rename one of them in its DeclareFields");
    fields_.push_back(std::move(field));
}

namespace fields_detail {

std::shared_ptr<const FieldType> ScalarType(FieldKind kind) {
    static const auto table = [] {
        std::array<std::shared_ptr<const FieldType>, 11> t;
        // names[i] labels the kind whose value is i, so this order must match the first 11
        // FieldKind values; reordering the enum alone would mislabel types.
        const char* names[] = {"bool", "int",  "float", "double", "std::string", "enum",
                               "Vec2", "Vec3", "Vec4",  "Quat",   "Color"};
        for (size_t i = 0; i < t.size(); ++i) {
            auto f = std::make_shared<FieldType>();
            f->kind = static_cast<FieldKind>(i);
            f->typeName = names[i];
            t[i] = f;
        }
        return t;
    }();
    // at() throws std::out_of_range for kinds beyond the table, such as lists and references,
    // which need accessors that a plain scalar entry lacks.
    return table.at(static_cast<size_t>(kind));
}

std::shared_ptr<const FieldType> SceneObjectRefType() {
    static const auto t = [] {
        auto r = std::make_shared<FieldType>();
        r->kind = FieldKind::ObjectRef;
        r->typeName = "SceneObject*";
        // v is the address of the pointer field, not of the object, hence the extra level of
        // indirection.
        r->objectGet = [](const void* v) { return *static_cast<SceneObject* const*>(v); };
        r->objectSet = [](void* v, SceneObject* o) { *static_cast<SceneObject**>(v) = o; };
        return std::shared_ptr<const FieldType>(r);
    }();
    return t;
}

std::shared_ptr<const FieldType> TransformRefType() {
    static const auto t = [] {
        auto r = std::make_shared<FieldType>();
        // A Transform field is presented as a reference to its object, so a visitor treats it like
        // an object field; objectSet then stores the new object's own transform.
        r->kind = FieldKind::ObjectRef;
        r->typeName = "Transform*";
        r->objectGet = [](const void* v) -> SceneObject* {
            Transform* t = *static_cast<Transform* const*>(v);
            return t ? &t->object() : nullptr;
        };
        r->objectSet = [](void* v, SceneObject* o) {
            *static_cast<Transform**>(v) = o ? &o->transform() : nullptr;
        };
        return std::shared_ptr<const FieldType>(r);
    }();
    return t;
}

}  // namespace fields_detail

namespace {

void VisitValue(const FieldType& type, void* value, ReferenceVisitor& visitor) {
    switch (type.kind) {
        case FieldKind::ObjectRef: {
            SceneObject* o = type.objectGet(value);
            // Null references are skipped, so a visitor is handed only ones that are set.
            if (!o) return;
            visitor.Visit(o);
            // The visitor changed the local copy, so the field itself must be written here.
            type.objectSet(value, o);
            return;
        }
        case FieldKind::ComponentRef: {
            Component* c = type.componentGet(value);
            if (!c) return;
            visitor.Visit(c);
            // A visitor that maps to a component of another type leaves the
            // reference as it was rather than pointing it at the wrong type.
            type.componentSet(value, c);
            return;
        }
        case FieldKind::List:
        case FieldKind::Array: {
            // Elements that cannot hold a reference are skipped as a group: a list of 1000 floats
            // costs this one check.
            const FieldKind ek = type.element->kind;
            if (ek != FieldKind::ObjectRef && ek != FieldKind::ComponentRef &&
                ek != FieldKind::Record && ek != FieldKind::List && ek != FieldKind::Array)
                return;
            // Counted once before the loop, so a visitor must not resize the list during the walk.
            const size_t n = type.count(value);
            for (size_t i = 0; i < n; ++i)
                VisitValue(*type.element, type.elementAt(value, i), visitor);
            return;
        }
        case FieldKind::Record:
            // The record's own address becomes the owner for its inner fields, and nesting of any
            // depth is handled by this recursion.
            VisitFieldReferences(type.recordFields(), value, visitor);
            return;
        default:
            return;
    }
}

}  // namespace

// owner is untyped, so it must point to exactly the class the list describes. ComponentOf casts to
// Derived first, because a base pointer may hold a different address.
void VisitFieldReferences(const FieldList& list, void* owner, ReferenceVisitor& visitor) {
    for (const FieldInfo& f : list.fields()) VisitValue(*f.type, f.Address(owner), visitor);
}

}  // namespace engine
