#pragma once
#include <string>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// Base of everything attached to a game object. Plain components get no callbacks; Behaviour adds them.
class Component : public Object {
public:
    GameObject& gameObject() const { return *mGameObject; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    GameObject* mGameObject = nullptr;
    bool mAwoken = false;
};

}  // namespace engine
