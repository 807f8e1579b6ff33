/*
 * Parses template and scene JSON into trees of TemplateNode and builds live objects from them.
 * Parsing checks structure, component types and field names, while field values are only checked
 * when they are set. Each instantiation goes through InstantiateTree: the whole tree is created
 * inactive, then references are resolved and fields set, and the root is activated last. Copying a
 * live object takes the same road, by first capturing it as a node tree. Two loaders registered at
 * the end connect the parsers to the asset system.
 */
#include "engine/assets/Template.h"

#include <fmt/format.h>

#include <functional>
#include <map>

#include "engine/assets/JsonVariant.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The root's path is empty, so its child A is "A" and not "/A", and a child B of that is "A/B".
std::string Join(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "/" + name;
}

// A missing vector counts as success and leaves the default in out; only a value that is present
// and does not convert fails.
bool ReadVector(const Variant* v, Vector3& out) {
    return !v || VariantTraits<Vector3>::From(*v, out);
}

// Fills node from one JSON object and recurses into its children, stopping at the first error. A
// failed node may be half filled, so callers drop it. The returns use the comma operator: the
// message is assigned, then false is returned.
bool ParseNode(const Variant& value, const std::string& path, TemplateNode& node, std::string& error) {
    if (!value.Is<Variant::Object>())
        return error = fmt::format("{}: an object must be a JSON object", path), false;
    if (auto v = value.Find("name")) {
        if (!v->Is<std::string>()) return error = fmt::format("{}: name must be a string", path), false;
        node.name = *v->Get<std::string>();
    }
    // Paths in error messages start with the root's own name, unlike "$ref" paths, where the root
    // is the empty string.
    std::string here = Join(path, node.name);
    if (auto v = value.Find("tag"); v && v->Is<std::string>()) node.tag = *v->Get<std::string>();
    if (auto v = value.Find("layer")) {
        int64_t layer;
        // The range is tested only after the conversion succeeded, so layer is not read before it
        // has a value.
        if (!v->ToInt64(layer) || layer < 0 || layer > 31)
            return error = fmt::format("{}: layer must be 0..31", here), false;
        node.layer = static_cast<int>(layer);
    }
    if (auto v = value.Find("active")) VariantTraits<bool>::From(*v, node.active);
    if (!ReadVector(value.Find("position"), node.position) ||
        !ReadVector(value.Find("rotation"), node.rotation) || !ReadVector(value.Find("scale"), node.scale))
        return error = fmt::format("{}: position, rotation and scale are arrays of three numbers", here),
               false;
    if (auto list = value.Find("components")) {
        auto* items = list->Get<Variant::Array>();
        if (!items) return error = fmt::format("{}: components must be an array", here), false;
        for (const Variant& c : *items) {
            auto type = c.Find("type");
            if (!type || !type->Is<std::string>())
                return error = fmt::format("{}: a component without a type", here), false;
            const TypeInfo* info = TypeRegistry::Find(*type->Get<std::string>());
            // A component type must be registered, have a factory to create it and derive from
            // Component.
            if (!info || !info->factory || !info->IsA(typeid(Component)))
                return error = fmt::format("{}: unknown component {}", here, *type->Get<std::string>()),
                       false;
            TemplateNode::ComponentSpec entry{info->name, {}};
            if (auto fields = c.Find("fields")) {
                auto* members = fields->Get<Variant::Object>();
                if (!members)
                    return error = fmt::format("{}: {}: fields must be an object", here, info->name), false;
                for (auto& [fieldName, fieldValue] : *members) {
                    // Only the field's name is checked here. Whether the value suits the field
                    // shows when SetFields sets it.
                    if (!info->FindField(fieldName))
                        return error = fmt::format("{}: {} has no field {}", here, info->name, fieldName),
                               false;
                    entry.fields.emplace_back(fieldName, fieldValue);
                }
            }
            node.components.push_back(std::move(entry));
        }
    }
    if (auto list = value.Find("children")) {
        auto* items = list->Get<Variant::Array>();
        if (!items) return error = fmt::format("{}: children must be an array", here), false;
        for (const Variant& c : *items) {
            TemplateNode child;
            if (!ParseNode(c, here, child, error)) return false;
            node.children.push_back(std::move(child));
        }
    }
    return true;
}

