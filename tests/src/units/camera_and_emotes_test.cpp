// The battle camera follows this client's live hero and glides its offset with VISION; the emote
// index answers by type and index from the built-in rows.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/Camera.h"
#include "src/units/CameraControl.h"
#include "src/units/EmoHelper.h"
#include "src/units/FaceCamera.h"
#include "src/units/UnitManager.h"
#include "tests/src/units/UnitFixture.h"

namespace {

using engine::Vector3;
using game::CameraControl;

// Compares the length of the difference, so the 1e-3 tolerance is one distance over the three axes
// together rather than a limit per axis.
bool Near(Vector3 a, Vector3 b) {
    return (a - b).Magnitude() < 1e-3f;
}

// Every test starts with a camera rig and one hero at (4, 0, 2) registered as the local player. A
// test then moves the hero or calls the rig, steps frames, and reads the rig's transform or its
// CameraPosition offset.
class CameraControlTest : public tumbleroo::test::UnitFixture {
protected:
    void SetUp() override {
        Mount();
        rig = &Make("Core/CameraRig");
        // A base unit as the local hero: the real one moves the camera by its vision.
        hero = &Make("Hero_1001", {4, 0, 2}, [](engine::GameObject& object) {
            auto* info = object.GetComponent<game::UnitInfo>();
            info->UnitType = static_cast<game::EUnitType>(-1);
            info->Unit = std::make_shared<game::Unit>(*info);
        });
        // shared_from_this needs a unit already held by a shared_ptr, which the make_shared in the
        // callback above provides.
        game::UnitManager::Instance().LocalPlayer(UnitOf(*hero).shared_from_this());
        // Gravity would pull the hero down while frames run and spoil the fixed position (-3, 10,
        // -8) expected after the revival.
        hero->GetComponent<engine::Rigidbody>()->useGravity(false);
    }
    CameraControl& Rig() { return *CameraControl::Instance(); }
    Vector3 HeroAt() { return hero->transform().position(); }

