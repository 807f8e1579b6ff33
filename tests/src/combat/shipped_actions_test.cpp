// The action data the game ships: every unit kind of the unit table has its file, built into the
// resources and into the downloadable "Action" bundle, and it holds what the game plays by name.
#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/bundles/AssetBundle.h"
#include "src/combat/data/UnitActionInfo.h"
#include "src/scene/GlobalScript.h"
#include "src/core/ResourcesManager.h"
#include "src/data/UnitTables.h"
#include "tests/support/WorldFixture.h"

namespace {

class ShippedActions : public tumbleroo::test::WorldFixture {
protected:
    ShippedActions() { world.Get<engine::Resources>().Mount(TUMBLEROO_BUILT_CONTENT_DIR); }

    game::Data::UnitActionInfo Load(int id) {
        auto asset = game::ResourcesManager::Instance().Load<engine::TextAsset>(
            "Action", "Action_" + std::to_string(id));
        if (!asset) {
            ADD_FAILURE() << "no action data for unit " << id;
            return {};
        }
        return game::GlobalScript::Deserialize<game::Data::UnitActionInfo>(asset->bytes());
    }
};

TEST_F(ShippedActions, EveryUnitKindPlaysFromTheResourcesAndFromTheBundle) {
    auto opened = engine::AssetBundle::Open(
        engine::ReadFileBytes(std::string(TUMBLEROO_BUILT_CONTENT_DIR) + "/bundle/Action"));
    ASSERT_TRUE(opened.bundle) << opened.error;
    const auto& units = game::UnitBaseManager::Instance().GetAllItem();
    ASSERT_FALSE(units.empty());

    for (bool fromBundle : {false, true}) {
        if (fromBundle) game::ResourcesManager::Instance().OnAssetBundle("Action", opened.bundle);
        for (const game::UnitBase& unit : units) {
            SCOPED_TRACE("unit " + std::to_string(unit.ID) + (fromBundle ? " from the bundle" : ""));
            const auto info = Load(unit.ID);
            EXPECT_EQ(info.ID, unit.ID);
            const auto* normal = info.GetActionGroup(0);
            ASSERT_NE(normal, nullptr);
            // The states the code plays by name: a hero's idle, roll and three deaths; a monster's
            // death, whose data removes the body.
            const bool hero = unit.Prefab.starts_with("Hero_"),
                       monster = unit.Prefab.starts_with("Monster_2");
            if (hero) {
                for (const char* state : {"Idle", "IdleShoot", "Rolling", "Dead_0", "Dead_1", "Dead_2"})
                    EXPECT_GE(normal->GetActionIdx(state), 0) << state;
                EXPECT_NE(info.GetActionGroup(-1), nullptr) << "the skill group";
            }
            if (monster) {
                const int death = normal->GetActionIdx("D0000");
                ASSERT_GE(death, 0);
                bool removes = false;
                for (const auto& event : normal->ActionList[death].Events)
                    removes |= event.EventType == game::Data::EEvent::RemoveMyself;
                EXPECT_TRUE(removes);
            }
        }
    }
    for (const auto& line : world.CapturedLog()) ADD_FAILURE() << line;
}

}  // namespace
