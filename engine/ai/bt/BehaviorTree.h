#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/ai/bt/Tree.h"
#include "engine/core/Behaviour.h"

namespace engine {

// A unit's behaviour tree as a component: its own tree built from an asset, ticked once per
// frame in Update while the tree is enabled. The tree rests until EnableBehavior, or from its
// first Update when StartWhenEnabled is set.
class BehaviorTree : public Behaviour {
public:
    bool StartWhenEnabled = false;
    // Name of a "*.tree.json" asset in the resource catalogue, built when the component wakes.
    std::string TreeAssetName;

    // Builds this object's tree from a "*.tree.json" text; a broken asset is logged and leaves
    // the component without tree. Replaces (and stops) any earlier tree.
    bool SetTreeAsset(std::string_view json);
    bool SetTree(const bt::TreeDefinition& definition);
    bt::Tree* GetTree() const { return mTree.get(); }

    void EnableBehavior();
    void DisableBehavior();
    bool IsEnabled() const { return mTree && mTree->IsEnabled(); }

    // Variables by name; false when there is no tree or the name holds another type.
    template <class T>
    bool SetVariableValue(const std::string& name, T&& value) {
        return mTree && mTree->SetVariableValue(name, std::forward<T>(value));
    }
    template <class T>
    const T* GetVariableValue(std::string_view name) const {
        return mTree ? mTree->GetVariableValue<T>(name) : nullptr;
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<bt::Tree> mTree;
};

}  // namespace engine