// What one instantiation builds: objects by path, components with the fields still to set.
struct Build {
    // Keyed by path from the root, which is "". Siblings of the same name share a key, and the one
    // created last keeps it.
    std::map<std::string, GameObject*> byPath;
    // Holds pointers into the node's own field lists, so the TemplateNode must outlive the Build.
    // The string is the object's path, used in log messages.
    std::vector<std::tuple<Component*, const Variant::Object*, std::string>> pending;
};

// Creates the object, its components and then its children, recording each in build. No fields are
// set here, because a field may refer to an object further on in the tree. The returned object is
// still inactive; the caller decides when to activate it.
GameObject& CreateNode(const TemplateNode& node, Transform* parent, const std::string& path, Build& build) {
    GameObject& go = GameObject::Create(node.name);
    go.SetActive(false);  // nothing wakes before the whole tree and its fields exist
    if (parent) go.transform().SetParent(parent, false);
    go.tag(node.tag);
    go.layer(node.layer);
    go.transform().localPosition(node.position);
    go.transform().localEulerAngles(node.rotation);
    go.transform().localScale(node.scale);
    build.byPath[path] = &go;
    for (const auto& entry : node.components) {
        Component* c = go.AddComponent(entry.type);
        // A component that could not be added is left out, and its fields with it.
        if (c) build.pending.emplace_back(c, &entry.fields, path);
    }
    for (const TemplateNode& child : node.children) {
        GameObject& made = CreateNode(child, &go.transform(), Join(path, child.name), build);
        // The child's own flag can be set already, because the root above it is still inactive and
        // holds back waking.
        made.SetActive(child.active);
    }
    return go;
}

// Replaces {"$ref": path} by the id of the object built for that path.
Variant ResolveRefs(const Variant& v, const Build& build, bool& ok) {
    if (auto* o = v.Get<Variant::Object>()) {
        // Only an object with "$ref" as its single member is a reference; with a second member
        // beside it, it is copied as ordinary data.
        if (o->size() == 1 && o->front().first == "$ref") {
            const std::string* path = o->front().second.Get<std::string>();
            auto it = path ? build.byPath.find(*path) : build.byPath.end();
            if (it == build.byPath.end()) {
                // ok is cleared here and not set again during the recursion, so one bad reference
                // deep inside an array fails the whole field value.
                ok = false;
                return {};
            }
            return Variant(ObjectId{it->second->GetInstanceID()});
        }
        Variant::Object out;
        for (auto& [k, e] : *o) out.emplace_back(k, ResolveRefs(e, build, ok));
        return Variant(std::move(out));
    }
    if (auto* a = v.Get<Variant::Array>()) {
        Variant::Array out;
        for (auto& e : *a) out.push_back(ResolveRefs(e, build, ok));
        return Variant(std::move(out));
    }
    return v;
}

// Reads a scene root that places a template by name. It relies on item being a JSON object, which
// the caller knows from having found "template" in it. The template itself is looked up only when
// the scene is instantiated.
bool ParseTemplateRoot(const Variant& item, const Variant& name, SceneAsset::TemplateRoot& root,
                       std::string& error) {
    if (!name.Is<std::string>() || name.Get<std::string>()->empty())
        return error = "template: the name of an object template", false;
    root.templateName = *name.Get<std::string>();
    // Unknown keys are refused, so a "scale" or "components" beside the template gives an error
    // instead of being silently dropped.
    for (const auto& [key, value] : *item.Get<Variant::Object>())
        if (key != "template" && key != "name" && key != "position" && key != "rotation")
            return error = fmt::format("{}: a template root takes only name, position and rotation, not {}",
                                       root.templateName, key),
                   false;
    if (auto v = item.Find("name"); v && v->Is<std::string>()) root.name = *v->Get<std::string>();
    if (!ReadVector(item.Find("position"), root.position) ||
        !ReadVector(item.Find("rotation"), root.rotation))
        return error =
                   fmt::format("{}: position and rotation are arrays of three numbers", root.templateName),
               false;
    return true;
}

// Runs once the whole tree exists, so a reference may point forward as well as back. A field that
// cannot be set is logged and the remaining ones are still tried; the instantiation goes on.
void SetFields(Build& build, const std::string& source) {
    for (auto& [component, fields, path] : build.pending) {
        // Looks the type up by the component's dynamic type, so fields of the actual derived class
        // are found through a Component pointer.
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*component)));
        for (auto& [name, value] : *fields) {
            bool ok = true;
            Variant resolved = ResolveRefs(value, build, ok);
            // Preset for a failed reference, because set, which would supply its own reason, is
            // not called in that case.
            std::string error = "reference to an object outside the file";
            const FieldInfo* field = info ? info->FindField(name) : nullptr;
            if (!ok || !field || !field->set(*component, resolved, error))
                Log::Error("Template: {0}: {1}: {2}.{3}: {4}", source, path, info ? info->name : "?", name,
                           error);
        }
    }
}

