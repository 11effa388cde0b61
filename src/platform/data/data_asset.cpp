/*
 * Turns an asset name into a JSON file under the asset root and fills a record from it: LoadInto
 * builds the path, LoadFile reads and parses the text, and ReadFields writes the values. Parse and
 * field errors are caught in LoadFile and become a log line plus a bool, so callers handle no
 * exceptions for bad data. The root sits behind a mutex and the quit flag is atomic, because both
 * are shared by the whole process.
 */
#include "platform/data/data_asset.h"

#include <algorithm>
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
    // Read again on each call until SetAssetRoot stores a non-empty root. A variable that is set
    // but empty counts as unset.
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

std::vector<std::filesystem::path> DataAssetBase::FindAll(std::string_view assetName) {
    namespace fs = std::filesystem;
    const std::string fileName = std::string(assetName) + ".json";
    std::vector<fs::path> found;
    std::error_code ec;
    const fs::path root = assetRoot();
    // With the error_code overloads, a root that does not exist gives an empty result instead of
    // an exception.
    for (fs::recursive_directory_iterator
             it(root, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec)) {
        if (it->path().filename() == fileName && it->is_regular_file(ec))
            found.push_back(it->path());
    }
    // Counts path components: "assets/a.json" gives 2 and "assets/x/a.json" gives 3, so the first
    // sorts ahead. Equal depths fall back to path order, since directory iteration order is
    // unspecified.
    auto depth = [](const fs::path& p) { return std::distance(p.begin(), p.end()); };
    std::sort(found.begin(), found.end(), [&](const fs::path& a, const fs::path& b) {
        const auto da = depth(a), db = depth(b);
        return da != db ? da < db : a < b;
    });
    return found;
}

bool DataAssetBase::LoadInto(std::string_view assetName, const FieldList& fields, void* record) {
    return LoadFile(assetRoot() + "/" + std::string(assetName) + ".json", fields, record);
}

bool DataAssetBase::LoadFile(const std::filesystem::path& file, const FieldList& fields,
                             void* record) {
    const std::string path = file.string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogWarning("data asset '" + path + "' not found: " + fields.typeName() +
                   " uses its defaults (create the file or point AIRPORT_ASSETS at the assets)");
        // A missing file counts as success: the record is untouched, so Instance() keeps the
        // object it just built.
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
        // Checks top-level names only; ReadFields skips unknown members of nested records without
        // a warning.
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
