#pragma once
// This client's hero made from its real template with the battle camera, the pools and the three
// aim indicators, armed by hand with weapon models from the pool and driven through the shared
// input state as the joysticks drive it.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "src/combat/AcrLine.h"
#include "src/combat/AcrMesh.h"
#include "src/combat/AcrSkill.h"
#include "src/core/pools/PoolPrefabHelper.h"
#include "src/data/ItemTables.h"
#include "src/records/rows/ItemBase.h"
#include "src/units/InputHelper.h"
#include "src/units/LocalPlayer.h"
#include "src/units/WeaponBase.h"
#include "tests/src/units/UnitFixture.h"

namespace tumbleroo::test {

// Something to stand on, so that every copy of a hero stays where its owner put it.
inline void MakeGround() {
    engine::GameObject& ground = engine::GameObject::Create("Ground");
    ground.layer(engine::LayerMask::NameToLayer("Ground"));
    ground.transform().position({0, -0.1f, 0});
    ground.AddComponent<engine::BoxCollider>().size({60, 0.2f, 60});
}

class LocalPlayerFixture : public UnitFixture {
protected:
    void SetUp() override {
        Mount();
        Make("Core/Pools");
        Make("Core/CameraRig");
        MakeGround();
        arc = &Indicator<game::AcrLine>("AcrLine");
        sector = &Indicator<game::AcrMesh>("AcrMesh");
        skillArc = &Indicator<game::AcrSkill>("AcrSkill");
        NewHero();
    }
    // A fresh hero in place of the last one.
    void NewHero() {
        if (heroObject) {
            world.Destroy(heroObject);
            Frames(1);
        }
        heroObject = &Make("Hero_1001");
        hero = dynamic_cast<game::LocalPlayer*>(&UnitOf(*heroObject));
        ASSERT_NE(hero, nullptr);
        Frames(2);
    }
    void TearDown() override { Release(); }

    // The weapon model of that item in the hand mount (or the holster), its clip full; the first is
    // the main weapon and the one in hand.
    game::WeaponBase& Arm(int itemId, bool inHand = true) {
        const game::ItemBase* row = game::ItemBaseManager::Instance().GetItem(itemId);
        engine::Transform* model = game::PoolPrefabHelper::SpawnPrefab(
            row->Model, *heroObject->transform().Find(inHand ? "WeaponSlot_Hand" : "WeaponSlot_Holster"));
        auto* weapon = model->GetComponent<game::WeaponBase>();
        weapon->Owner(hero->shared_from_this());
        weapon->ItemBase(row);
        weapon->IsSelect = inHand;
        if (!hero->MainWeapon())
            hero->MainWeapon(weapon);
        else
            hero->SubWeapon(weapon);
        if (inHand) hero->ActionStatus()->ChangeActionGroup(row->ActionGround);
        return *weapon;
    }

    // An indicator object as the scenes hold one: its mesh, its material, and for the skill arc
    // the range circle.
    template <class T>
    static T& Indicator(const char* name) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.AddComponent<engine::MeshFilter>();
        object.AddComponent<engine::MeshRenderer>().sharedMaterials(
            {std::make_shared<engine::Material>("Acr")});
        engine::GameObject::Create("CircularRangeIndicator")
            .transform()
            .SetParent(&object.transform(), false);
        return object.AddComponent<T>();
    }
    static engine::Color TintOf(engine::Behaviour& indicator) {
        return indicator.GetComponent<engine::MeshRenderer>()->material()->GetColor("_TintColor");
    }
    static float RangeOf(game::AcrSkill& indicator) {
        return indicator.transform().Find("CircularRangeIndicator")->localScale().x;
    }

    // What the joysticks write.
    static void Move(engine::Vector2 v) { game::InputHelper::DeltaMove(v); }
    static void Drag(engine::Vector2 v) {
        game::InputHelper::IsPointerDownAttack() = true;
        game::InputHelper::DeltaAttack(v);
    }
    static void Release() {
        game::InputHelper::DeltaMove({});
        game::InputHelper::DeltaAttack({});
        game::InputHelper::DeltaSkill({});
        game::InputHelper::IsPointerDownAttack() = false;
        game::InputHelper::IsPointerDownSkill() = false;
    }

    bool Param(const char* name) const { return hero->Animator()->GetBool(name); }
    bool InState(int layer, const char* state) const {
        return hero->Animator()->GetCurrentAnimatorStateInfo(layer).shortNameHash ==
               engine::Animator::StringToHash(state);
    }
    float Yaw() const { return hero->Transform()->eulerAngles().y; }

    engine::GameObject* heroObject = nullptr;
    game::LocalPlayer* hero = nullptr;
    game::AcrLine* arc = nullptr;
    game::AcrMesh* sector = nullptr;
    game::AcrSkill* skillArc = nullptr;
};

}  // namespace tumbleroo::test
