#pragma once
// JSON records: plain structs whose fields are declared once (DeclareFields,
// platform/core/fields.h) written to and read from JSON text.
//
//   ToJson(record, pretty)  members in declared order; pretty uses 4-space
//                           indentation and one member per line.
//   FromJson(text, record)  whitespace and unknown members are ignored; a
//                           malformed text, or a value of the wrong kind,
//                           leaves the record unchanged, logs one error and
//                           returns false. Nothing is thrown into game code.
//
// References inside records are written as "/Root/Child" paths; FromJson
// leaves reference fields as they are (a record has no scene to look in).
// The record types are copied (FromJson reads into a copy first), so they
// must be copyable.

#include <string>
#include <string_view>

#include "platform/core/fields.h"

namespace engine {

namespace json_record_detail {
std::string Write(const FieldList& list, const void* record, bool pretty);
// Reads into `record`; false (with `error` set) on malformed text or wrong kinds.
bool Read(std::string_view text, const FieldList& list, void* record, std::string& error);
void ReportReadError(const std::string& typeName, const std::string& error);
}  // namespace json_record_detail

template <class R>
requires HasDeclaredFields<R> std::string ToJson(const R& record, bool pretty = true) {
    return json_record_detail::Write(FieldsOf<R>(), &record, pretty);
}

template <class R>
requires HasDeclaredFields<R>
bool FromJson(std::string_view text, R& record) {
    R copy = record;
    std::string error;
    if (!json_record_detail::Read(text, FieldsOf<R>(), &copy, error)) {
        json_record_detail::ReportReadError(FieldsOf<R>().typeName(), error);
        return false;
    }
    record = std::move(copy);
    return true;
}

}  // namespace engine
