#pragma once
// The first scene against a loopback configuration server, with the bundles it publishes.
#include <string>
#include <vector>

#include "engine/assets/SceneManager.h"
#include "engine/assets/bundles/BundleCache.h"
#include "engine/assets/bundles/BundleWriter.h"
#include "engine/compress/Zlib.h"
#include "engine/net/NetworkService.h"
#include "src/core/standin/BaseLevel.h"
#include "src/core/standin/SceneHelper.h"
#include "tests/engine/platform/http/LoopbackServer.h"
#include "tests/src/core/ClientFixture.h"

namespace tumbleroo::test {

// Level classes that remember when they were made and readied.
struct LevelLog {
    std::vector<std::pair<std::string, double>> events;
};
template <class Self>
class RecordingLevel : public game::BaseLevel {
public:
    void Awake() override {
        game::BaseLevel::Awake();
        GetWorld().Get<LevelLog>().events.emplace_back(engine::TypeRegistry::NameOf(*this) + " made",
                                                       GetWorld().Time().time);
    }
    void OnLoadingFinished() override {
        game::BaseLevel::OnLoadingFinished();
        GetWorld().Get<LevelLog>().events.emplace_back(engine::TypeRegistry::NameOf(*this) + " ready",
                                                       GetWorld().Time().time);
    }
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
        auto& session = game::SessionLink::Get();
        session.ServerConfigUrl = server.Url("/server/server.json");
        session.UpdateData = updateData;
        game::AudioLink::Get().PlayMusic = [this](const std::string& clip) {
            music.emplace_back(clip, Now());
        };
        world.Get<engine::SceneManager>().LoadSceneAsync("Startup");
    }
    int CurrentLevel() { return game::SceneHelper::CurrentScene().ID; }
    bool LoginReady() {
        for (auto& [what, when] : world.Get<LevelLog>().events)
            if (what == "LoginLevel ready") return true;
        return false;
    }

    LoopbackServer server;
    std::vector<std::pair<std::string, double>> music;
};

}  // namespace tumbleroo::test
