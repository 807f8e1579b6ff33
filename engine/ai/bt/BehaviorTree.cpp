/*
 * Ties one behaviour tree to the life of a game object. The tree comes from a named asset in
 * Awake, or from a caller through SetTreeAsset or SetTree; Start may enable it and Update ticks
 * it. Enabling, disabling and ticking do nothing while there is no tree.
 */
#include "engine/ai/bt/BehaviorTree.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/World.h"

namespace engine {

bool BehaviorTree::SetTreeAsset(std::string_view json) {
    std::string error;
    const auto definition = bt::ParseTreeAsset(json, error);
    if (!definition) {
        Log::Error("BehaviorTree: tree asset of {0} refused: {1}", gameObject().name(), error);
        if (mTree) mTree->DisableBehavior();
        mTree.reset();
        return false;
    }
    return SetTree(*definition);
}

// The old tree is stopped while it still exists, so its running tasks get their OnEnd and OnReset.
// The new tree is not enabled here, even if the old one was: the caller has to do that. After a
// failed build the component holds no tree.
bool BehaviorTree::SetTree(const bt::TreeDefinition& definition) {
    if (mTree) mTree->DisableBehavior();
    std::string error;
    // Seeded by the object so that a replayed match draws the same random branches.
    mTree = bt::Tree::Create(definition, static_cast<std::uint32_t>(GetInstanceID()), error);
    if (!mTree) Log::Error("BehaviorTree: tree of {0} refused: {1}", gameObject().name(), error);
    return mTree != nullptr;
}

void BehaviorTree::EnableBehavior() {
    if (mTree) mTree->EnableBehavior();
}

void BehaviorTree::DisableBehavior() {
    if (mTree) mTree->DisableBehavior();
}

void BehaviorTree::Awake() {
    // A tree set before Awake wins over the asset name.
    if (TreeAssetName.empty() || mTree) return;
    auto asset = GetWorld().Get<Resources>().Load<bt::TreeAssetFile>(TreeAssetName);
    if (!asset) {
        Log::Error("BehaviorTree: no tree asset {0} for {1}", TreeAssetName, gameObject().name());
        return;
    }
    SetTree(asset->Definition);
}

void BehaviorTree::Start() {
    if (StartWhenEnabled) EnableBehavior();
}

void BehaviorTree::Update() {
    if (mTree) mTree->Tick();
}

void BehaviorTree::OnDestroy() {
    // Running tasks end before their tree goes.
    if (mTree) mTree->DisableBehavior();
}

namespace {
const auto kType = Reflect<BehaviorTree>("BehaviorTree")
                       .Base<Behaviour>()
                       .Field("startWhenEnabled", &BehaviorTree::StartWhenEnabled)
                       .Field("tree", &BehaviorTree::TreeAssetName);
}  // namespace

}  // namespace engine
