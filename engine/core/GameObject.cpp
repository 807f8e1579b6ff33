/*
 * Builds game objects, attaches their components and searches the scene by name, path or tag. Each
 * object registers with the current world on construction, and the world then owns it, tracks it
 * as a root and activates it. Changes of activity or components are stored here first and then
 * passed to the world, which runs the resulting callbacks. Searches walk down from the world's
 * roots, depth first.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace engine {

Object::Object() : mWorld(&World::Current()), mInstanceId(mWorld->RegisterObject(*this)) {}
// Unregisters from the world kept at construction, whichever world is current by now.
Object::~Object() {
    mWorld->UnregisterObject(mInstanceId);
}

Transform& Component::transform() const {
    return mGameObject->transform();
}
const std::string& Component::name() const {
    return mGameObject->name();
}
const std::string& Component::tag() const {
    return mGameObject->tag();
}

GameObject::GameObject(std::string name) : mName(std::move(name)) {
    // The transform is wired by hand instead of through Attach, so it is the first component and
    // exists before any other can be added.
    auto t = std::unique_ptr<Transform>(new Transform());
    mTransform = t.get();
    t->mGameObject = this;
    t->mAwoken = true;
    mComponents.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name) {
    World& world = World::Current();
    // The constructor is private, so make_unique could not call it. The reference taken next stays
    // valid when ownership moves to the world, as only the pointer moves.
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject& go = *owned;
    go.mScene = world.ActiveScene();
    world.AddOwned(std::move(owned));
    world.AddRoot(go);
    world.ActivateNew(go);
    return go;
}

void GameObject::layer(int value) {
    // Out-of-range values are clamped, not refused: 40 becomes 31 and -3 becomes 0.
    mLayer = std::clamp(value, 0, 31);
}

void GameObject::SetActive(bool value) {
    // Only this object's own flag is compared and set; the world works out what changes in the
    // hierarchy.
    if (mActiveSelf == value) return;
    mActiveSelf = value;
    GetWorld().OnActiveChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->mGameObject = this;
    mComponents.push_back(std::move(component));
    // Must come before the world is told, since Awake can run inside that call and look components
    // up. A remembered "none" would otherwise hide the new component.
    ComponentsChanged();
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        GetWorld().RegisterBehaviour(*b);
        GetWorld().OnEnabledChanged(*b);
    } else {
        // A plain component has no Awake to wait for, so it counts as awoken at once.
        c->mAwoken = true;
    }
}

Component* GameObject::AddComponent(std::string_view className) {
    auto made = TypeRegistry::Create<Component>(className);
    if (!made) return nullptr;
    Component* raw = made.get();
    Attach(std::move(made));
    return raw;
}

namespace {
GameObject* FindRecursive(const std::vector<GameObject*>& roots, std::string_view name) {
    for (GameObject* root : roots) {
        // An inactive object hides its whole subtree, so its children are not visited.
        if (!root->activeInHierarchy()) continue;
        if (root->name() == name) return root;
        std::vector<GameObject*> children;
        for (Transform* t : root->transform().children()) children.push_back(&t->gameObject());
        if (GameObject* found = FindRecursive(children, name)) return found;
    }
    return nullptr;
}
void CollectTagged(const std::vector<GameObject*>& objects, std::string_view tag,
                   std::vector<GameObject*>& out) {
    for (GameObject* go : objects) {
        // Objects being destroyed are passed over together with their children. The rest are added
        // parent before child.
        if (!go->activeInHierarchy() || go->IsDestroying()) continue;
        if (go->CompareTag(tag)) out.push_back(go);
        std::vector<GameObject*> children;
        for (Transform* t : go->transform().children()) children.push_back(&t->gameObject());
        CollectTagged(children, tag, out);
    }
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    auto roots = World::Current().RootObjects();
    if (nameOrPath.find('/') == std::string_view::npos) return FindRecursive(roots, nameOrPath);
    // A path: its first step names a root ("/Root/Child" or "Root/Child").
    if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
    // Searched again because removing the leading slash shifts positions. "/Root" now has no slash
    // and names a root alone, while "Root/A/B" splits into "Root" and "A/B".
    size_t slash = nameOrPath.find('/');
    std::string_view rootName = nameOrPath.substr(0, slash);
    for (GameObject* root : roots) {
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root->activeInHierarchy() ? root : nullptr;
        // Roots may share a name: when the rest of the path is missing or inactive under this one,
        // the loop tries the next.
        Transform* t = root->transform().Find(nameOrPath.substr(slash + 1));
        if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    // Gathers every match and takes the first, so a lookup costs a full walk of the active
    // objects.
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    CollectTagged(World::Current().RootObjects(), tag, out);
    return out;
}

}  // namespace engine