// A world-space pose for the root of a new tree, replacing the local one from its node.
struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// The order of the steps matters: fields and prepare must come before the activation, since Awake
// and OnEnable run inside it and may read them. Without a pose the root keeps the node's local
// position and rotation. The node's scale applies either way.
GameObject* InstantiateTree(const TemplateNode& node, const std::string& source, Transform* parent,
                            const Pose* pose = nullptr,
                            const std::function<void(GameObject&)>* prepare = nullptr) {
    Build build;
    GameObject& root = CreateNode(node, parent, "", build);
    if (pose) root.transform().SetPositionAndRotation(pose->position, pose->rotation);
    SetFields(build, source);
    if (prepare && *prepare) (*prepare)(root);
    // With an inactive node this leaves the root inactive, so nothing in the tree wakes during the
    // call.
    root.SetActive(node.active);
    return &root;
}

}  // namespace

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(std::string_view text, const std::string& source,
                                                      std::string& error) {
    Variant doc;
    if (!ParseJson(text, doc, error)) return error = source + ": " + error, nullptr;
    auto t = std::make_shared<ObjectTemplate>();
    t->source = source;
    if (!ParseNode(doc, "", t->root, error)) return error = source + ": " + error, nullptr;
    return t;
}

// Accepts a scene whole or not at all: the first bad root gives a null result with the reason,
// prefixed by the source. An empty "objects" array is valid and gives an empty scene.
std::shared_ptr<SceneAsset> SceneAsset::Parse(std::string_view text, const std::string& source,
                                              std::string& error) {
    Variant doc;
    if (!ParseJson(text, doc, error)) return error = source + ": " + error, nullptr;
    auto scene = std::make_shared<SceneAsset>();
    scene->source = source;
    const Variant* objects = doc.Find("objects");
    auto* items = objects ? objects->Get<Variant::Array>() : nullptr;
    if (!items) return error = source + ": a scene needs an \"objects\" array", nullptr;
    for (const Variant& item : *items) {
        if (auto name = item.Find("template")) {
            SceneAsset::TemplateRoot root;
            if (!ParseTemplateRoot(item, *name, root, error)) return error = source + ": " + error, nullptr;
            scene->templateRoots.push_back(std::move(root));
            continue;
        }
        TemplateNode node;
        if (!ParseNode(item, "", node, error)) return error = source + ": " + error, nullptr;
        scene->roots.push_back(std::move(node));
    }
    return scene;
}

GameObject* InstantiateNode(const TemplateNode& node, const std::string& source, Transform* parent) {
    return InstantiateTree(node, source, parent);
}

// The scene entry's position and rotation always replace the template root's own, even when the
// entry leaves them out and they hold their defaults. The scale stays the template's.
GameObject* InstantiateTemplateRoot(const SceneAsset::TemplateRoot& root, const std::string& source) {
    auto found = World::Current().Get<Resources>().Load<ObjectTemplate>(root.templateName);
    if (!found) {
        Log::Error("Template: {0}: no template {1}", source, root.templateName);
        return nullptr;
    }
    GameObject* made =
        Instantiate(*found, root.position, Quaternion::Euler(root.rotation), [&](GameObject& object) {
            // Renaming in the prepare step lets Awake already see the scene's name for the object.
            if (!root.name.empty()) object.name(root.name);
        });
    return made;
}

GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent) {
    return InstantiateTree(objectTemplate.root, objectTemplate.source, parent);
}

GameObject* Instantiate(const ObjectTemplate& objectTemplate, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    Pose pose{position, rotation};
    return InstantiateTree(objectTemplate.root, objectTemplate.source, parent, &pose);
}

GameObject* Instantiate(const ObjectTemplate& objectTemplate, Vector3 position, Quaternion rotation,
                        const std::function<void(GameObject&)>& prepare, Transform* parent) {
    Pose pose{position, rotation};
    return InstantiateTree(objectTemplate.root, objectTemplate.source, parent, &pose, &prepare);
}

