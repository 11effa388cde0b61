/*
 * Walks a FieldType and a JSON value side by side, converting in either direction. Reading enters
 * through one of three functions that each build a fresh ReadState, then recurses between Read,
 * ReadMember and ReadList; writing recurses between WriteFieldValue and WriteFields. Values are
 * stored as they are met, so a read that throws leaves earlier fields already changed, and callers
 * that need all or nothing must read into a spare object. The field path is kept twice: in
 * ReadState on the way down, for reference sinks, and in the exception on the way up, for error
 * messages.
 */
#include "platform/data/field_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace engine {
namespace {

// The path starts empty because the failing code does not know where it sits; each WithPath it
// unwinds through adds a segment.
[[noreturn]] void Fail(const std::string& message) {
    throw FieldJsonError("", message);
}

[[noreturn]] void Expected(const FieldType& type, const Json& json) {
    Fail("expected " + std::string(FieldKindName(type.kind)) + ", got " + JsonKindName(json));
}

// Accepts integers as well as decimals, so 3 and 3.0 both work for a float field.
float ReadNumber(const FieldType& type, const Json& json) {
    if (!json.is_number()) Expected(type, json);
    return json.get<float>();
}

// Reads [x, y, ...] or {"x":..,"y":..} into `n` floats.
void ReadFloats(const FieldType& type, const Json& json, float* out, int n) {
    // Limits n to 4. The callers pass the address of a first member such as x, so the floats
    // behind it must lie next to each other in this order.
    static const char* const kNames[] = {"x", "y", "z", "w"};
    if (json.is_array()) {
        // The length must match exactly; a short array does not leave the remaining floats at
        // their old values.
        if (static_cast<int>(json.size()) != n)
            Fail("expected " + std::to_string(n) + " numbers, got " + std::to_string(json.size()));
        for (int i = 0; i < n; ++i) {
            if (!json[i].is_number())
                Fail("expected a number at index " + std::to_string(i) + ", got " +
                     JsonKindName(json[i]));
            out[i] = json[i].get<float>();
        }
        return;
    }
    if (json.is_object()) {
        for (int i = 0; i < n; ++i) {
            auto it = json.find(kNames[i]);
            if (it == json.end() || !it->is_number())
                Fail(std::string("expected a number member \"") + kNames[i] + "\"");
            out[i] = it->get<float>();
        }
        // The n wanted names were all found above, so this pass only looks for extras: with n = 2,
        // a "z" member is an error.
        for (auto& [key, v] : json.items()) {
            bool known = false;
            for (int i = 0; i < n; ++i) known = known || key == kNames[i];
            if (!known) Fail("unknown member \"" + key + "\" in " + type.typeName);
        }
        return;
    }
    Expected(type, json);
}

// Returns -1 for a character that is not a hex digit, which the caller tests before combining two
// digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color ReadColor(const FieldType& type, const Json& json) {
    if (json.is_string()) {
        const std::string& s = json.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        // Alpha starts at 1, so the forms without an alpha part come out opaque.
        float ch[4] = {1, 1, 1, 1};
        // Each pass takes two digits after the '#'. Seven characters give i = 0, 1, 2 and stop at
        // 3 * 2 + 1 = 7; nine characters give a fourth pass for alpha. "#FF8000" becomes 1, 128 /
        // 255 (about 0.502) and 0.
        for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) Fail("\"" + s + "\" has a character that is not hexadecimal");
            ch[i] = static_cast<float>(hi * 16 + lo) / 255.f;
        }
        return {ch[0], ch[1], ch[2], ch[3]};
    }
    if (json.is_array() && (json.size() == 3 || json.size() == 4)) {
        float ch[4] = {1, 1, 1, 1};
        // Passing the array's own size means the length check in ReadFloats cannot fail; it still
        // checks that the elements are numbers.
        ReadFloats(type, json, ch, static_cast<int>(json.size()));
        return {ch[0], ch[1], ch[2], ch[3]};
    }
    Expected(type, json);
}

