#pragma once
// SingletonScriptable<T>: a singleton that lives in a data asset (a JSON file
// of the game's assets) rather than in a scene. T::Instance() looks for every
// copy of the asset (<T::kAssetName>.json in the asset root or any folder
// under it) the first time it is asked for, and from then on returns the same
// object for the rest of the process:
//   - exactly one copy: it is read and kept;
//   - more than one: a warning names the count, the shallowest copy is used
//     and the others are never read;
//   - none: an informational line, and a new T with its defaults.
// A copy with bad data is reported (by the engine's data-asset reader) and
// gives T's defaults. Once the application quits, Instance() returns null
// with a warning, so a late caller cannot bring the asset back.
//
// SingletonScriptable<> (T = void) is the common base holding what every
// asset type shares. The first lookup of each T holds that T's lock, so
// concurrent first calls load once; the lock is released on every path.
// The base owns the loaded instance.

#include <memory>
#include <mutex>
#include <string>

#include "platform/core/log.h"
#include "platform/data/data_asset.h"

namespace TAVRIN {

template <class T = void>
class SingletonScriptable;

template <>
class SingletonScriptable<void> : public engine::DataAssetBase {
public:
    // Set when the application quits (the app calls SetQuitting).
    static bool Quitting() { return quitting(); }
};

template <class T>
class SingletonScriptable : public SingletonScriptable<void> {
public:
    static T* Instance() {
        const std::string type(T::kTypeName);
        if (Quitting()) {
            engine::LogWarning("[SingletonScriptable<" + type +
                               ">] Instance will not be returned because the application is "
                               "quitting.");
            return nullptr;
        }
        std::lock_guard<std::mutex> guard(Lock());
        if (_instance) return _instance.get();

        const auto copies = FindAll(T::kAssetName);
        auto asset = std::make_unique<T>();
        if (copies.empty()) {
            engine::LogInfo("[SingletonScriptable<" + type +
                            ">] An instance is needed in the scene and no existing instances "
                            "were found, so a new instance will be created.");
        } else {
            if (copies.size() > 1)
                engine::LogWarning(
                    "[SingletonScriptable<" + type +
                    ">] There should never be more than one "
                    "SingletonScriptable of type " +
                    type + " in the scene, but " + std::to_string(copies.size()) +
                    " were found. The first instance found will be used, and all others will be "
                    "destroyed.");
            if (!LoadFile(copies.front(), engine::FieldsOf<T>(), asset.get()))
                asset = std::make_unique<T>();
        }
        _instance = std::move(asset);
        return _instance.get();
    }

    // Forgets the loaded asset; the next Instance() looks again (tests, tools).
    static void Unload() {
        std::lock_guard<std::mutex> guard(Lock());
        _instance.reset();
    }

private:
    static std::mutex& Lock() {
        static std::mutex lock;
        return lock;
    }
    static inline std::unique_ptr<T> _instance;
};

}  // namespace TAVRIN
