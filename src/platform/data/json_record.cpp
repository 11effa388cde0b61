/*
 * Connects the ToJson and FromJson templates to the field converter, keeping the JSON library out
 * of the header and turning its exceptions into an error text.
 */
#include "platform/data/json_record.h"

#include "platform/core/log.h"
#include "platform/data/field_json.h"

namespace engine::json_record_detail {

std::string Write(const FieldList& list, const void* record, bool pretty) {
    // An indent of -1 puts everything on one line.
    return WriteFields(list, record).dump(pretty ? 4 : -1);
}

bool Read(std::string_view text, const FieldList& list, void* record, std::string& error) {
    Json json;
    try {
        json = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        error = std::string("malformed JSON: ") + e.what();
        return false;
    }
    try {
        // May stop halfway with some fields written, which is why FromJson passes a copy.
        ReadFields(list, record, json, {UnknownMembers::Ignore, nullptr});
    } catch (const FieldJsonError& e) {
        // The path is empty when the text as a whole is not an object.
        error = (e.path.empty() ? std::string() : "field '" + e.path + "': ") + e.what();
        return false;
    }
    return true;
}

void ReportReadError(const std::string& typeName, const std::string& error) {
    LogError("JSON record " + typeName + " not read, it keeps its values: " + error);
}

}  // namespace engine::json_record_detail
