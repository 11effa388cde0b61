#pragma once
// SceneLoader: turns scene and template files (JSON under the asset root)
// into detached object trees. Nothing it builds is in a world, so no hook
// runs until the caller attaches the whole result (World::AdoptAll).
//
// Scene file:   {"name": "Level1", "objects": [ <object>, ... ]}
// Template file: one <object>.
// <object>:     {"name", "tag", "layer", "active",
//                "position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z],
//                "components": [{"type": "BoxCollider", "enabled": true, <field>: <value>...}],
//                "children": [ <object>, ... ]}
// An instance:  {"template": "templates/desk.json", "name", ..., "position", ...,
//                "overrides": {"<child path>" : {"active", "tag", "layer", "position", ...,
//                                                "components": {"Type": {<field>: <value>}}}},
//                "components": [...extra...], "children": [...extra...]}
//   "" (or ".") in overrides is the instance root; "Type#1" picks the second
//   component of that type on the object.
// References: "/Root/Child" from the scene root; a path without the leading
//   "/" is relative to the template instance it was written for ("." is the
//   instance itself, ".." its parent); in the scene file itself it is the
//   same as an absolute path. A component reference names the object; the
//   first component of the field's type there is taken ("Pad#1", ".#1":
//   the second one). null clears.
//   References resolve after the whole file is built, so they may point
//   into template instances.
//
// File names are relative to the asset root and may not lead out of it;
// objects nest at most kMaxDepth levels. Any bad data throws SceneError
// naming the file, the object path and the field. The loader owns nothing it returns; LoadedScene
// owns its roots.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/data/component_registry.h"
#include "platform/data/scene_error.h"

namespace engine {

struct LoadedScene {
    std::string name;
    std::vector<std::unique_ptr<SceneObject>> roots;
};

// The parsed text of a scene and of every template it uses; holds no
// objects, so it may be made on a worker thread.
class ParsedSceneFiles {
public:
    ParsedSceneFiles();
    ~ParsedSceneFiles();
    ParsedSceneFiles(ParsedSceneFiles&&) noexcept;
    ParsedSceneFiles& operator=(ParsedSceneFiles&&) noexcept;
    const std::string& sceneFile() const;

    struct Data;  // defined by the loader

private:
    friend class SceneLoader;
    std::unique_ptr<Data> data_;
};

class SceneLoader {
public:
    // How deep objects may nest, children and template instances counted
    // together; deeper data is refused with a SceneError.
    static constexpr size_t kMaxDepth = 64;

    // `assetRoot` is the folder file names are relative to.
    SceneLoader(const ComponentRegistry& registry, std::string assetRoot);

    // Reads, parses and builds a scene file (relative to the asset root).
    LoadedScene Load(const std::string& file) const;
    // Builds a scene from text; `fileName` names it in messages; templates
    // are read from the asset root.
    LoadedScene LoadText(std::string_view text, const std::string& fileName) const;
    // Builds one template file as a detached tree.
    std::unique_ptr<SceneObject> LoadTemplate(const std::string& file) const;

    // The two halves of Load, for background loading. Parse reads files
    // only (safe on any thread); `progress` receives 0..1 as files are read.
    // Build makes the objects and must run on the thread that owns them.
    ParsedSceneFiles Parse(const std::string& file,
                           const std::function<void(float)>& progress = {}) const;
    LoadedScene Build(const ParsedSceneFiles& files) const;

    const std::string& assetRoot() const { return assetRoot_; }

private:
    ParsedSceneFiles ParseText(std::string_view text, const std::string& fileName,
                               const std::function<void(float)>& progress) const;

    const ComponentRegistry& registry_;
    std::string assetRoot_;
};

// Loads `file` fully and discards it: the text of the first error, or an
// empty string when the scene is good. For the app's start-up check.
std::string CheckSceneFile(const ComponentRegistry& registry, const std::string& assetRoot,
                           const std::string& file);

}  // namespace engine
