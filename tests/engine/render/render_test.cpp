/*
 * Checks that render components keep their own state apart from shared assets. Renderers that
 * start from one material must tint separate instances, and a mesh taken from a filter must be a
 * copy of the shared one. Meshes must also refuse triangles and texture coordinates that do not
 * match their vertices, so vertices are set before the rest.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "tests/support/WorldFixture.h"

using namespace engine;

namespace {

class Render : public tumbleroo::test::WorldFixture {};

TEST_F(Render, MaterialInstancesKeepTintsPerRenderer) {
    auto shared = std::make_shared<Material>("Hero");
    shared->color({0.5f, 0.5f, 0.5f, 1});
    auto& a = GameObject::Create("A").AddComponent<SkinnedMeshRenderer>();
    auto& b = GameObject::Create("B").AddComponent<MeshRenderer>();
    a.sharedMaterials({shared, nullptr});
    b.sharedMaterials({shared});
    // Asking for the material makes this renderer's instance; later calls must return the same
    // one, or the tint would be lost before it is read.
    a.material()->SetColor("_Color", Color::Red());
    a.material()->SetFloat("_MainTexOpacity", 0);
    EXPECT_EQ(a.material()->color(), Color::Red());
    EXPECT_EQ(b.material()->color(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(shared->color(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(a.material()->name(), "Hero (Instance)");
    EXPECT_EQ(a.materials()[1], nullptr);
    EXPECT_TRUE(a.material()->HasProperty("_MainTexOpacity"));
    EXPECT_FALSE(shared->HasProperty("_MainTexOpacity"));
    EXPECT_EQ(shared->GetColor("_RimColor"), Color::White());  // unset colours read white

    GameObject& spine = GameObject::Create("Spine");
    a.bones({Ref<Transform>(spine.transform())});
    EXPECT_EQ(a.bones()[0].Get(), &spine.transform());
    world.Destroy(&spine);
    // The bone is looked up after a frame has passed, once the destruction has taken effect.
    Frame();
    EXPECT_EQ(a.bones()[0].Get(), nullptr);  // a destroyed bone reads none
}

TEST_F(Render, RunTimeMeshesRefuseGeometryThatDoesNotFit) {
    auto& filter = GameObject::Create("Indicator").AddComponent<MeshFilter>();
    auto mesh = filter.mesh();
    mesh->vertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}});
    // The refused lists are one whose size is no multiple of three, one with index 4 where four
    // vertices end at 3, and one with a negative index.
    struct Case {
        std::vector<int> triangles;
        bool ok;
    } cases[] = {{{0, 1, 2, 2, 1, 3}, true}, {{0, 1}, false}, {{0, 1, 4}, false}, {{0, -1, 2}, false}};
    for (const Case& c : cases) EXPECT_EQ(mesh->triangles(c.triangles), c.ok);
    EXPECT_EQ(mesh->triangles().size(), 6u);  // refused lists changed nothing
    // One coordinate for four vertices is refused: the counts must be equal.
    EXPECT_FALSE(mesh->uv({{0, 0}}));
    EXPECT_TRUE(mesh->uv({{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
    mesh->RecalculateBounds();
    EXPECT_EQ(mesh->bounds().center, Vector3(0.5f, 0, 0.5f));
    mesh->vertices({{0, 0, 0}, {1, 0, 0}});  // fewer vertices: what no longer fits goes
    EXPECT_TRUE(mesh->triangles().empty());
    EXPECT_TRUE(mesh->uv().empty());
    EXPECT_TRUE(world.LogContains("Mesh: bad triangle list"));

    // A shared mesh is copied before editing, so the asset stays as it was.
    auto asset = std::make_shared<Mesh>("Quad");
    asset->vertices({{0, 0, 0}});
    filter.sharedMesh(asset);
    filter.mesh()->vertices({});
    EXPECT_EQ(asset->vertexCount(), 1);
}

}  // namespace
