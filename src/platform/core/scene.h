#pragma once
// A Scene owns a set of root objects. The World holds the active scene (the
// loaded level) and the persistent scene (objects that survive a scene
// change); objects are made through the World, which attaches them here.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;
class World;

class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Index in the scene list, or -1 for scenes not loaded from it.
    int buildIndex() const { return buildIndex_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    SceneObject& root(int index) const { return *roots_.at(index); }
    // Root by name, or a descendant by "Root/Child/..." path; null if absent.
    SceneObject* Find(std::string_view path) const;

private:
    friend class World;
    friend class SceneObject;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