namespace {

// The live tree as a template: every registered field of every component, references into the tree
// turned into paths.
void Capture(GameObject& go, TemplateNode& node, const std::map<int, std::string>& paths) {
    node.name = go.name();
    node.tag = go.tag();
    node.layer = go.layer();
    node.active = go.activeSelf();
    node.position = go.transform().localPosition();
    node.rotation = go.transform().localEulerAngles();
    node.scale = go.transform().localScale();
    // Rewrites object ids inside a field value, at any depth of arrays and objects. An id for the
    // object at path "Arm/Hand" becomes {"$ref": "Arm/Hand"}, which later resolves to the copy's
    // hand. An id from outside the tree, or one whose object is not found, is kept as it is, so
    // the copy refers to the same object as the original.
    std::function<Variant(const Variant&)> remap = [&](const Variant& v) -> Variant {
        if (auto id = v.Get<ObjectId>()) {
            Object* target = World::Current().FindObject(id->value);
            // Paths name objects, not components, so a reference to a component is recorded as its
            // owner's path.
            if (auto* c = dynamic_cast<Component*>(target)) target = &c->gameObject();
            auto it = target ? paths.find(target->GetInstanceID()) : paths.end();
            if (it != paths.end()) return Variant(Variant::Object{{"$ref", Variant(it->second)}});
            return v;
        }
        if (auto a = v.Get<Variant::Array>()) {
            Variant::Array out;
            for (auto& e : *a) out.push_back(remap(e));
            return Variant(std::move(out));
        }
        if (auto o = v.Get<Variant::Object>()) {
            Variant::Object out;
            for (auto& [k, e] : *o) out.emplace_back(k, remap(e));
            return Variant(std::move(out));
        }
        return v;
    };
    for (auto& c : go.components()) {
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*c)));
        // The transform's pose is already in the node, and a type that is unregistered or has no
        // factory could not be created again, so these are left out of the copy.
        if (!info || !info->factory || dynamic_cast<Transform*>(c.get())) continue;
        TemplateNode::ComponentSpec entry{info->name, {}};
        // Walks up the base types, so inherited fields are copied too.
        for (const TypeInfo* t = info; t; t = t->Base())
            for (const FieldInfo& f : t->fields) entry.fields.emplace_back(f.name, remap(f.get(*c)));
        node.components.push_back(std::move(entry));
    }
    for (Transform* child : go.transform().children()) {
        TemplateNode childNode;
        Capture(child->gameObject(), childNode, paths);
        node.children.push_back(std::move(childNode));
    }
}

// Maps each object's instance id to its path, leaving out the root's name. The paths are joined
// just as in CreateNode, so a captured reference matches a key in Build::byPath.
void CollectPaths(GameObject& go, const std::string& path, std::map<int, std::string>& paths) {
    paths[go.GetInstanceID()] = path;
    for (Transform* child : go.transform().children())
        CollectPaths(child->gameObject(), Join(path, child->gameObject().name()), paths);
}

}  // namespace

// Paths are collected for the whole tree before capturing, since a field may refer to an object
// visited later. Without a parent the copy takes the original's world pose; with one, it keeps the
// local pose under the new parent. For an unrotated, unscaled case, an original at local x 1 under
// a parent at 10 is copied to 11 without a parent, and to 6 under a parent at 5.
GameObject* Instantiate(GameObject& original, Transform* parent) {
    std::map<int, std::string> paths;
    CollectPaths(original, "", paths);
    TemplateNode node;
    Capture(original, node, paths);
    Pose pose{original.transform().position(), original.transform().rotation()};
    return InstantiateTree(node, "copy of " + original.name(), parent, parent ? nullptr : &pose);
}

namespace {
// Registers the template parser during static initialisation. A parse error is logged here, and
// the null result tells the caller that the file gave no asset.
const AssetLoaderRegistration kTemplateLoader{
    {"prefab.json", typeid(ObjectTemplate),
     [](const std::vector<uint8_t>& bytes, const std::string& source) -> std::shared_ptr<Asset> {
         std::string error;
         auto t = ObjectTemplate::Parse({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, source,
                                        error);
         if (!t) Log::Error("Template: {0}", error);
         return t;
     }}};
const AssetLoaderRegistration kSceneLoader{
    {"scene.json", typeid(SceneAsset),
     [](const std::vector<uint8_t>& bytes, const std::string& source) -> std::shared_ptr<Asset> {
         std::string error;
         auto s =
             SceneAsset::Parse({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, source, error);
         if (!s) Log::Error("Scene: {0}", error);
         return s;
     }}};
}  // namespace

}  // namespace engine
