// The world as the main camera sees it, under the UI.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/DebugShape.h"
#include "engine/render/sdl/detail/WorldDrawer.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "tests/engine/render/sdl/DisplayFixture.h"

using namespace engine;

namespace {

class WorldDraw : public tumbleroo::test::DisplayFixture {
protected:
    // Straight down from 20 units up, orthographic, 10 units from the centre to the top edge.
    Camera& TopDown() {
        GameObject& go = GameObject::Create("Main Camera");
        go.tag("MainCamera");
        go.transform().position({0, 20, 0});
        // The quarter turn about X points the view along -Y, which leaves world +X to the right
        // and +Z toward the top of the picture.
        go.transform().rotation(Quaternion::Euler(90, 0, 0));
        auto& cam = go.AddComponent<Camera>();
        cam.orthographic = true;
        // On the 720 pixel high display, 10 units take 360 pixels, so one unit is 36 pixels.
        cam.orthographicSize = 10;
        return cam;
    }
    GameObject& Body(const char* name, const char* layer, Vector3 position) {
        GameObject& go = GameObject::Create(name);
        go.layer(LayerMask::NameToLayer(layer));
        go.transform().position(position);
        return go;
    }
    // Half the layer colour over the background, as solid shapes are filled.
    static Rgba8 Fill(Color c) {
        // The shape's colour weighs 0.45 and the background 0.55; adding 0.5 rounds to nearest. A
        // full channel over a background of 28 gives 114.75 + 15.4 + 0.5 = 130.65, stored as 130.
        auto mix = [](float v, uint8_t bg) {
            return static_cast<uint8_t>(v * 255 * 0.45f + bg * 0.55f + 0.5f);
        };
        return {mix(c.r, kBackground.r), mix(c.g, kBackground.g), mix(c.b, kBackground.b), 255};
    }
};

TEST_F(WorldDraw, CollidersAreProjectedInTheirLayersColours) {
    Display& display = Open();
    Camera& cam = TopDown();
    Body("Crate", "ObstructBox", {-5, 0, 0}).AddComponent<BoxCollider>().size({2, 2, 2});
    Body("Slime", "Monster", {5, 0, 0}).AddComponent<SphereCollider>().radius(1);
    Body("Hero", "Unit", {0, 0, 5}).AddComponent<CapsuleCollider>();
    Frame();
    // Projecting through the same camera lets the checks name world points; the screen point it
    // returns is what ReadPixel takes.
    auto pixelOf = [&](Vector3 world) {
        Vector3 s = cam.WorldToScreenPoint(world);
        return display.ReadPixel({s.x, s.y});
    };
    const int box = LayerMask::NameToLayer("ObstructBox"), monster = LayerMask::NameToLayer("Monster"),
              unit = LayerMask::NameToLayer("Unit");
    // The samples sit inside each shape but off its centre. The last check, at z = -5, mirrors the
    // hero's place and would catch a flipped vertical axis.
    EXPECT_TRUE(Near(pixelOf({-5, 0, 0.3f}), Fill(sdl::LayerColor(box)), 3));
    EXPECT_TRUE(Near(pixelOf({5, 0, 0.5f}), Fill(sdl::LayerColor(monster)), 3));
    EXPECT_TRUE(Near(pixelOf({0.3f, 0, 5.2f}), Fill(sdl::LayerColor(unit)), 3));
    EXPECT_EQ(pixelOf({0, 0, -5}), kBackground);
}

TEST_F(WorldDraw, TriggersAreOutlinesBodiesShowTheirFacingAndTheUiIsOnTop) {
    Display& display = Open();
    Camera& cam = TopDown();
    auto pixelOf = [&](Vector3 world) {
        Vector3 s = cam.WorldToScreenPoint(world);
        return display.ReadPixel({s.x, s.y});
    };
    auto& hit = Body("HitVolume", "HitDefinition", {-5, 0, 0}).AddComponent<SphereCollider>();
    // With radius 2 the rim is 72 pixels away from the centre, so the pixel read there cannot
    // belong to the outline.
    hit.radius(2);
    hit.isTrigger(true);
    GameObject& hero = Body("Hero", "Unit", {5, 0, 0});
    hero.AddComponent<CapsuleCollider>();
    // The crate, slime and hero of the test above have no Rigidbody; this one gets it because the
    // facing arrow is drawn for bodies.
    hero.AddComponent<Rigidbody>();
    hero.transform().rotation(Quaternion::Euler(0, 90, 0));  // facing +X
    Frame();
    EXPECT_EQ(pixelOf({-5, 0, 0}), kBackground);  // inside a trigger: nothing filled
    auto litOnRow = [&](float fromX, float toX, float z) {
        int n = 0;
        // A step of 0.02 units is 0.72 pixels, so no column is skipped, though one may be counted
        // twice. Solid fills reach at most about 137 per channel, so a value above 200 comes from
        // a line.
        for (float x = fromX; x <= toX; x += 0.02f) {
            Rgba8 p = pixelOf({x, 0, z});
            if (p.r > 200 && p.g > 200 && p.b > 200) ++n;
        }
        return n;
    };
    // The arrow runs from the centre toward +X, not toward -X.
    EXPECT_GT(litOnRow(5.1f, 5.7f, 0), 5);
    EXPECT_EQ(litOnRow(4.3f, 4.9f, 0), 0);

    // A canvas above the world covers it.
    GameObject& root = Canvas("UIRoot");
    Vector3 s = cam.WorldToScreenPoint({5, 0, 0});
    // Panels are placed from the screen centre and screen points from the lower-left corner, hence
    // the subtraction. World x = 5 is screen x = 820, which gives 180.
    Panel("Cover", root, {s.x - 640, s.y - 360}, {200, 200}).GetComponent<Image>()->color = Color(0, 1, 0, 1);
    Frame();
    EXPECT_EQ(pixelOf({5, 0, 0}), (Rgba8{0, 255, 0, 255}));
}

// Debug shapes are unit boxes and spheres scaled by their object, drawn as outlines in their colour.
TEST_F(WorldDraw, DebugShapesAreOutlinesOfTheirScale) {
    Display& display = Open();
    Camera& cam = TopDown();
    // Walks the row z = 0 through both shapes. The limits on green and blue keep light lines and
    // the background out of the count.
    auto redOnRow = [&](float fromX, float toX) {
        int n = 0;
        for (float x = fromX; x <= toX; x += 0.02f) {
            Vector3 s = cam.WorldToScreenPoint({x, 0, 0});
            Rgba8 p = display.ReadPixel({s.x, s.y});
            if (p.r > 200 && p.g < 60 && p.b < 60) ++n;
        }
        return n;
    };
    GameObject& box = GameObject::Create("BoundingShow");
    box.transform().position({-5, 0, 0});
    // A unit box scaled by 4 reaches 2 units each way, so its edges cross the row at x = -7 and x
    // = -3.
    box.transform().localScale({4, 1, 4});
    box.AddComponent<DebugShape>().color = Color(1, 0, 0, 1);
    GameObject& sphere = GameObject::Create("HitDefinitionSphereShow");
    sphere.transform().position({5, 0, 0});
    // A scale of 2 is the diameter: the rim crosses the row at x = 4 and x = 6.
    sphere.transform().localScale({2, 2, 2});
    auto& round = sphere.AddComponent<DebugShape>();
    // The box above sets no shape and relies on the default; a sphere has to be asked for.
    round.shape = DebugShapeKind::Sphere;
    round.color = Color(1, 0, 0, 1);
    Frame();
    // Each edge is looked for within 0.2 units, about 7 pixels, on either side, which allows for
    // line width and rounding.
    EXPECT_GT(redOnRow(-7.2f, -6.8f), 0);  // the box's edge at x = -7
    EXPECT_EQ(redOnRow(-6.5f, -3.5f), 0);  // nothing filled inside
    EXPECT_GT(redOnRow(-3.2f, -2.8f), 0);
    EXPECT_EQ(redOnRow(-2.5f, 3.7f), 0);
    EXPECT_GT(redOnRow(3.8f, 4.2f), 0);  // the sphere's rim at radius 1
    EXPECT_EQ(redOnRow(4.4f, 5.6f), 0);
    EXPECT_GT(redOnRow(5.8f, 6.2f), 0);
}

}  // namespace
