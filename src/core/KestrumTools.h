#pragma once
#include <any>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/World.h"
#include "src/core/UserData.h"

namespace game {

// A scene object, or a component standing for its object.
template <class T>
concept SceneThing = std::is_base_of_v<engine::GameObject, T> || std::is_base_of_v<engine::Component, T>;

// How the game creates, names, moves, shows, hides and destroys scene objects, finds components by
// child path and makes objects from templates. Stateless.
class KestrumTools {
public:
    KestrumTools() = delete;

    template <SceneThing T>
    static engine::GameObject& Object(T& target) {
        if constexpr (std::is_base_of_v<engine::GameObject, T>)
            return target;
        else
            return target.gameObject();
    }

    template <SceneThing T>
    static void SetActive(T& target, bool value) {
        Object(target).SetActive(value);
    }

    // A copy of a live object (or of a template at hand) under the parent, sitting at the parent's
    // origin with no rotation and unit scale whatever pose the original has.
    template <SceneThing T, SceneThing P>
    static engine::Transform* AddChild(T& original, P& parent) {
        engine::GameObject* copy = engine::Instantiate(Object(original), &Object(parent).transform());
        return ResetPose(copy);
    }
    template <SceneThing P>
    static engine::Transform* AddChild(const engine::ObjectTemplate& objectTemplate, P& parent) {
        return ResetPose(engine::Instantiate(objectTemplate, &Object(parent).transform()));
    }

    // The built-in template of that name, loaded asynchronously and copied under the parent (or as
    // a root object) at the parent's origin. A missing template logs and yields none; a parent
    // destroyed while the template loads faults the task.
    static engine::Task<engine::Transform*> AddChild(std::string name, engine::Transform* parent);
    template <SceneThing P>
    static engine::Task<engine::Transform*> AddChild(std::string name, P& parent) {
        return AddChild(std::move(name), &Object(parent).transform());
    }
    static engine::Task<engine::Transform*> AddChild(std::string name) {
        return AddChild(std::move(name), nullptr);
    }

    // The layer of the object and every descendant, inactive ones included.
    template <SceneThing T>
    static void SetLayer(T& target, int layer) {
        SetLayerOf(Object(target), layer);
    }

    // Replays from their start the tween animations of the object and its active descendants.
    template <SceneThing T>
    static void DOReset(T& target) {
        DOResetOf(Object(target));
    }

    // The alpha of every canvas group on the object and its active descendants.
    template <SceneThing T>
    static void SetAlpha(T& target, float value) {
        SetAlphaOf(Object(target), value);
    }

    // The whole object goes at the end of the frame, or after time seconds.
    template <SceneThing T>
    static void Destroy(T& target, float time = 0) {
        engine::GameObject& go = Object(target);
        go.GetWorld().Destroy(&go, time);
    }

    template <SceneThing T, class N>
    static void SetName(T& target, const N& name) {
        Object(target).name(engine::Log::Format("{0}", name));
    }

    // Makes the target a child of the parent, keeping its pose in the world.
    template <SceneThing T, SceneThing P>
    static void SetParent(T& target, P& parent) {
        Object(target).transform().SetParent(&Object(parent).transform(), true);
    }
    template <SceneThing T>
    static void SetParentNull(T& target) {
        Object(target).transform().SetParent(nullptr, true);
    }

    // Stores the value in the object's UserData (added when missing); null clears it.
    template <SceneThing T, class D>
    static void SetUserData(T& target, D data) {
        engine::GameObject& go = Object(target);
        UserData* holder = go.GetComponent<UserData>();
        if (!holder) holder = &go.AddComponent<UserData>();
        if constexpr (std::is_same_v<std::decay_t<D>, std::nullptr_t>)
            holder->Data.reset();
        else
            holder->Data = std::move(data);
    }

    // The stored value; none without UserData or value. A value of another type is the caller's
    // mistake and throws std::bad_any_cast.
    template <class D, SceneThing T>
    static D* GetUserData(T& target) {
        UserData* holder = Object(target).template GetComponent<UserData>();
        if (!holder || !holder->Data.has_value()) return nullptr;
        D* value = std::any_cast<D>(&holder->Data);
        if (!value) throw std::bad_any_cast();
        return value;
    }

    // The component of the descendant at the child path ("Root/Image/TextContent"); none when the
    // descendant or its component is missing.
    template <class C, SceneThing T>
    static C* GetComponent(T& target, std::string_view path) {
        return Object(target).template GetComponent<C>(path);
    }

    template <class C>
    static C& AddComponent(engine::Component& target) {
        return target.gameObject().AddComponent<C>();
    }

private:
    static engine::Transform* ResetPose(engine::GameObject* copy);
    static void SetLayerOf(engine::GameObject& go, int layer);
    static void DOResetOf(engine::GameObject& go);
    static void SetAlphaOf(engine::GameObject& go, float value);
};

}  // namespace game
