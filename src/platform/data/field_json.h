#pragma once
// FieldJson: converts values described by a FieldType to and from JSON. The
// scene loader and the JSON record serialiser share it, so a field kind reads
// the same way everywhere. Internal to platform/data (it exposes nlohmann).
//
// Reading throws FieldJsonError, whose `path` names the field inside the
// value ("links[1].weight") and whose message says what was expected.
// References are not resolved here: a ReferenceSink receives each path and
// the address to fill, so the caller decides when and against what tree.

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/fields.h"

namespace engine {

using Json = nlohmann::ordered_json;

class FieldJsonError : public std::runtime_error {
public:
    FieldJsonError(std::string path, const std::string& message)
        : std::runtime_error(message), path(std::move(path)) {}
    // Field path inside the value read, e.g. "links[1].weight"; grows as the
    // error unwinds through records and lists.
    std::string path;
};

class ReferenceSink {
public:
    virtual ~ReferenceSink() = default;
    // A reference value: `path` is the text written (never empty), `value`
    // the address to fill later, `fieldPath` the field inside the current
    // component ("links[1].target") for messages.
    virtual void Reference(const FieldType& type, void* value, const std::string& path,
                           const std::string& fieldPath) = 0;
};

enum class UnknownMembers { Reject, Ignore };

struct FieldReadOptions {
    UnknownMembers unknown = UnknownMembers::Reject;
    ReferenceSink* references = nullptr;  // null: references are left as they are
};

// Reads `json` into the value at `value` of kind `type`.
void ReadFieldValue(const FieldType& type, void* value, const Json& json,
                    const FieldReadOptions& options);
// Reads the members of `object` into the fields of `owner`.
void ReadFields(const FieldList& list, void* owner, const Json& object,
                const FieldReadOptions& options);

// Reads one member `key` of a field list's JSON object into `owner`: an
// unknown key throws (its path is the key) and lists the known fields.
void ReadNamedField(const FieldList& list, void* owner, const std::string& key, const Json& value,
                    const FieldReadOptions& options);

// References are written as "/" + the object's path, or null.
Json WriteFieldValue(const FieldType& type, const void* value);
Json WriteFields(const FieldList& list, const void* owner);

// "a string", "a number"...: names the kind of a JSON value for messages.
std::string JsonKindName(const Json& json);

}  // namespace engine
