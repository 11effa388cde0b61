/*
 * Turns JSON scene text into a tree of SceneObjects in two phases. Parse and ParseText read the
 * scene and the templates it names, directly or through other templates, into a ParsedSceneFiles;
 * they touch neither objects nor the registry. Build hands that to a Builder, which creates
 * objects depth first, keeps a stack of open template instances for names, overrides and relative
 * paths, and queues references until the whole tree exists. Bad data comes out as a SceneError,
 * and the objects made so far are destroyed with the Builder.
 */
#include "platform/data/scene_loader.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_set>

#include "platform/core/behaviour.h"
#include "platform/data/field_json.h"

namespace engine {

namespace {

// One of the two is set: the parsed JSON, or the reason there is none. The reason waits here until
// BuildInstance can report it with the path of the object that names the template.
struct FileEntry {
    std::shared_ptr<const Json> json;
    std::string error;  // why the file could not be used; reported where it is named
};

}  // namespace

// Builder keeps pointers to sceneFile, to the JSON and to the map's keys. A map's nodes stay in
// place while others are added, and the JSON is const, so those pointers hold for as long as the
// Data lives.
struct ParsedSceneFiles::Data {
    std::string sceneFile;
    std::shared_ptr<const Json> scene;
    std::map<std::string, FileEntry, std::less<>> templates;
};

// Data is defined in this source file, so the constructor, destructor and moves are too:
// unique_ptr needs the whole type to delete it.
ParsedSceneFiles::ParsedSceneFiles() : data_(std::make_unique<Data>()) {}
ParsedSceneFiles::~ParsedSceneFiles() = default;
ParsedSceneFiles::ParsedSceneFiles(ParsedSceneFiles&&) noexcept = default;
ParsedSceneFiles& ParsedSceneFiles::operator=(ParsedSceneFiles&&) noexcept = default;
const std::string& ParsedSceneFiles::sceneFile() const {
    // A moved-from ParsedSceneFiles holds no Data, so it must not be asked for its file name or be
    // built.
    return data_->sceneFile;
}

namespace {

// False means the file could not be opened; `out` is then left as it was.
bool ReadWholeFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

std::string JoinPath(const std::string& root, const std::string& file) {
    // An empty root leaves the name relative to the working directory. Otherwise a slash is added
    // only if the root lacks one: "assets" and "assets/" both give "assets/desk.json" for
    // desk.json.
    if (root.empty()) return file;
    return root.back() == '/' ? root + file : root + "/" + file;
}

// Scene and template names are files under the asset root; a name that
// leads out of it (absolute, or climbing with "..") is refused before
// anything is read, so scene data can never make the game read other files.
std::string PathProblem(const std::string& name, const char* what) {
    const std::string quoted = std::string(what) + " '" + name + "'";
    if (name.empty()) return quoted + " names no file: give a path such as templates/desk.json";
    const std::filesystem::path path(name);
    // Normalising first settles ".." inside the name: "templates/../desk.json" becomes "desk.json"
    // and passes, while "templates/../../desk.json" becomes "../desk.json" and is refused by its
    // first part. An empty path has no first part to dereference, hence the test.
    const std::string first =
        path.lexically_normal().empty() ? "" : path.lexically_normal().begin()->string();
    if (path.is_absolute() || first == "..")
        return quoted +
               " leads outside the asset root: name a file under it, such as templates/desk.json";
    // An empty result means the name may be used; anything else is the message to report.
    return {};
}

// Parses JSON text; the message carries nlohmann's line and column.
std::shared_ptr<const Json> ParseJsonText(std::string_view text, std::string& error) {
    try {
        // The text `null` is valid JSON and gives a non-null pointer to a null value, so callers
        // can take a null pointer to mean that parsing failed.
        return std::make_shared<const Json>(Json::parse(text.begin(), text.end()));
    } catch (const Json::exception& e) {
        error = std::string("malformed JSON (") + e.what() + "): fix the syntax there";
        return nullptr;
    }
}

// Template files named by an object definition and its children. Below the
// nesting limit nothing is collected: the build refuses that depth anyway.
void CollectTemplates(const Json& def, std::vector<std::string>& out, size_t depth = 0) {
    // Malformed parts are passed over silently here. Builder meets the same data later and reports
    // it with its object path.
    if (!def.is_object() || depth > SceneLoader::kMaxDepth) return;
    if (auto t = def.find("template"); t != def.end() && t->is_string())
        out.push_back(t->get<std::string>());
    if (auto c = def.find("children"); c != def.end() && c->is_array())
        for (const Json& child : *c) CollectTemplates(child, out, depth + 1);
}

// These sets decide which members are accepted. ApplyProperties passes over names it does not
// know, so a misspelt "postion" is caught only by the check against them.
const std::unordered_set<std::string_view> kObjectKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"};
const std::unordered_set<std::string_view> kInstanceKeys = {
    "template", "name",  "tag",        "layer",    "active",   "position",
    "rotation", "scale", "components", "children", "overrides"};
// An override has no "name" or "children": it finds its object by a path of names, and added
// children go in the instance's own "children" list.
const std::unordered_set<std::string_view> kOverrideKeys = {
    "tag", "layer", "active", "position", "rotation", "scale", "components"};

std::string ObjectPath(const SceneObject& o) {
    return "/" + o.path();
}

// The order of a hash set is unspecified, so the keys are sorted to keep the message the same from
// one platform to the next.
std::string KeyList(const std::unordered_set<std::string_view>& keys) {
    std::vector<std::string_view> sorted(keys.begin(), keys.end());
    std::sort(sorted.begin(), sorted.end());
    std::string s;
    for (auto k : sorted) s += (s.empty() ? "\"" : ", \"") + std::string(k) + "\"";
    return s;
}

// Builds one scene (or template) from parsed files.
class Builder final : public ReferenceSink {
public:
    // Both references must outlive the Builder. One Builder serves one build: its scopes, depth
    // and queued references are not reset.
    Builder(const ParsedSceneFiles::Data& files, const ComponentRegistry& registry)
        : files_(files), registry_(registry) {}

