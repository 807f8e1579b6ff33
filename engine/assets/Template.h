#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Variant.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Transform;

// One object of a template or scene file. Component fields hold values; a reference to another
// object of the same file is {"$ref": "Child/Path"} (relative to the file's root object, "" for the
// root itself) and becomes that object (or its component of the field's type) when instantiated.
struct TemplateNode {
    struct ComponentSpec {
        std::string type;
        Variant::Object fields;
    };
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position;
    Vector3 rotation;  // Euler degrees
    Vector3 scale = Vector3::One();
    std::vector<ComponentSpec> components;
    std::vector<TemplateNode> children;
};

// An object template ("*.prefab.json"). Parsing checks every component type and field name against
// the registry, so a broken template is refused at load with the file and object path.
class ObjectTemplate : public Asset {
public:
    TemplateNode root;
    std::string source;
    static std::shared_ptr<ObjectTemplate> Parse(std::string_view text, const std::string& source,
                                                 std::string& error);
};

// A scene file ("*.scene.json"): its root objects. A root may instead place an object template by
// name ({"template": "Hero_1001", "name": ..., "position": ..., "rotation": ...}),
// made from the world's resources when the scene loads, after the file's other roots.
class SceneAsset : public Asset {
public:
    struct TemplateRoot {
        std::string templateName;
        std::string name;  // empty: the template's own
        Vector3 position;
        Vector3 rotation;  // Euler degrees
    };
    std::vector<TemplateNode> roots;
    std::vector<TemplateRoot> templateRoots;
    std::string source;
    static std::shared_ptr<SceneAsset> Parse(std::string_view text, const std::string& source,
                                             std::string& error);
};

// Creates the template's objects under the parent (local pose from the file) and wakes them:
// creation, Awake and OnEnable run synchronously inside the call, after every field is set. A copy
// of an inactive template stays inactive.
GameObject* Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);
GameObject* Instantiate(const ObjectTemplate& objectTemplate, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
// As above, with prepare run on the new root after every field is set and before any of the
// objects wakes (a networked object learns its owner there, so its Awake can read it).
GameObject* Instantiate(const ObjectTemplate& objectTemplate, Vector3 position, Quaternion rotation,
                        const std::function<void(GameObject&)>& prepare, Transform* parent = nullptr);
// Copies a live object and its children with their registered fields; references inside the copied
// tree point into the copy.
GameObject* Instantiate(GameObject& original, Transform* parent = nullptr);
// Instantiates one node (used by the scene loader).
GameObject* InstantiateNode(const TemplateNode& node, const std::string& source, Transform* parent);
// Instantiates a scene root that places a template; none, logged, when the template is missing.
GameObject* InstantiateTemplateRoot(const SceneAsset::TemplateRoot& root, const std::string& source);

}  // namespace engine
