#include "platform/data/data_asset.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/data/field_json.h"

namespace engine {
namespace {

std::atomic<bool> gQuitting{false};
std::mutex gRootMutex;
std::string gRoot;  // empty: not set by the app

}  // namespace

bool DataAssetBase::quitting() {
    return gQuitting.load();
}
void DataAssetBase::SetQuitting(bool q) {
    gQuitting.store(q);
}

std::string DataAssetBase::assetRoot() {
    std::lock_guard<std::mutex> lock(gRootMutex);
    if (!gRoot.empty()) return gRoot;
    const char* env = std::getenv("AIRPORT_ASSETS");
    return env && *env ? env : "assets";
}

void DataAssetBase::SetAssetRoot(std::string root) {
    std::lock_guard<std::mutex> lock(gRootMutex);
    gRoot = std::move(root);
}

void DataAssetBase::WarnQuitting(std::string_view typeName) {
    LogWarning("[DataAsset<" + std::string(typeName) +
               ">] Instance is not returned because the application is quitting.");
}

bool DataAssetBase::LoadInto(std::string_view assetName, const FieldList& fields, void* record) {
    const std::string path = assetRoot() + "/" + std::string(assetName) + ".json";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogWarning("data asset '" + path + "' not found: " + fields.typeName() +
                   " uses its defaults (create the file or point AIRPORT_ASSETS at the assets)");
        return true;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    Json json;
    try {
        json = Json::parse(ss.str());
    } catch (const Json::exception& e) {
        LogError("data asset '" + path + "' is malformed JSON (" + e.what() +
                 "): " + fields.typeName() + " uses its defaults until the syntax is fixed");
        return false;
    }
    if (json.is_object()) {
        std::string unknown;
        for (auto& [key, v] : json.items())
            if (!fields.Find(key)) unknown += (unknown.empty() ? "\"" : ", \"") + key + "\"";
        if (!unknown.empty())
            LogWarning("data asset '" + path + "' has members " + fields.typeName() +
                       " does not declare, ignored: " + unknown);
    }
    try {
        ReadFields(fields, record, json, {UnknownMembers::Ignore, nullptr});
    } catch (const FieldJsonError& e) {
        LogError("data asset '" + path + "', field '" + e.path + "': " + e.what() + ": " +
                 fields.typeName() + " uses its defaults until the value is fixed");
        return false;
    }
    return true;
}

}  // namespace engine