    // The order matters: objects first, then references, since a reference may name an object
    // further down the file, then each component's own check, which should see its references
    // filled in.
    LoadedScene BuildScene() {
        const std::string& file = files_.sceneFile;
        const Json& scene = *files_.scene;
        if (!scene.is_object())
            throw SceneError(
                file, "", "",
                "a scene file is an object {\"name\", \"objects\"}, got " + JsonKindName(scene));
        LoadedScene out;
        // Unknown members are refused so that a slip such as "object" is an error and not a scene
        // with nothing in it.
        for (auto& [key, v] : scene.items()) {
            if (key != "name" && key != "objects")
                throw SceneError(file, "", key,
                                 "unknown member: a scene file has only \"name\" and \"objects\"");
        }
        if (auto n = scene.find("name"); n != scene.end()) {
            if (!n->is_string()) throw SceneError(file, "", "name", "expected a string");
            out.name = n->get<std::string>();
        } else {
            out.name = Stem(file);
        }
        // A scene without "objects" is accepted and has no roots.
        if (auto objs = scene.find("objects"); objs != scene.end()) {
            if (!objs->is_array())
                throw SceneError(file, "", "objects",
                                 "expected a list of objects, got " + JsonKindName(*objs));
            for (const Json& def : *objs) BuildObject(def, nullptr, Source{&file, -1});
        }
        ResolveReferences();
        for (const auto& root : roots_) CheckComponents(*root);
        // This moves the owning pointers and not the objects, so the references resolved above
        // still point to the right places.
        out.roots = std::move(roots_);
        return out;
    }

    std::unique_ptr<SceneObject> BuildTemplate() {
        const std::string& file = files_.sceneFile;
        // A template on its own is an instance of itself: relative paths
        // start at its root.
        scopes_.push_back(Scope{nullptr, nullptr, &file, "", file, {}});
        // The scope pushed above stays open for the whole build, so its templateFile also makes
        // BuildInstance refuse a template that names itself further down.
        BuildObject(*files_.scene, nullptr, Source{&file, 0});
        ResolveReferences();
        // BuildObject without a parent has added one root, or thrown, so front() exists.
        return std::move(roots_.front());
    }

    // Called back by the field reader while SetField runs. `value` is the address to fill in
    // later, so the memory it points to must not move before ResolveReferences; where the path was
    // written comes from current_.
    void Reference(const FieldType& type, void* value, const std::string& path,
                   const std::string& fieldPath) override {
        refs_.push_back({&type, value, path, current_.base, current_.file, current_.owner,
                         current_.component + "." + fieldPath});
    }

private:
    // Where a value was written: the file, and the template instance its
    // relative references start from (scope index, -1 for the scene itself).
    struct Source {
        const std::string* file;
        int scope;
    };
    // One template instance being built.
    struct Scope {
        const Json* overrides;    // null when the instance overrides nothing
        SceneObject* root;        // set when the instance's root object is made
        const std::string* file;  // the file the instance was written in
        std::string rootName;
        std::string templateFile;
        // Filled by BuildComponent and read by CheckOverridesUsed, which looks for overrides that
        // matched no component.
        std::unordered_set<std::string> usedComponents;  // "path|Type#k"
    };
    // A reference waiting for the full tree. `base` is where a relative path starts, null for text
    // in the scene itself; `file`, `owner` and `field` serve only the error message.
    struct Pending {
        const FieldType* type;
        void* value;
        std::string path;
        SceneObject* base;
        const std::string* file;
        SceneObject* owner;
        std::string field;
    };
    // What Reference needs to know but is not passed. SetField fills it before it calls the field
    // reader.
    struct Current {
        SceneObject* base = nullptr;
        const std::string* file = nullptr;
        SceneObject* owner = nullptr;
        std::string component;
    };

