#pragma once
// A client world over a copy of the game's content sources (templates, clips, the mixer, the first
// scene), with room for a test's own extra files, and the objects of the first scene that the
// settings, the audio and the pools live on.
#include <filesystem>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "src/core/audio/AudioManager.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldFixture.h"

namespace tumbleroo::test {

class ContentFixture : public WorldFixture {
protected:
    ContentFixture() {
        for (const char* folder : {"resources", "scenes"})
            std::filesystem::copy(std::filesystem::path(TUMBLEROO_SOURCE_DIR) / "content" / folder,
                                  content / folder, std::filesystem::copy_options::recursive);
        world.Emplace<engine::Random>(7);
    }

    // Writes a file into the content copy; call before Mount.
    void Write(const std::string& relative, const std::string& text) { content.Write(relative, text); }
    void Mount() { world.Get<engine::Resources>().Mount(content.Path()); }

    // An object of a built-in template, as the first scene makes it.
    engine::GameObject& Make(const std::string& name) {
        auto found = world.Get<engine::Resources>().Load<engine::ObjectTemplate>(name);
        EXPECT_TRUE(found) << name;
        if (!found) return engine::GameObject::Create(name);
        return *engine::Instantiate(*found);
    }
    game::AudioManager& MakeAudio() {
        Make("Core/AudioManager");
        EXPECT_NE(game::AudioManager::Instance(), nullptr);
        return *game::AudioManager::Instance();
    }

    // The UI root of the real first scene, without the rest of that scene.
    engine::GameObject& MakeWindowRoot() {
        auto scene = std::dynamic_pointer_cast<engine::SceneAsset>(
            world.Get<engine::Resources>().LoadScene("Startup", typeid(engine::SceneAsset)));
        if (scene)
            for (const auto& node : scene->roots)
                if (node.name == "WindowRoot") return *engine::InstantiateNode(node, scene->source, nullptr);
        ADD_FAILURE() << "no WindowRoot in the first scene";
        return engine::GameObject::Create("WindowRoot");
    }

    bool Until(const std::function<bool()>& predicate, double maxSeconds = 10) {
        return world.RunUntil(predicate, maxSeconds);
    }

    TempDir content;
};

}  // namespace tumbleroo::test
