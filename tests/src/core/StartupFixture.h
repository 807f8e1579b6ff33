#pragma once
// The first scene against a loopback configuration server, with the bundles it publishes.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/assets/bundles/BundleCache.h"
#include "engine/assets/bundles/BundleWriter.h"
#include "engine/compress/Zlib.h"
#include "engine/net/NetworkService.h"
#include "engine/platform/http/HttpClient.h"
#include "src/core/SceneHelper.h"
#include "src/core/audio/AudioManager.h"
#include "src/modes/BaseLevel.h"
#include "src/net/NetworkManager.h"
#include "tests/engine/platform/http/LoopbackServer.h"
#include "tests/src/core/ClientFixture.h"

namespace tumbleroo::test {

// When each level object was made and readied, and which music started, seen at the end of every
// frame (the level is made and readied, and the music chosen, earlier in the same frame).
struct LevelLog {
    std::vector<std::pair<std::string, double>> events;
    std::vector<std::pair<std::string, double>> music;
};
class LevelWatcher : public engine::Behaviour {
public:
    void LateUpdate() override {
        LevelLog& log = GetWorld().Get<LevelLog>();
        const double now = GetWorld().Time().time;
        game::BaseLevel* level = game::BaseLevel::Instance();
        if (level && level != mLevel.Get()) {
            mLevel = engine::Ref<game::BaseLevel>(level);
            mReady = false;
            log.events.emplace_back(engine::TypeRegistry::NameOf(*level) + " made", now);
        }
        if (level && level->UpdateLevelTime() && !mReady) {
            mReady = true;
            log.events.emplace_back(engine::TypeRegistry::NameOf(*level) + " ready", now);
        }
        game::AudioManager* audio = game::AudioManager::Instance();
        engine::AudioSource* source = audio ? audio->Source(0) : nullptr;
        if (source && source->clip && source->clip != mClip) {
            mClip = source->clip;
            std::string name = mClip->name();
            log.music.emplace_back(name.substr(name.rfind('/') + 1), now);
        }
    }

private:
    engine::Ref<game::BaseLevel> mLevel;
    bool mReady = false;
    std::shared_ptr<engine::AudioClip> mClip;
};

class StartupFixture : public ClientFixture {
protected:
    static std::string AsString(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

    // A bundle file with one entry, published under /bundle/<name>.
    std::string Publish(const std::string& name, const std::string& entry,
                        const std::vector<std::uint8_t>& bytes) {
        std::vector<engine::BundleEntry> entries{{entry, bytes}};
        // A table bundle brings the tables the client cannot start without.
        if (name == "Table")
            for (const char* table : {"LevelSetup", "LoadingTips"})
                entries.push_back(
                    {std::string(table) + ".bytes",
                     engine::ReadFileBytes(content.Path() / "resources" / (std::string(table) + ".bytes"))});
        auto written = engine::EncodeBundle(entries);
        EXPECT_TRUE(written.Ok()) << written.error;
        server.Route("/bundle/android/" + name, {.body = AsString(written.bytes)});
        std::uint32_t crc = engine::compress::Crc32(AsString(written.bytes));
        return R"({"Name": ")" + name + R"(", "File": ")" + server.Url("/bundle/" + name) +
               R"(", "Ver": 1, "Crc": )" + std::to_string(crc) + "}";
    }
    void ServeConfig(const std::string& action, const std::string& table) {
        server.Route("/server/server.json",
                     {.body = R"({"Notification": {"Title": "公告", "Content": "欢迎"}, "Action": )" +
                              action + R"(, "Table": )" + table + R"(, "Extra": 1})",
                      .contentType = "application/json"});
    }
    // Loads the first scene with the session's settings pointed at the loopback server.
    void Launch(bool updateData = true) {
        world.Emplace<engine::BundleCache>(content.Path() / "cache");
        world.Get<engine::NetworkService>();
        Mount();
        auto& watcher = engine::GameObject::Create("LevelWatcher");
        watcher.AddComponent<LevelWatcher>();
        world.DontDestroyOnLoad(watcher);
        world.Get<engine::SceneManager>().LoadSceneAsync("Startup");
        // Before the update window's first frame, which comes after the frame that made the scene.
        ASSERT_TRUE(Until([] { return game::NetworkManager::Instance() != nullptr; }, 1));
        game::NetworkManager& session = *game::NetworkManager::Instance();
        session.ServerConfigUrl = server.Url("/server/server.json");
        session.UpdateData = updateData;
        // Nothing answers at the realtime port: the login level's connection fails quietly.
        session.Address = "127.0.0.1";
        session.Port = 1;
    }
    // Until, with the virtual clock held while a request to the loopback server is in flight: the
    // server answers in real time, which a loaded machine stretches, so a budget of virtual seconds
    // alone would run out under load. False after maxSeconds of virtual time, or a real minute
    // without an answer.
    bool UntilServed(const std::function<bool()>& predicate, double maxSeconds) {
        constexpr double kFrame = 1.0 / 60.0;
        engine::World::Scope scope(world);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (double t = 0; !predicate();) {
            auto* http = world.Find<engine::HttpClient>();
            if (http && http->InFlight() > 0) {
                if (std::chrono::steady_clock::now() > giveUp) return false;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                world.Step(0);
                continue;
            }
            if (t >= maxSeconds) return false;
            world.Step(kFrame);
            t += kFrame;
        }
        return true;
    }
    int CurrentLevel() { return game::SceneHelper::CurrentScene().ID; }
    bool LoginReady() {
        for (auto& [what, when] : world.Get<LevelLog>().events)
            if (what == "LoginLevel ready") return true;
        return false;
    }

    std::vector<std::pair<std::string, double>>& Music() { return world.Get<LevelLog>().music; }

    LoopbackServer server;
};

}  // namespace tumbleroo::test
