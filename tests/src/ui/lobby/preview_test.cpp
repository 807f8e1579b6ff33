// [ui][lobby] The lobby's 3D stage: what each bind shows, overlapping binds, and turning by drag.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvents.h"
#include "src/records/PlayerData.h"
#include "src/records/UserAttrib.h"
#include "src/ui/framework/WindowRoot.h"
#include "src/ui/lobby/DragRotation.h"
#include "src/ui/lobby/ModelViewControl.h"
#include "src/ui/lobby/UnitNameShow.h"
#include "src/units/UnitInfo.h"
#include "tests/src/core/ClientFixture.h"

namespace {

using namespace tumbleroo::test;

// Gives each test a stage and a window root without a login or a server. Binds are coroutines, so
// a test either waits for one with Await or starts several with Run and steps the world itself.
class Preview : public ClientFixture {
protected:
    Preview() {
        Mount();
        // Needed before any player bind, because the name label is placed under the window root's
        // HUD.
        MakeWindowRoot();
        // The object carries the main stage's name, and the drag test relies on that: its surface
        // is never handed the stage, yet turns it.
        stage = &engine::GameObject::Create(game::ModelViewControl::kMainStage)
                     .AddComponent<game::ModelViewControl>();
    }
    // Runs one bind to its end. If it does not finish in time, the test is marked failed and a
    // default value, null for a pointer, comes back.
    template <class T>
    T Await(engine::Task<T> task) {
        std::optional<T> out;
        Run(std::move(task), out);
        EXPECT_TRUE(Until([&] { return out.has_value(); }));
        return out.value_or(T{});
    }
    // Starts the task and returns without waiting, which lets two binds overlap. The result is
    // written through a reference, so out must outlive the task.
    static engine::FireAndForget Run(engine::Task<auto> task, auto& out) { out = co_await task; }
    std::shared_ptr<game::PlayerData> Account(int role, const std::string& name) {
        auto data = std::make_shared<game::PlayerData>();
        data->Attrib->Role = role;
        data->Attrib->Name = name;
        return data;
    }
    // In degrees, taken from the world rotation.
    float Yaw() const { return stage->transform().rotation().EulerAngles().y; }

    game::ModelViewControl* stage = nullptr;
};

TEST_F(Preview, APlayerBindShowsTheHeroWithItsEscapedNameFacingTheCamera) {
    // Starts from a turn of 40 so that the 180 checked below can only come from the bind.
    stage->transform().rotation(engine::Quaternion::Euler(0, 40, 0));
    auto account = Account(1002, "<b>kiwi</b>");
    std::shared_ptr<game::Unit> unit = Await(stage->BindPlayerData(account));
    ASSERT_TRUE(unit);
    EXPECT_EQ(stage->Model()->name(), "Show_1002");
    EXPECT_EQ(stage->PlayerData(), account);
    EXPECT_NEAR(Yaw(), 180, 0.01);
    ASSERT_TRUE(stage->NameShow());
    // The expected text is split after \x8B because the b that follows is a hex digit and would be
    // read as part of the escape. The second one needs no split, as a slash ends it.
    EXPECT_EQ(stage->NameShow()->gameObject().GetComponent<engine::Text>("Root/Image/TextName")->text,
              "<\xE2\x80\x8B"
              "b>kiwi<\xE2\x80\x8B/b>");
}

// BindUnit leaves the stage's turn alone, unlike the player and pet binds, which set it to 180. A
// failed bind still clears the stage: hero 1003 is gone after pet 4999 is not found.
TEST_F(Preview, BindUnitKeepsTheDraggedTurnAndUnknownRolesLogTheirId) {
    stage->transform().rotation(engine::Quaternion::Euler(0, 40, 0));
    EXPECT_TRUE(Await(stage->BindUnit(1003)));
    EXPECT_NEAR(Yaw(), 40, 0.01);
    EXPECT_FALSE(Await(stage->BindPet(4999)));
    EXPECT_TRUE(world.LogContains("BindUnit: 找不到表格数据UnitBase[4999]"));
    EXPECT_FALSE(stage->Model());
}

TEST_F(Preview, APetStandsRaisedAndEnlarged) {
    EXPECT_TRUE(Await(stage->BindPet(4000)));
    engine::GameObject* pet = stage->Model();
    ASSERT_TRUE(pet);
    // The template number need not match the id: pet 4000 shows Show_3000, while hero 1002 shows
    // Show_1002.
    EXPECT_EQ(pet->name(), "Show_3000");
    EXPECT_EQ(pet->transform().localPosition(), (engine::Vector3{0, 1, 0}));
    EXPECT_EQ(pet->transform().localScale(), (engine::Vector3{1.5f, 1.5f, 1.5f}));
    EXPECT_NEAR(Yaw(), 180, 0.01);
}

TEST_F(Preview, TheLootBoxReplacesTheHeroAndItsLabel) {
    ASSERT_TRUE(Await(stage->BindPlayerData(Account(1001, "kiwi"))));
    // These handles turn false once their object is destroyed, so they can be tested after the
    // bind, when a plain pointer would dangle.
    engine::Ref<engine::GameObject> hero(stage->Model());
    engine::Ref<game::UnitNameShow> label(stage->NameShow());
    engine::Animator* box = Await(stage->BindLootBox());
    ASSERT_TRUE(box);
    // The old hero and label are checked only after another step, which gives their destruction
    // time to take effect.
    world.Step(0.02);
    EXPECT_FALSE(hero);
    EXPECT_FALSE(label);
    EXPECT_FALSE(stage->PlayerData());
    EXPECT_FALSE(stage->NameShow());
}

TEST_F(Preview, OnlyTheLatestOfOverlappingBindsLeavesAModel) {
    std::optional<std::shared_ptr<game::Unit>> first, second;
    Run(stage->BindPlayerData(Account(1001, "a")), first);
    Run(stage->BindPlayerData(Account(1004, "b")), second);
    // This waits for both results to arrive, not for both to be non-null: the overtaken bind also
    // finishes, with a null unit.
    ASSERT_TRUE(Until([&] { return first && second; }));
    world.Step(0.02);
    EXPECT_FALSE(*first);
    EXPECT_TRUE(*second);
    // One model here and one label under the HUD below: the overtaken bind must leave neither
    // behind.
    EXPECT_EQ(stage->transform().childCount(), 1);
    EXPECT_EQ(stage->Model()->name(), "Show_1004");
    EXPECT_EQ(game::WindowRoot::HUD()->childCount(), 1);
}

TEST_F(Preview, DraggingRightTurnsTheStageTheOtherWay) {
    auto& surface = engine::GameObject::Create("Drag").AddComponent<game::DragRotation>();
    engine::PointerEventData drag;
    drag.delta = {30, 5};
    surface.OnDrag(drag);
    // A drag of 30 across gives -30 degrees, one degree per unit, and the 5 upward adds no tilt.
    // Comparing by angle avoids the -30 against 330 ambiguity of Euler values.
    EXPECT_NEAR(
        engine::Quaternion::Angle(stage->transform().localRotation(), engine::Quaternion::Euler(0, -30, 0)),
        0, 0.01);
}

}  // namespace
