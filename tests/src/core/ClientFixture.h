#pragma once
// A client world on the virtual clock over a copy of the built content, with room for extra
// templates, scenes and tables of a test, and the UI root of the real first scene.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/platform/Random.h"
#include "engine/ui/Screen.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldFixture.h"

namespace tumbleroo::test {

class ClientFixture : public WorldFixture {
protected:
    ClientFixture() {
        std::filesystem::copy(
            TUMBLEROO_BUILT_CONTENT_DIR, content.Path(),
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        world.Get<engine::Random>();
    }

    // Writes a file into the content copy; call before Mount.
    void Write(const std::string& relative, const std::string& text) { content.Write(relative, text); }
    void Mount() { world.Get<engine::Resources>().Mount(content.Path()); }

    // The UI root of the real first scene, without the rest of that scene.
    engine::GameObject& MakeWindowRoot() {
        auto scene = std::dynamic_pointer_cast<engine::SceneAsset>(
            world.Get<engine::Resources>().LoadScene("Startup", typeid(engine::SceneAsset)));
        EXPECT_TRUE(scene);
        for (const auto& node : scene->roots)
            if (node.name == "WindowRoot") return *engine::InstantiateNode(node, scene->source, nullptr);
        ADD_FAILURE() << "no WindowRoot in the first scene";
        return engine::GameObject::Create("WindowRoot");
    }

    // Steps frames until the predicate holds; false after maxSeconds.
    bool Until(const std::function<bool()>& predicate, double maxSeconds = 10) {
        return world.RunUntil(predicate, maxSeconds);
    }
    double Now() const { return world.Time().time; }

    TempDir content;
};

}  // namespace tumbleroo::test