    // "scenes/terminal.v2.json" gives "terminal.v2". The folder is cut first, so a dot in a
    // folder's name is not taken for the start of the extension.
    static std::string Stem(const std::string& file) {
        size_t slash = file.find_last_of('/');
        std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
        if (size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
        return name;
    }

    // Null stands for the scene's own text, for which Walk looks up the first name among the
    // roots. An instance's root is set by the time this is called, because components are built
    // after Create.
    SceneObject* BaseOf(const Source& s) const {
        return s.scope < 0 ? nullptr : scopes_[s.scope].root;
    }

    SceneObject& Create(std::string name, SceneObject* parent) {
        // The root of an instance takes the instance's name at once, so
        // messages about its contents name the path it will have.
        for (size_t i = scopes_.size(); i-- > 0;) {
            // An instance that has its root is past naming, and so are those around it. Going
            // outward, the last name found wins: a template whose root is itself an instance named
            // "Desk", placed as "Counter", gives "Counter".
            if (scopes_[i].root) break;
            if (!scopes_[i].rootName.empty()) name = scopes_[i].rootName;
        }
        auto obj = std::make_unique<SceneObject>(std::move(name));
        SceneObject& ref = *obj;
        if (parent)
            parent->AddChild(std::move(obj));
        else
            roots_.push_back(std::move(obj));
        // One object can be the root of several nested instances, so each open scope that lacks a
        // root gets it. This has to happen before overrides are looked up, as OverrideFor skips a
        // scope without a root.
        for (size_t i = scopes_.size(); i-- > 0 && !scopes_[i].root;) scopes_[i].root = &ref;
        return ref;
    }

    // `root` itself gives "", its child "Seat", a grandchild "Seat/Leg". `o` must lie at or below
    // `root`, as objects built while a scope is open do.
    static std::string PathFrom(const SceneObject& root, const SceneObject& o) {
        if (&o == &root) return "";
        std::string p = o.name();
        for (const SceneObject* a = o.parent(); a && a != &root; a = a->parent())
            p = a->name() + "/" + p;
        return p;
    }

    // The override entry of scope `i` for object `o`, or null.
    const Json* OverrideFor(size_t i, const SceneObject& o) const {
        const Scope& s = scopes_[i];
        if (!s.overrides || !s.root) return nullptr;
        const std::string rel = PathFrom(*s.root, o);
        // The instance's root has the path "", which may also be written "."; the empty key is
        // tried first.
        auto it = s.overrides->find(rel);
        if (it == s.overrides->end() && rel.empty()) it = s.overrides->find(".");
        return it == s.overrides->end() ? nullptr : &*it;
    }

    // The path the object `def` will have, for messages from before it
    // exists: the name an enclosing instance gives it, else its own, else
    // its template's root name.
    std::string PathOf(const Json& def, const SceneObject* parent) const {
        // Repeats the outward search of Create, so the name an instance was given appears in
        // messages even before its root exists.
        std::string name;
        for (size_t i = scopes_.size(); i-- > 0;) {
            if (scopes_[i].root) break;
            if (!scopes_[i].rootName.empty()) name = scopes_[i].rootName;
        }
        auto nameIn = [](const Json& j) {
            // A name that is missing or not a string counts as empty here, because this runs
            // before the type checks that report it.
            auto n = j.is_object() ? j.find("name") : j.end();
            return n != j.end() && n->is_string() ? n->get<std::string>() : std::string();
        };
        if (name.empty()) name = nameIn(def);
        if (name.empty() && def.is_object()) {
            auto t = def.find("template");
            if (t != def.end() && t->is_string()) {
                auto entry = files_.templates.find(t->get<std::string>());
                if (entry != files_.templates.end() && entry->second.json)
                    name = nameIn(*entry->second.json);
                if (name.empty()) name = "(instance of " + t->get<std::string>() + ")";
            }
        }
        if (name.empty()) name = "Object";
        return (parent ? ObjectPath(*parent) : std::string()) + "/" + name;
    }

    SceneObject& BuildObject(const Json& def, SceneObject* parent, Source src) {
        // The limit below adds both kinds of nesting: an object two "children" levels down inside
        // one open instance stands at 2 + 1 = 3.
        const std::string where = PathOf(def, parent);
        // Children and template instances each add a level; past the limit
        // the recursion that builds them would run out of stack.
        if (depth_ + scopes_.size() > SceneLoader::kMaxDepth)
            throw SceneError(*src.file, where, "children",
                             "objects nest more than " + std::to_string(SceneLoader::kMaxDepth) +
                                 " levels deep (counting template instances): flatten the "
                                 "hierarchy or split it into sibling templates");
        if (!def.is_object())
            throw SceneError(*src.file, where, "",
                             "an object is a JSON object, got " + JsonKindName(def));
        // Branches off before anything is created. BuildInstance opens a scope and calls back here
        // with the template's definition, which then creates the object.
        if (def.contains("template")) return BuildInstance(def, parent, src);
        std::string name = "Object";
        if (auto n = def.find("name"); n != def.end()) {
            if (!n->is_string())
                throw SceneError(*src.file, where, "name",
                                 "expected a string, got " + JsonKindName(*n));
            name = n->get<std::string>();
        }
        // Created before its members are checked, so that the messages from here on can use its
        // real path.
        SceneObject& obj = Create(std::move(name), parent);
        for (auto& [key, v] : def.items())
            if (!kObjectKeys.count(key))
                throw SceneError(*src.file, ObjectPath(obj), key,
                                 key == "overrides"
                                     ? "\"overrides\" needs a \"template\" to override"
                                     : "unknown member; an object has " + KeyList(kObjectKeys));
        ApplyProperties(def, obj, *src.file);
        for (size_t i = 0; i < scopes_.size(); ++i)
            if (const Json* ov = OverrideFor(i, obj)) ApplyOverrideProperties(*ov, obj, i);
        BuildComponents(def, obj, src);
        BuildChildren(def, obj, src);
        return obj;
    }

    SceneObject& BuildInstance(const Json& def, SceneObject* parent, Source src) {
        const std::string where = PathOf(def, parent);
        // BuildObject comes here only when "template" is present, and operator[] on a const JSON
        // object requires that.
        const Json& t = def["template"];
        if (!t.is_string())
            throw SceneError(*src.file, where, "template",
                             "expected a template file name, got " + JsonKindName(t));
        const std::string& file = t.get_ref<const std::string&>();
        std::string rootName;
        if (auto n = def.find("name"); n != def.end()) {
            if (!n->is_string())
                throw SceneError(*src.file, where, "name",
                                 "expected a string, got " + JsonKindName(*n));
            rootName = n->get<std::string>();
        }
        auto entry = files_.templates.find(file);
        if (entry == files_.templates.end() || !entry->second.json)
            throw SceneError(*src.file, where, "template",
                             entry == files_.templates.end()
                                 ? "template '" + file + "' was not read"
                                 : entry->second.error);
        // Only open instances are compared. desk.json inside desk.json, directly or by way of
        // another template, is found on the stack; two desks side by side are not, since the first
        // has been popped by then.
        for (const Scope& s : scopes_)
            if (s.templateFile == file)
                throw SceneError(
                    *src.file, where, "template",
                    "template '" + file + "' contains an instance of itself: remove the cycle");
        const Json* overrides = nullptr;
        if (auto o = def.find("overrides"); o != def.end()) {
            if (!o->is_object())
                throw SceneError(
                    *src.file, where, "overrides",
                    "expected an object {\"child/path\": {...}}, got " + JsonKindName(*o));
            overrides = &*o;
        }
        scopes_.push_back(Scope{overrides, nullptr, src.file, rootName, file, {}});
        // Kept as an index, because building the contents may push more scopes and move the
        // vector's elements, which would leave a reference dangling.
        const int idx = static_cast<int>(scopes_.size()) - 1;
        // Errors in the template's contents name the template's file, while errors in the
        // instance's own members name src.file. The map key is passed because its address stays
        // fixed.
        SceneObject& obj = BuildObject(*entry->second.json, parent, Source{&entry->first, idx});
        for (auto& [key, v] : def.items())
            if (!kInstanceKeys.count(key))
                throw SceneError(
                    *src.file, ObjectPath(obj), key,
                    "unknown member; a template instance has " + KeyList(kInstanceKeys));
        // Comes after the template's root is built, so the instance's values replace the
        // template's: layer 3 in the template and 5 here gives 5. Members left out keep what the
        // template set.
        ApplyProperties(def, obj, *src.file);
        // The instance's own text lies in src.file, yet its relative paths start at the instance's
        // root, as those in the template do.
        const Source own{src.file, idx};
        BuildComponents(def, obj, own);
        BuildChildren(def, obj, own);
        // Has to wait for the components and children the instance adds, since its overrides may
        // name those too, and has to come before the pop, which discards the record of used
        // overrides.
        CheckOverridesUsed(scopes_[idx]);
        scopes_.pop_back();
        return obj;
    }

    void BuildChildren(const Json& def, SceneObject& obj, Source src) {
        auto c = def.find("children");
        if (c == def.end()) return;
        if (!c->is_array())
            throw SceneError(*src.file, ObjectPath(obj), "children",
                             "expected a list of objects, got " + JsonKindName(*c));
        // Counts "children" levels only; instances are counted by scopes_. A throw skips the
        // decrement, but it also ends the build.
        ++depth_;
        for (const Json& child : *c) BuildObject(child, &obj, src);
        --depth_;
    }

    void BuildComponents(const Json& def, SceneObject& obj, Source src) {
        auto list = def.find("components");
        if (list == def.end()) return;
        if (!list->is_array())
            throw SceneError(*src.file, ObjectPath(obj), "components",
                             "expected a list of components, got " + JsonKindName(*list));
        for (size_t i = 0; i < list->size(); ++i) BuildComponent((*list)[i], obj, src, i);
    }

    // Uses the same field reader as components do, so a vector or string is written one way in
    // both. `out` must point to a value of the C++ type that `kind` stands for.
    void ReadProperty(const std::string& file, SceneObject& obj, const std::string& key,
                      const Json& v, FieldKind kind, void* out) {
        try {
            ReadFieldValue(*fields_detail::ScalarType(kind), out, v, {});
        } catch (const FieldJsonError& e) {
            throw SceneError(file, ObjectPath(obj), key, e.what());
        }
    }

    // Applies only the members present, so an override of position leaves rotation alone. Others,
    // such as "components", are passed over here; callers have checked the names beforehand.
    void ApplyProperties(const Json& def, SceneObject& obj, const std::string& file) {
        for (auto& [key, v] : def.items()) {
            if (key == "tag") {
                std::string tag;
                ReadProperty(file, obj, key, v, FieldKind::String, &tag);
                obj.SetTag(std::move(tag));
            } else if (key == "layer") {
                int layer = 0;
                ReadProperty(file, obj, key, v, FieldKind::Int, &layer);
                obj.SetLayer(layer);
            } else if (key == "active") {
                bool active = true;
                ReadProperty(file, obj, key, v, FieldKind::Bool, &active);
                obj.SetActive(active);
            } else if (key == "position") {
                Vec3 p;
                ReadProperty(file, obj, key, v, FieldKind::Vec3, &p);
                obj.transform().SetLocalPosition(p);
            } else if (key == "rotation") {
                Quat q;
                ReadProperty(file, obj, key, v, FieldKind::Quat, &q);
                obj.transform().SetLocalRotation(q);
            } else if (key == "scale") {
                Vec3 s;
                ReadProperty(file, obj, key, v, FieldKind::Vec3, &s);
                obj.transform().SetLocalScale(s);
            }
        }
    }

    void ApplyOverrideProperties(const Json& entry, SceneObject& obj, size_t scope) {
        // An override is written in the file that places the instance, not in the template it
        // changes, so errors name the former.
        const std::string& file = *scopes_[scope].file;
        if (!entry.is_object())
            throw SceneError(file, ObjectPath(obj), "overrides",
                             "an override is an object, got " + JsonKindName(entry));
        // The whole entry is checked before any of it is applied. "components" only has to be an
        // object at this point; BuildComponent reads its fields once the component exists.
        for (auto& [key, v] : entry.items()) {
            if (!kOverrideKeys.count(key))
                throw SceneError(file, ObjectPath(obj), "overrides." + key,
                                 "unknown member; an override has " + KeyList(kOverrideKeys));
            if (key == "components" && !v.is_object())
                throw SceneError(file, ObjectPath(obj), "overrides.components",
                                 "expected an object {\"Type\": {fields}}, got " + JsonKindName(v));
        }
        ApplyProperties(entry, obj, file);
    }

    void BuildComponent(const Json& c, SceneObject& obj, Source src, size_t index) {
        // Zero-based, so the third entry is "components[2]". It identifies the component until its
        // type name is known; later messages use the type.
        const std::string at = "components[" + std::to_string(index) + "]";
        if (!c.is_object())
            throw SceneError(*src.file, ObjectPath(obj), at,
                             "a component is an object {\"type\": ...}, got " + JsonKindName(c));
        auto t = c.find("type");
        if (t == c.end() || !t->is_string())
            throw SceneError(*src.file, ObjectPath(obj), at + ".type",
                             "a component needs a \"type\" name");
        const std::string& typeName = t->get_ref<const std::string&>();
        std::unique_ptr<Component> made = registry_.Create(typeName);
        if (!made)
            throw SceneError(*src.file, ObjectPath(obj), at + ".type",
                             "unknown component type '" + typeName +
                                 "': check the spelling, or register it through its module's "
                                 "registration function");
        // Counts before the new one is added, including those a template already gave the object.
        // The first Pad has the key "Pad", the second "Pad#1", the third "Pad#2", and overrides
        // pick a component by this key.
        int same = 0;
        for (int i = 0; i < obj.componentCount(); ++i)
            same += obj.component(i).TypeName() == typeName;
        Component& comp = obj.AddComponent(std::move(made));
        const std::string key = same ? typeName + "#" + std::to_string(same) : typeName;

        // Values, innermost first: the definition, then each enclosing
        // instance's override; an outer one wins a field they share.
        struct Layer {
            const Json* values;
            Source src;
        };
        // A later index means higher precedence. With size 1 in the definition, 2 in the inner
        // instance's override and 3 in the outer one's, the list runs 1, 2, 3 and the component
        // gets 3.
        std::vector<Layer> layers{{&c, src}};
        for (size_t i = scopes_.size(); i-- > 0;) {
            const Json* entry = OverrideFor(i, obj);
            if (!entry || !entry->is_object()) continue;
            auto comps = entry->find("components");
            if (comps == entry->end() || !comps->is_object()) continue;
            auto ov = comps->find(key);
            if (ov == comps->end()) continue;
            if (!ov->is_object())
                throw SceneError(*scopes_[i].file, ObjectPath(obj), "overrides.components." + key,
                                 "expected an object of fields, got " + JsonKindName(*ov));
            // Must have the form that CheckOverridesUsed looks up. The path is empty for the
            // instance's root, so its Pad is recorded as "|Pad".
            scopes_[i].usedComponents.insert(PathFrom(*scopes_[i].root, obj) + "|" + key);
            layers.push_back({&*ov, Source{scopes_[i].file, static_cast<int>(i)}});
        }
        // The dereference relies on the registry having a field list for each type name that
        // Create accepts.
        const FieldList& fields = *registry_.Fields(typeName);
        void* owner = dynamic_cast<void*>(&comp);  // field addresses start at the full object
        for (size_t l = 0; l < layers.size(); ++l) {
            for (auto& [name, v] : layers[l].values->items()) {
                // In a definition "type" picks the class. In an override it has no special meaning
                // and goes to SetField like any field name.
                if (l == 0 && name == "type") continue;
                bool shadowed = false;
                // A field set further out is skipped here and not written twice. For references
                // this means that a replaced one is never queued and need not resolve. Fields are
                // replaced whole, so an overriding list is not merged with the one it replaces.
                for (size_t o = l + 1; o < layers.size() && !shadowed; ++o)
                    shadowed = layers[o].values->contains(name);
                if (shadowed) continue;
                SetField(comp, owner, fields, typeName, name, v, obj, layers[l].src);
            }
        }
    }

    void SetField(Component& comp, void* owner, const FieldList& fields,
                  const std::string& typeName, const std::string& name, const Json& v,
                  SceneObject& obj, Source src) {
        // Handled ahead of the field list because it is set through Behaviour. A field registered
        // under the name "enabled" would not be reached from here.
        if (name == "enabled") {
            if (!comp.IsBehaviour())
                throw SceneError(*src.file, ObjectPath(obj), typeName + ".enabled",
                                 typeName + " is not a behaviour and has no enabled flag");
            if (!v.is_boolean())
                throw SceneError(*src.file, ObjectPath(obj), typeName + ".enabled",
                                 "expected a boolean, got " + JsonKindName(v));
            static_cast<Behaviour&>(comp).SetEnabled(v.get<bool>());
            return;
        }
        // Has to be set before the read, which may call Reference on this Builder. For the
        // component Seat and the field path "links[2].target", Reference then records
        // "Seat.links[2].target".
        current_ = {BaseOf(src), src.file, &obj, typeName};
        try {
            ReadNamedField(fields, owner, name, v, {UnknownMembers::Reject, this});
        } catch (const FieldJsonError& e) {
            throw SceneError(*src.file, ObjectPath(obj), typeName + "." + e.path, e.what());
        }
    }

    void CheckOverridesUsed(const Scope& s) {
        if (!s.overrides) return;
        // OverrideFor says nothing about a path that matches no object, so a misspelt one is found
        // only here. Each path must lead to one object, and each component it names must have been
        // recorded as used.
        for (auto& [path, entry] : s.overrides->items()) {
            const std::string rel = path == "." ? "" : path;
            std::string error;
            SceneObject* target = Walk(s.root, rel, error);
            if (!target)
                throw SceneError(*s.file, ObjectPath(*s.root), "overrides." + path,
                                 error + " in template '" + s.templateFile + "'");
            if (!entry.is_object()) continue;
            auto comps = entry.find("components");
            if (comps == entry.end()) continue;
            for (auto& [type, v] : comps->items())
                if (!s.usedComponents.count(rel + "|" + type))
                    throw SceneError(*s.file, ObjectPath(*target),
                                     "overrides." + path + ".components." + type,
                                     "the object has no component " + type + " to override");
        }
    }

    // Descends `path` ("a/b", ".", "..") from `from`; with `from` null, the
    // first name is a scene root. Every step must name exactly one object.
    SceneObject* Walk(SceneObject* from, std::string_view path, std::string& error) const {
        // From /Terminal/Desk/Seat, "../Lamp" goes up to Desk and then down to its child Lamp.
        // Empty parts and "." stay in place, so "Seat//Leg" is the same as "Seat/Leg".
        SceneObject* at = from;
        bool first = true;
        // `first` makes the loop run once even for an empty path, which means `from` itself, or is
        // an error when there is no starting object.
        while (!path.empty() || first) {
            const size_t slash = path.find('/');
            const std::string_view seg = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            const bool wasFirst = first;
            first = false;
            if (seg.empty()) {
                if (wasFirst && !at) {
                    error = "an empty path names no object";
                    return nullptr;
                }
                continue;
            }
            if (seg == ".") continue;
            if (seg == "..") {
                // ".." may leave the instance the path started in, but a root has no parent, so it
                // cannot lead from one root to another; an absolute path does that.
                if (!at || !at->parent()) {
                    error = "'..' leads above the top of the scene";
                    return nullptr;
                }
                at = at->parent();
                continue;
            }
            SceneObject* found = nullptr;
            // Matches are counted to the end and not stopped at the first, so a path to one of two
            // siblings with the same name fails instead of depending on their order.
            int count = 0;
            if (at) {
                for (int i = 0; i < at->childCount(); ++i)
                    if (at->child(i).name() == seg) {
                        found = found ? found : &at->child(i);
                        ++count;
                    }
            } else {
                for (auto& r : roots_)
                    if (r->name() == seg) {
                        found = found ? found : r.get();
                        ++count;
                    }
            }
            const std::string under = at ? "'" + ObjectPath(*at) + "'" : "the scene root";
            if (count == 0) {
                error = "no object named '" + std::string(seg) + "' under " + under;
                return nullptr;
            }
            if (count > 1) {
                error = under + " has " + std::to_string(count) + " objects named '" +
                        std::string(seg) + "': a path must name one object, so rename all but one";
                return nullptr;
            }
            at = found;
        }
        return at;
    }

    // Each component judges the values it was given, now that it has all of them.
    void CheckComponents(const SceneObject& obj) const {
        // An empty string from SceneDataProblem means the component accepts its values. The first
        // problem found, parents before children, ends the build.
        for (int i = 0; i < obj.componentCount(); ++i) {
            const Component& c = obj.component(i);
            if (std::string problem = c.SceneDataProblem(); !problem.empty())
                throw SceneError(files_.sceneFile, ObjectPath(obj), std::string(c.TypeName()),
                                 problem);
        }
        for (int i = 0; i < obj.childCount(); ++i) CheckComponents(obj.child(i));
    }

    void ResolveReferences() {
        for (const Pending& p : refs_) {
            std::string error;
            // "Pad#1": the second component of the field's type on that object.
            std::string_view path = p.path;
            int nth = 0;
            // The suffix is split off only when the field wants a component and nothing but digits
            // follows the last '#'. Otherwise the '#' belongs to the object's name, as in "Row#A".
            if (const size_t hash = path.rfind('#');
                p.type->kind == FieldKind::ComponentRef && hash != std::string_view::npos &&
                hash + 1 < path.size() &&
                path.find_first_not_of("0123456789", hash + 1) == std::string_view::npos) {
                nth = std::stoi(std::string(path.substr(hash + 1)));
                // "Pad#1" leaves "Pad" and nth 1. "#1" leaves nothing, and "." takes its place so
                // that path[0] below has a character to read.
                path = path.substr(0, hash);
                if (path.empty()) path = ".";
            }
            // A leading slash starts at the scene's roots, whichever instance the text is in.
            // Without it the walk starts at the base object, or also among the roots when base is
            // null.
            const bool absolute = path[0] == '/';
            SceneObject* target =
                Walk(absolute ? nullptr : p.base, absolute ? path.substr(1) : path, error);
            if (!target)
                throw SceneError(*p.file, ObjectPath(*p.owner), p.field,
                                 "reference '" + p.path + "' does not resolve: " + error);
            if (p.type->kind == FieldKind::ObjectRef) {
                p.type->objectSet(p.value, target);
                continue;
            }
            // `seen` counts the components that fit the field. For nth 1 the first fit compares 0
            // with 1 and the search goes on; the second compares 1 with 1 and ends it. If there
            // was only one, the message says "fewer than 2".
            bool set = false;
            int seen = 0;
            for (int i = 0; i < target->componentCount() && !set; ++i)
                if (p.type->componentSet(p.value, &target->component(i))) set = seen++ == nth;
            if (!set)
                throw SceneError(*p.file, ObjectPath(*p.owner), p.field,
                                 "reference '" + p.path + "': '" + ObjectPath(*target) +
                                     "' has " + (nth ? "fewer than " + std::to_string(nth + 1) + " "
                                                     : std::string("no ")) +
                                     p.type->referencedType + " component" + (nth ? "s" : ""));
        }
    }

    const ParsedSceneFiles::Data& files_;
    const ComponentRegistry& registry_;
    // Owns the roots until the build hands them over; a child is handed to its parent as soon as
    // it is created.
    std::vector<std::unique_ptr<SceneObject>> roots_;
    // Open template instances, outermost at index 0. Source::scope is an index into this, and the
    // searches for names and overrides depend on the order.
    std::vector<Scope> scopes_;
    std::vector<Pending> refs_;
    Current current_;
    size_t depth_ = 0;  // levels of "children" around the object being built
};

}  // namespace

SceneLoader::SceneLoader(const ComponentRegistry& registry, std::string assetRoot)
    : registry_(registry), assetRoot_(std::move(assetRoot)) {}

ParsedSceneFiles SceneLoader::Parse(const std::string& file,
                                    const std::function<void(float)>& progress) const {
    std::string text;
    if (const std::string problem = PathProblem(file, "scene file"); !problem.empty())
        throw SceneError(file, "", "", problem);
    const std::string full = JoinPath(assetRoot_, file);
    // A scene that cannot be read is thrown at once. A template that cannot be read is kept as an
    // entry instead, since only the build knows which object names it.
    if (!ReadWholeFile(full, text))
        throw SceneError(
            file, "", "",
            "cannot read '" + full + "': check the file name and the asset root (AIRPORT_ASSETS)");
    ParsedSceneFiles out = ParseText(text, file, progress);
    return out;
}

ParsedSceneFiles SceneLoader::ParseText(std::string_view text, const std::string& fileName,
                                        const std::function<void(float)>& progress) const {
    ParsedSceneFiles out;
    ParsedSceneFiles::Data& d = *out.data_;
    // ParseText does not open this file. The name labels errors and supplies the scene's name when
    // the JSON has none.
    d.sceneFile = fileName;
    std::string error;
    d.scene = ParseJsonText(text, error);
    if (!d.scene) throw SceneError(fileName, "", "", error);

    std::vector<std::string> queue;
    if (d.scene->is_object()) {
        if (auto objs = d.scene->find("objects"); objs != d.scene->end() && objs->is_array())
            for (const Json& def : *objs) CollectTemplates(def, queue);
        else if (d.scene->contains("template") || d.scene->contains("components") ||
                 d.scene->contains("children"))
            CollectTemplates(*d.scene, queue);  // a template file read on its own
    }
    size_t done = 0;
    while (!queue.empty()) {
        std::string name = std::move(queue.back());
        queue.pop_back();
        // A name can be queued many times, and templates can name each other in a circle. Taking
        // each name once lets the loop end in both cases; BuildInstance reports the circle.
        if (d.templates.count(name)) continue;
        FileEntry entry;
        std::string body;
        const std::string full = JoinPath(assetRoot_, name);
        if (std::string problem = PathProblem(name, "template"); !problem.empty()) {
            entry.error = std::move(problem);
        } else if (!ReadWholeFile(full, body)) {
            entry.error = "cannot read template '" + full + "': check the file name";
        } else {
            entry.json = ParseJsonText(body, entry.error);
            if (!entry.json)
                entry.error = "template '" + name + "': " + entry.error;
            else
                CollectTemplates(*entry.json, queue);
        }
        // Failures are stored too, so a bad file is not tried again for the next object that names
        // it. `name` is moved only here because the messages above still use it.
        d.templates.emplace(std::move(name), std::move(entry));
        ++done;
        // The share of names dealt with among those known so far: one done with two still queued
        // gives 1/3. Repeated names count in the queue until they are popped.
        if (progress) progress(static_cast<float>(done) / static_cast<float>(done + queue.size()));
    }
    // Also reports completion for a scene without templates, for which the loop never ran.
    if (progress) progress(1.f);
    return out;
}

// The parsed files are only read, so the same ParsedSceneFiles can be built again into a separate
// tree.
LoadedScene SceneLoader::Build(const ParsedSceneFiles& files) const {
    Builder b(*files.data_, registry_);
    return b.BuildScene();
}

LoadedScene SceneLoader::Load(const std::string& file) const {
    // The temporary from Parse lives until the end of the full expression, by which time the
    // Builder and its pointers into it are gone.
    return Build(Parse(file));
}

LoadedScene SceneLoader::LoadText(std::string_view text, const std::string& fileName) const {
    return Build(ParseText(text, fileName, {}));
}

std::unique_ptr<SceneObject> SceneLoader::LoadTemplate(const std::string& file) const {
    ParsedSceneFiles files = Parse(file);
    // `files` is declared before the Builder and so outlives it, which its references require.
    Builder b(*files.data_, registry_);
    return b.BuildTemplate();
}

// Runs a full load and discards the objects, so it finds build errors such as an unresolved
// reference as well as bad syntax. An empty string means the scene loads; exceptions other than
// SceneError pass through to the caller.
std::string CheckSceneFile(const ComponentRegistry& registry, const std::string& assetRoot,
                           const std::string& file) {
    try {
        SceneLoader(registry, assetRoot).Load(file);
        return {};
    } catch (const SceneError& e) {
        return e.what();
    }
}

}  // namespace engine
