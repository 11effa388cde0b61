#pragma once
// DataAsset<T>: a singleton that lives in a data file rather than in a scene.
// T::Instance() reads <asset root>/<T::kAssetName>.json into a T (a record
// with DeclareFields) on first use and keeps it for the process; every later
// call returns the same object. A missing file gives T's defaults and one
// warning; a file with bad data gives the defaults and one error naming the
// field. Once the application quits, Instance() returns null (with a
// warning) so late callers do not bring the asset back.
//
//     struct GameSettings : DataAsset<GameSettings> {
//         static constexpr std::string_view kAssetName = "settings";
//         bool soundStatus = false;
//         static void DeclareFields(Fields<GameSettings>& f) { ... }
//     };
//
// The asset root is the env var AIRPORT_ASSETS, else "assets", unless the
// app calls SetAssetRoot. The first lookup of each T is guarded by a lock, so
// concurrent first calls load once. DataAsset owns the loaded instance.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"

namespace engine {

class DataAssetBase {
public:
    static bool quitting();
    // The app sets this when the application quits.
    static void SetQuitting(bool quitting);
    static std::string assetRoot();
    static void SetAssetRoot(std::string root);

    // Every file called <assetName>.json in the asset root and the folders
    // below it, shallowest first, then in name order: the asset's copies.
    static std::vector<std::filesystem::path> FindAll(std::string_view assetName);

protected:
    // Fills `record` from the file; false when the file has bad data (the
    // record is then partly filled and the caller starts over from defaults).
    static bool LoadInto(std::string_view assetName, const FieldList& fields, void* record);
    // The same for a file found by FindAll.
    static bool LoadFile(const std::filesystem::path& file, const FieldList& fields, void* record);
    static void WarnQuitting(std::string_view typeName);
};

template <class T>
class DataAsset : public DataAssetBase {
public:
    static T* Instance() {
        if (quitting()) {
            WarnQuitting(FieldsOf<T>().typeName());
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(Guard());
        std::unique_ptr<T>& slot = Slot();
        if (!slot) {
            auto asset = std::make_unique<T>();
            if (!LoadInto(T::kAssetName, FieldsOf<T>(), asset.get())) asset = std::make_unique<T>();
            slot = std::move(asset);
        }
        return slot.get();
    }
    // Drops the loaded instance; the next Instance() reads the file again.
    static void Unload() {
        std::lock_guard<std::mutex> lock(Guard());
        Slot().reset();
    }

private:
    static std::mutex& Guard() {
        static std::mutex m;
        return m;
    }
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> instance;
        return instance;
    }
};

}  // namespace engine