// Float written with the fewest digits that read back as the same float.
Json FloatJson(float f) {
    // JSON has no notation for NaN or infinity, so they are written as null.
    if (!std::isfinite(f)) return nullptr;
    char buf[32];
    // to_chars picks the shortest text but adds no terminator, which strtod needs; the shortest
    // form of a float is far below 32 characters.
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = '\0';
    // Going through text avoids the digits a direct widening would show: 0.1f widened is
    // 0.10000000149..., while "0.1" parsed as a double prints as 0.1.
    return std::strtod(buf, nullptr);
}

std::string ReferencePath(const SceneObject* o) {
    return o ? "/" + o->path() : std::string();
}

// Prefixes a field path while an error unwinds.
template <class Fn>
void WithPath(const std::string& segment, Fn&& fn) {
    // Segments arrive innermost first. For links[1].weight the path grows from "weight" to
    // "[1].weight", then to "links[1].weight"; the test for '[' keeps a dot from landing before an
    // index.
    try {
        fn();
    } catch (FieldJsonError& e) {
        if (e.path.empty() || e.path[0] == '[')
            e.path = segment + e.path;
        else
            e.path = segment + "." + e.path;
        // Rethrows the same exception object, so the longer path is what the next level sees.
        throw;
    }
}

// Reference fields report the field path they sit at; the sink needs it
// without waiting for an error, so it is tracked while reading.
struct ReadState {
    // Only a reference, so a ReadState must not outlive the options passed to the entry function.
    const FieldReadOptions& options;
    std::string fieldPath;
};

// Declared early because records and lists make Read and ReadMember call each other.
void Read(const FieldType& type, void* value, const Json& json, ReadState& st);

void ReadMember(const FieldList& list, void* owner, const std::string& key, const Json& v,
                ReadState& st) {
    const FieldInfo* f = list.Find(key);
    if (!f) {
        if (st.options.unknown == UnknownMembers::Ignore) return;
        std::string known;
        for (const FieldInfo& k : list.fields()) known += (known.empty() ? "" : ", ") + k.name;
        // Thrown outside WithPath with the key already as its path; inside it the key would appear
        // twice.
        throw FieldJsonError(key, list.typeName() + " has no field \"" + key +
                                      "\" (its fields: " + (known.empty() ? "none" : known) + ")");
    }
    // Remembers the length so the segment can be cut off again before the next sibling. A throw
    // skips the cut, which does no harm because the state is dropped with the failed read.
    const size_t mark = st.fieldPath.size();
    st.fieldPath += (mark ? "." : "") + key;
    WithPath(key, [&] { Read(*f->type, f->Address(owner), v, st); });
    st.fieldPath.resize(mark);
}

void ReadList(const FieldList& list, void* owner, const Json& object, ReadState& st) {
    if (!object.is_object())
        Fail("expected an object of fields for " + list.typeName() + ", got " +
             JsonKindName(object));
    // Driven by the JSON, not by the field list: fields the object does not mention keep their
    // current values.
    for (auto& [key, v] : object.items()) ReadMember(list, owner, key, v, st);
}

