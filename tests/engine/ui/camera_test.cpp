/*
 * Checks the camera's projections in both directions, the choice of the main camera and the
 * mapping of a screen point onto a rectangle's plane. The screen is 1280x720, and a new camera
 * sits at the origin looking along +Z. Viewport results run from 0 to 1 across the view, screen
 * results are in pixels, and both carry the depth along the view direction in z.
 */
#include <gtest/gtest.h>

#include "engine/ui/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

class CameraTest : public tumbleroo::test::UiFixture {
protected:
    Camera& MakeCamera(bool orthographic) {
        GameObject& go = GameObject::Create("Camera");
        auto& cam = go.AddComponent<Camera>();
        cam.orthographic = orthographic;
        return cam;
    }
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraTest, PerspectiveProjectsToViewportAndScreenWithDepth) {
    Camera& cam = MakeCamera(false);
    cam.fieldOfView = 90;  // at depth d the view is 2d high and 2d * 16/9 wide
    const float aspect = 1280.0f / 720.0f;
    struct Case {
        Vector3 world, viewport;
    } cases[] = {
        {{0, 0, 10}, {0.5f, 0.5f, 10}},
        {{0, 10, 10}, {0.5f, 1, 10}},
        {{-10 * aspect, -5, 10}, {0, 0.25f, 10}},
        {{0, 0, -4}, {0.5f, 0.5f, -4}},  // behind: depth says so
    };
    // At depth 10 the view reaches 10 up and down, so y = -5 lies at (-5 + 10) / 20 = 0.25 of its
    // height.
    for (const Case& c : cases) ExpectNear(cam.WorldToViewportPoint(c.world), c.viewport);
    ExpectNear(cam.WorldToScreenPoint({0, 10, 10}), {640, 720, 10});
    // Back from the screen to the world at the same depth.
    ExpectNear(cam.ScreenToWorldPoint({320, 180, 10}), {-5 * aspect, -5, 10});
}

TEST_F(CameraTest, OrthographicIgnoresDepthAndFollowsItsTransform) {
    Camera& cam = MakeCamera(true);
    cam.orthographicSize = 5;
    cam.transform().position({100, 0, 0});
    cam.transform().rotation(Quaternion::Euler(0, 90, 0));  // looks along +X; its right is -Z
    // The size is half the view's height, so 5 above the centre is the top edge; 110 - 100 gives
    // the depth of 10.
    ExpectNear(cam.WorldToViewportPoint({110, 5, 0}), {0.5f, 1, 10});
    ExpectNear(cam.WorldToViewportPoint({130, 0, 0}), {0.5f, 0.5f, 30});
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
    Camera& plain = MakeCamera(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& tagged = MakeCamera(false);
    tagged.gameObject().tag("MainCamera");
    EXPECT_EQ(Camera::main(), &tagged);
    tagged.enabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // The disabled camera still has the tag, so this also shows that it does not hide an enabled
    // one.
    plain.gameObject().tag("MainCamera");
    EXPECT_EQ(Camera::main(), &plain);
}

TEST_F(CameraTest, ScreenPointOnARectangleThroughACameraReportsFailure) {
    Camera& cam = MakeCamera(false);
    GameObject& canvas = Canvas("World");
    // The type needs its namespace because the fixture's Canvas helper hides the name inside the
    // tests.
    canvas.GetComponent<engine::Canvas>()->renderMode = RenderMode::WorldSpace;
    auto& rect = *canvas.GetComponent<RectTransform>();
    canvas.transform().position({0, 0, 10});
    Vector3 world;
    ASSERT_TRUE(RectTransformUtility::ScreenToWorldPointInRectangle(rect, {640, 360}, &cam, world));
    ExpectNear(world, {0, 0, 10});
    // A plane seen edge on cannot take the point; a plane behind the camera neither.
    canvas.transform().rotation(Quaternion::Euler(0, 90, 0));
    EXPECT_FALSE(RectTransformUtility::ScreenToWorldPointInRectangle(rect, {640, 360}, &cam, world));
    // Facing the camera again, the plane can now fail only because it lies behind.
    canvas.transform().rotation(Quaternion::Identity());
    canvas.transform().position({0, 0, -10});
    EXPECT_FALSE(RectTransformUtility::ScreenToWorldPointInRectangle(rect, {640, 360}, &cam, world));
}

}  // namespace
