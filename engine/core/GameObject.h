#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

// A node of the scene: name, tag, layer (0..31), its own active flag, a transform and components.
// Game objects are owned by their world; create them with GameObject::Create or by instantiating a
// template, and end them with World::Destroy.
class GameObject final : public Object {
public:
    // A new active root object in the current world's active scene.
    static GameObject& Create(std::string name = "GameObject");
    // First active object with this name, searching every scene; none when absent.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    ~GameObject() override;

    const std::string& name() const { return mName; }
    void name(std::string value) { mName = std::move(value); }
    const std::string& tag() const { return mTag; }
    void tag(std::string value) { mTag = std::move(value); }
    bool CompareTag(std::string_view t) const { return mTag == t; }
    int layer() const { return mLayer; }
    void layer(int value);

    bool activeSelf() const { return mActiveSelf; }
    bool activeInHierarchy() const { return mActiveInHierarchy; }
    // Activation changes run OnEnable/OnDisable (and Awake on first activation) synchronously for the
    // whole subtree whose active-in-hierarchy state changes.
    void SetActive(bool value);

    Transform& transform() { return *mTransform; }
    const Transform& transform() const { return *mTransform; }
    // Scene handle: the scene loaded with this object, or the one kept across loads.
    int scene() const { return mScene; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // Adds a component created by the registry from its class name; none for an unknown name.
    Component* AddComponent(std::string_view className);

    // The first component that is a T, in the order they were added. Lookups are remembered per
    // type until the object's components change, so the casts run once per type, not per call.
    template <class T>
    T* GetComponent() const {
        return static_cast<T*>(LookUp<T>().first);
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        const Lookup& lookup = LookUp<T>();
        if (!lookup.first) return out;
        out.push_back(static_cast<T*>(lookup.first));
        for (std::size_t i = lookup.firstIndex + 1; i < mComponents.size(); ++i)
            if (auto p = dynamic_cast<T*>(mComponents[i].get())) out.push_back(p);
        return out;
    }
    // Component on the child at path "A/B/C"; none when the child or the component is missing.
    template <class T>
    T* GetComponent(std::string_view childPath) const {
        Transform* t = mTransform->Find(childPath);
        return t ? t->gameObject().template GetComponent<T>() : nullptr;
    }
    // Depth-first, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !mActiveInHierarchy) return nullptr;
        if (auto p = GetComponent<T>()) return p;
        for (Transform* child : mTransform->children())
            if (auto p = child->gameObject().template GetComponentInChildren<T>(includeInactive)) return p;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(includeInactive, out);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = mTransform; t; t = t->parent())
            if (auto p = t->gameObject().template GetComponent<T>()) return p;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return mComponents; }

private:
    friend class World;
    friend class Transform;
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    // Drops the remembered lookups; called whenever mComponents changes.
    void ComponentsChanged() { mLookups.clear(); }

    // One remembered lookup: a type (by its type_info's address; a type seen through two addresses
    // merely takes two entries) and its first component, or none.
    struct Lookup {
        const std::type_info* type;
        void* first;
        std::size_t firstIndex;
    };
    template <class T>
    const Lookup& LookUp() const {
        const std::type_info* type = &typeid(T);
        for (const Lookup& lookup : mLookups)
            if (lookup.type == type) return lookup;
        Lookup made{type, nullptr, 0};
        for (std::size_t i = 0; i < mComponents.size(); ++i)
            if (T* p = dynamic_cast<T*>(mComponents[i].get())) {
                made.first = const_cast<void*>(static_cast<const void*>(p));
                made.firstIndex = i;
                break;
            }
        mLookups.push_back(made);
        return mLookups.back();
    }
    template <class T>
    void CollectInChildren(bool includeInactive, std::vector<T*>& out) const {
        if (!includeInactive && !mActiveInHierarchy) return;
        for (auto p : GetComponents<T>()) out.push_back(p);
        for (Transform* child : mTransform->children())
            child->gameObject().template CollectInChildren<T>(includeInactive, out);
    }

    std::string mName;
    std::string mTag = "Untagged";
    int mLayer = 0;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = false;
    int mScene = 0;
    Transform* mTransform = nullptr;
    // Before the components, so that it outlives them.
    mutable std::vector<Lookup> mLookups;
    std::vector<std::unique_ptr<Component>> mComponents;
};

template <class T>
T* Component::GetComponent() const {
    return mGameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return mGameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return mGameObject->GetComponentInParent<T>();
}

// Template and network references travel as instance ids. A reference field of a component type
// that is given a game object takes that object's component of the type.
template <class T>
struct VariantTraits<Ref<T>> {
    static bool From(const Variant& v, Ref<T>& out) {
        if (v.IsNull()) return out = nullptr, true;
        const ObjectId* id = v.Get<ObjectId>();
        if (!id) return false;
        Object* o = FindLiveObject(CurrentWorldOrNull(), id->value);
        if (!o) return out = nullptr, true;
        if (auto* typed = dynamic_cast<T*>(o)) return out = typed, true;
        if constexpr (std::is_base_of_v<Component, T>) {
            if (auto* go = dynamic_cast<GameObject*>(o)) return out = go->GetComponent<T>(), true;
            if (auto* c = dynamic_cast<Component*>(o)) return out = c->gameObject().GetComponent<T>(), true;
        }
        return false;
    }
    static Variant To(const Ref<T>& r) { return Variant(ObjectId{r.Get() ? r.InstanceId() : 0}); }
};

}  // namespace engine