    engine::GameObject* rig = nullptr;
    engine::GameObject* hero = nullptr;
};

TEST_F(CameraControlTest, TheRigFollowsTheLiveHeroAndWaitsWhileItIsDead) {
    ASSERT_EQ(game::UnitManager::Instance().LocalPlayer().get(), &UnitOf(*hero));
    ASSERT_NE(Rig().Camera(), nullptr);
    Frame();
    // With the hero at (4, 0, 2) the offset (0, 10, -8) puts the rig at (4, 10, -6).
    EXPECT_TRUE(Near(rig->transform().position(), HeroAt() + Vector3(0, 10, -8)));
    EXPECT_TRUE(Near(rig->transform().forward(), (HeroAt() - rig->transform().position()).Normalized()));

    UnitOf(*hero).OnDead();
    // Taken before the hero moves, so a rig that still followed it would leave this point within
    // the three frames.
    const Vector3 still = rig->transform().position();
    hero->transform().position({-3, 0, 0});
    Frames(3);
    EXPECT_TRUE(Near(rig->transform().position(), still));
    UnitOf(*hero).OnRevive();
    Rig().OnRevive();
    Frame();
    EXPECT_TRUE(Near(rig->transform().position(), Vector3(-3, 10, -8)));
}

TEST_F(CameraControlTest, VisionGlidesTheOffsetInThreeSecondsFromWhereverItIs) {
    Frame();
    const double start = Now();
    // An argument of 2 raises the offset by 2 and draws it back by 2, from (0, 10, -8) to (0, 12,
    // -10).
    Rig().ApplyCameraPosition(2);
    RunTo(start + 1.5);
    const Vector3 halfway = Rig().CameraPosition;
    // An even glide would be at height 11 after half of its 3 s; the margin of 0.5 on both sides
    // tolerates frame steps.
    EXPECT_GT(halfway.y, 10.5f);
    EXPECT_LT(halfway.y, 11.5f);
    RunTo(start + 3.05);
    EXPECT_TRUE(Near(Rig().CameraPosition, {0, 12, -10}));
    // One more frame lets the rig take up the offset that the glide has just finished.
    Frame();
    EXPECT_TRUE(Near(rig->transform().position(), HeroAt() + Vector3(0, 12, -10)));

    const double back = Now();
    Rig().ApplyCameraPosition(0);
    RunTo(back + 1);
    Rig().ApplyCameraPosition(0);  // a recomputation restarts the glide from the point reached
    const Vector3 reached = Rig().CameraPosition;
    EXPECT_LT(reached.y, 12);
    RunTo(back + 2);
    EXPECT_LT(Rig().CameraPosition.y, reached.y);
    EXPECT_GT(Rig().CameraPosition.y, 10.01f) << "the restarted glide takes 3 s of its own";
    // The second call came one second after back, so its own 3 s end at back + 4, with 0.05 s to
    // spare for frame steps.
    RunTo(back + 4.05);
    EXPECT_TRUE(Near(Rig().CameraPosition, {0, 10, -8}));
}

TEST_F(CameraControlTest, AUnitIsVisibleWhileTheCameraSeesIt) {
    game::Unit& monster = UnitOf(Make("Monster_2001", {4, 0, -40}));  // behind the camera
    RunTo(Now() + 1.1);
    EXPECT_TRUE(UnitOf(*hero).IsVisible);
    EXPECT_FALSE(monster.IsVisible);
    monster.Transform()->position({5, 0, 3});
    // Visibility is refreshed at intervals, so half a second after the move the old answer still
    // stands; the further 0.6 s reach past the next refresh.
    RunTo(Now() + 0.5);
    EXPECT_FALSE(monster.IsVisible) << "until the next refresh";
    RunTo(Now() + 0.6);
    EXPECT_TRUE(monster.IsVisible);
}

TEST_F(CameraControlTest, ALabelFacesTheScreenWhateverItsParentDoes) {
    engine::GameObject& parent = engine::GameObject::Create("Parent");
    engine::GameObject& label = engine::GameObject::Create("Label");
    label.transform().SetParent(&parent.transform(), false);
    label.AddComponent<game::FaceCamera>();
    const engine::Transform& camera = Rig().Camera()->transform();
    for (float yaw : {0.0f, 70.0f, 200.0f}) {
        // The label inherits this tilt and yaw as a child, so it can match the camera's forward
        // only if its world rotation is set again in the frame.
        parent.transform().rotation(engine::Quaternion::Euler(10, yaw, 0));
        Frame();
        EXPECT_TRUE(Near(label.transform().forward(), camera.forward())) << yaw;
    }
}

class EmoHelperTest : public tumbleroo::test::UnitFixture {};

TEST_F(EmoHelperTest, EmotesAreFoundByTypeAndIndexInTableOrder) {
    Mount();
    game::EmoHelper::Init();
    struct Case {
        int type, index;
        const char* text;
    };
    // Indices count from 0 within a type. An index past the end, such as 3 for type 1, a negative
    // index and the unknown type 9 give an empty text.
    const Case cases[] = {
        {1, 0, "冲啊！"}, {1, 2, "别跑！"}, {2, 1, "大意了！"}, {1, 3, ""},
        {1, -1, ""},      {9, 0, ""},       {9, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::EmoHelper::GetEmo(c.type, c.index), c.text) << c.type << " " << c.index;
    // An unknown type draws -1, which GetEmo answers with an empty text, so the two calls can be
    // chained without a check.
    EXPECT_EQ(game::EmoHelper::GetIndex(9), -1);
    std::set<int> drawn;
    // If both indices are equally likely, 50 draws miss one of them with a chance of 2 in 2^50, so
    // the set can be compared exactly.
    for (int i = 0; i < 50; ++i) drawn.insert(game::EmoHelper::GetIndex(2));
    EXPECT_EQ(drawn, (std::set<int>{0, 1}));
}

}  // namespace