void Read(const FieldType& type, void* value, const Json& json, ReadState& st) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!json.is_boolean()) Expected(type, json);
            *static_cast<bool*>(value) = json.get<bool>();
            return;
        case FieldKind::Int: {
            if (json.is_number_integer()) {
                const int64_t v = json.get<int64_t>();
                // Compared in 64 bits before narrowing, so 3000000000 is reported and not wrapped
                // to a negative int.
                if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                    Fail(std::to_string(v) + " does not fit an int");
                *static_cast<int*>(value) = static_cast<int>(v);
                return;
            }
            if (json.is_number_unsigned()) Fail(json.dump() + " does not fit an int");
            // Decimals are refused even when they are whole: 2.0 is an error for an int field.
            if (json.is_number_float()) Fail("expected an integer, got " + json.dump());
            Expected(type, json);
        }
        case FieldKind::Float:
            *static_cast<float*>(value) = ReadNumber(type, json);
            return;
        case FieldKind::Double:
            if (!json.is_number()) Expected(type, json);
            *static_cast<double*>(value) = json.get<double>();
            return;
        case FieldKind::String:
            if (!json.is_string()) Expected(type, json);
            *static_cast<std::string*>(value) = json.get<std::string>();
            return;
        case FieldKind::Enum: {
            if (!json.is_string()) Expected(type, json);
            const std::string& name = json.get_ref<const std::string&>();
            // Names must match exactly, including case.
            for (const EnumEntry& e : type.enumEntries)
                if (e.name == name) {
                    type.enumSet(value, e.value);
                    return;
                }
            std::string names;
            for (const EnumEntry& e : type.enumEntries)
                names += (names.empty() ? "\"" : ", \"") + e.name + "\"";
            Fail("\"" + name + "\" is not one of " + names);
        }
        case FieldKind::Vec2:
            ReadFloats(type, json, &static_cast<Vec2*>(value)->x, 2);
            return;
        case FieldKind::Vec3:
            ReadFloats(type, json, &static_cast<Vec3*>(value)->x, 3);
            return;
        case FieldKind::Vec4:
            ReadFloats(type, json, &static_cast<Vec4*>(value)->x, 4);
            return;
        case FieldKind::Quat: {
            auto* q = static_cast<Quat*>(value);
            // The JSON form selects the meaning: a three-number array is Euler angles, an object
            // with x, y, z and w is the quaternion itself.
            if (json.is_array()) {
                Vec3 e;
                ReadFloats(type, json, &e.x, 3);
                *q = QuatFromEuler(e);
            } else if (json.is_object()) {
                // Filled in x, y, z, w order by ReadFloats, whereas the Quat constructor takes w
                // first, hence v[3] leading below.
                float v[4];
                ReadFloats(type, json, v, 4);
                *q = Quat(v[3], v[0], v[1], v[2]);
                // Hand-written values may be off unit length; written ones
                // are kept bit for bit.
                if (std::abs(glm::length(*q) - 1.f) > 1e-5f) *q = glm::normalize(*q);
            } else {
                Expected(type, json);
            }
            return;
        }
        case FieldKind::Color:
            *static_cast<Color*>(value) = ReadColor(type, json);
            return;
        case FieldKind::List:
        case FieldKind::Array: {
            if (!json.is_array()) Expected(type, json);
            // A fixed array cannot change its size, so the count must match; a list takes the size
            // of the JSON.
            if (type.kind == FieldKind::Array && json.size() != type.arrayCount)
                Fail("expected " + std::to_string(type.arrayCount) + " elements, got " +
                     std::to_string(json.size()));
            // The size is settled before elementAt hands out addresses, since resizing could move
            // the elements and a sink may keep those addresses for later.
            if (type.kind == FieldKind::List) type.resize(value, json.size());
            for (size_t i = 0; i < json.size(); ++i) {
                // Starts with '[' so that WithPath joins it to its parent without a dot.
                const std::string seg = "[" + std::to_string(i) + "]";
                const size_t mark = st.fieldPath.size();
                st.fieldPath += seg;
                WithPath(seg, [&] { Read(*type.element, type.elementAt(value, i), json[i], st); });
                st.fieldPath.resize(mark);
            }
            return;
        }
        case FieldKind::Record:
            // Passes the same state on, so paths inside the record continue from this field.
            ReadList(type.recordFields(), value, json, st);
            return;
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
            // Null needs no lookup, so it clears the reference at once, even when there is no
            // sink.
            if (json.is_null()) {
                if (type.kind == FieldKind::ObjectRef)
                    type.objectSet(value, nullptr);
                else
                    type.componentSet(value, nullptr);
                return;
            }
            if (!json.is_string() || json.get_ref<const std::string&>().empty())
                Fail("expected " + std::string(FieldKindName(type.kind)) + ", got " +
                     (json.is_string() ? "an empty string" : JsonKindName(json)));
            // Without a sink the text has still been checked for its kind, but the field keeps its
            // old target.
            if (st.options.references)
                st.options.references->Reference(type, value, json.get<std::string>(),
                                                 st.fieldPath);
            return;
    }
}

}  // namespace

