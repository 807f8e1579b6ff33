#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "src/ui/lobby/UnitNameShow.h"

namespace game {

struct PlayerData;
class Unit;

// A 3D stage of the lobby scene, found by its object name ("ModelViewMainControl" ...): one model
// at a time, made only when a window binds one. Every bind empties the stage first. Binds overlap
// when a window binds again before the last template has loaded (two fast hero changes): each bind
// takes a fresh token, and a bind whose token is no longer the stage's own throws away what it made
// and yields none, so only the latest bind leaves a model behind.
class ModelViewControl : public engine::Behaviour {
public:
    static constexpr const char* kMainStage = "ModelViewMainControl";
    static constexpr const char* kNameShowTemplate = "UnitNameShow";
    static constexpr const char* kNameAnchor = "UnitNameBox";
    static constexpr const char* kLootBoxTemplate = "LootBox";
    // A pet item's id is its unit's id plus this.
    static constexpr int kPetItemOffset = 1000;

    // The stage of that object name in the running scene, or none.
    static ModelViewControl* Find(const std::string& stageName = kMainStage);

    const std::shared_ptr<game::PlayerData>& PlayerData() const { return mPlayerData; }
    engine::GameObject* Model() const { return mPrefab.Get(); }
    UnitNameShow* NameShow() const { return mUnitNameShow.Get(); }

    engine::Task<std::shared_ptr<Unit>> BindUnit(int role);
    // The hero of the account's role, with the player's name label over it.
    engine::Task<std::shared_ptr<Unit>> BindPlayerData(std::shared_ptr<game::PlayerData> playerData);
    // The hero of that role for that account, without a label.
    engine::Task<std::shared_ptr<Unit>> BindPlayerData(int role,
                                                       std::shared_ptr<game::PlayerData> playerData);
    engine::Task<std::shared_ptr<Unit>> BindPet(int role);
    engine::Task<engine::Animator*> BindLootBox();
    void UnBind();
    void UpdateName(const std::string& name);
    void UpdateEquip();
    void ResetTransform();

    void Awake() override;

private:
    // Empties the stage and takes the token of a new bind.
    std::uint64_t BeginBind();
    bool Current(std::uint64_t token) const { return token == mBindToken; }
    // The model of a template as a child of the stage, or none (also when a later bind took over).
    engine::Task<engine::GameObject*> MakeModel(std::string templateName, std::uint64_t token);
    engine::Task<std::shared_ptr<Unit>> BindUnitAs(int role, std::uint64_t token);
    engine::Task<std::shared_ptr<Unit>> DressAs(int role, std::shared_ptr<game::PlayerData> playerData,
                                                std::uint64_t token);

    engine::Ref<engine::Transform> mTransform;
    engine::Ref<engine::GameObject> mPrefab;
    std::shared_ptr<game::PlayerData> mPlayerData;
    std::shared_ptr<Unit> mUnit;
    engine::Ref<UnitNameShow> mUnitNameShow;
    std::uint64_t mBindToken = 0;
};

}  // namespace game