// Signed and unsigned are separate types in the JSON library but the same thing to someone editing
// a file, so they share one name.
std::string JsonKindName(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        default:
            return "a value";
    }
}

// Paths start empty here, so they are relative to this value; a caller that wants the outer field
// named must add it.
void ReadFieldValue(const FieldType& type, void* value, const Json& json,
                    const FieldReadOptions& options) {
    ReadState st{options, {}};
    Read(type, value, json, st);
}

void ReadFields(const FieldList& list, void* owner, const Json& object,
                const FieldReadOptions& options) {
    ReadState st{options, {}};
    ReadList(list, owner, object, st);
}

// Lets a caller walk an object itself and hand over single members; paths then start with the key.
void ReadNamedField(const FieldList& list, void* owner, const std::string& key, const Json& value,
                    const FieldReadOptions& options) {
    ReadState st{options, {}};
    ReadMember(list, owner, key, value, st);
}

// Each kind is written in a form that Read tells apart by JSON type, so changes here need a
// matching change there.
Json WriteFieldValue(const FieldType& type, const void* value) {
    switch (type.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(value);
        case FieldKind::Int:
            return *static_cast<const int*>(value);
        case FieldKind::Float:
            return FloatJson(*static_cast<const float*>(value));
        case FieldKind::Double:
            return *static_cast<const double*>(value);
        case FieldKind::String:
            return *static_cast<const std::string*>(value);
        case FieldKind::Enum: {
            const int64_t v = type.enumGet(value);
            // When two names share a value, the first declared one is written.
            for (const EnumEntry& e : type.enumEntries)
                if (e.value == v) return e.name;
            return v;  // a value with no name: kept as its number so nothing is lost
        }
        case FieldKind::Vec2: {
            auto& v = *static_cast<const Vec2*>(value);
            return Json::array({FloatJson(v.x), FloatJson(v.y)});
        }
        case FieldKind::Vec3: {
            auto& v = *static_cast<const Vec3*>(value);
            return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z)});
        }
        case FieldKind::Vec4: {
            auto& v = *static_cast<const Vec4*>(value);
            return Json::array({FloatJson(v.x), FloatJson(v.y), FloatJson(v.z), FloatJson(v.w)});
        }
        case FieldKind::Quat: {
            auto& q = *static_cast<const Quat*>(value);
            // An object and not an array, because Read takes an array for Euler angles.
            Json j = Json::object();
            j["x"] = FloatJson(q.x);
            j["y"] = FloatJson(q.y);
            j["z"] = FloatJson(q.z);
            j["w"] = FloatJson(q.w);
            return j;
        }
        case FieldKind::Color: {
            auto& c = *static_cast<const Color*>(value);
            // Numbers hold what hex digits cannot: 0.5 would need 127.5 of 255.
            return Json::array({FloatJson(c.r), FloatJson(c.g), FloatJson(c.b), FloatJson(c.a)});
        }
        case FieldKind::List:
        case FieldKind::Array: {
            Json out = Json::array();
            // Asks the type for the count, so lists and fixed arrays share this loop.
            const size_t n = type.count(value);
            for (size_t i = 0; i < n; ++i)
                out.push_back(WriteFieldValue(*type.element, type.ElementAt(value, i)));
            return out;
        }
        case FieldKind::Record:
            return WriteFields(type.recordFields(), value);
        case FieldKind::ObjectRef: {
            const SceneObject* o = type.objectGet(value);
            return o ? Json(ReferencePath(o)) : Json(nullptr);
        }
        case FieldKind::ComponentRef: {
            // Only the owning object's path is written; which component is meant has to come from
            // the field's type when it is read.
            const Component* c = type.componentGet(value);
            return c ? Json(ReferencePath(&c->object())) : Json(nullptr);
        }
    }
    return nullptr;
}

Json WriteFields(const FieldList& list, const void* owner) {
    Json out = Json::object();
    // Every declared field is written, defaults included, and ordered_json keeps them in
    // declaration order.
    for (const FieldInfo& f : list.fields())
        out[f.name] = WriteFieldValue(*f.type, f.Address(owner));
    return out;
}

}  // namespace engine
