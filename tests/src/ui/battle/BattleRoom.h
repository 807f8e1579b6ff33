#pragma once
// Clients of one match in a room of the realtime service, on the virtual clock: each world has the
// UI root of the real first scene, the running level's row and the mode's level object, and opens
// the battle windows the way the battle levels do. World 0 creates the room and is its master.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Async.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkService.h"
#include "engine/proto/Codec.h"
#include "src/core/SceneHelper.h"
#include "src/modes/BaseLevel.h"
#include "src/net/session/TeamExtensions.h"
#include "src/records/RoomRecords.h"
#include "src/ui/framework/Window.h"
#include "tests/support/net/WorldCluster.h"

namespace tumbleroo::test {

class BattleRoom {
public:
    explicit BattleRoom(std::size_t clients) : cluster(clients) {
        for (std::size_t i = 0; i < clients; ++i)
            cluster.In(i, [&] {
                auto& resources = cluster.World(i).Get<engine::Resources>();
                resources.Mount(TUMBLEROO_BUILT_CONTENT_DIR);
                auto scene = std::dynamic_pointer_cast<engine::SceneAsset>(
                    resources.LoadScene("Startup", typeid(engine::SceneAsset)));
                EXPECT_TRUE(scene);
                if (scene)
                    for (const auto& node : scene->roots)
                        if (node.name == "WindowRoot") engine::InstantiateNode(node, scene->source, nullptr);
            });
    }

    template <class F>
    auto In(std::size_t i, F&& fn) {
        return cluster.In(i, std::forward<F>(fn));
    }
    std::size_t Size() { return cluster.Size(); }
    engine::net::RealtimeClient& Client(std::size_t i) { return cluster.Client(i); }
    static std::string Nick(std::size_t i) { return "w" + std::to_string(i); }

    // Everybody in one started room, each member on its team, the match starting now.
    bool Join(const std::vector<game::ETeam>& teams) {
        if (!cluster.AllInRoom("match")) return false;
        for (std::size_t i = 0; i < Size(); ++i)
            In(i, [&] {
                if (i < teams.size()) game::TeamExtensions::SetTeam(*Client(i).LocalPlayer(), teams[i]);
            });
        const auto start = static_cast<std::int32_t>(Client(0).ServerTimestamp());
        Client(0).SetRoomProperties(
            {{"C1", engine::net::Value(start)}, {"C2", engine::net::Value(std::int32_t{1})}});
        return cluster.RunUntil([&] {
            for (std::size_t i = 0; i < Size(); ++i) {
                const auto& props = Client(i).CurrentRoom()->properties;
                if (!props.count("C1")) return false;
                for (std::size_t k = 0; k < teams.size(); ++k)
                    if (!props.count(Nick(k) + "Team")) return false;
            }
            return true;
        });
    }

    // On every client: the row, the level of class L with its clock running, and the windows (those
    // the level has not opened by itself within a second).
    template <class L, class... Windows>
    void Start(const game::LevelSetup& row) {
        for (std::size_t i = 0; i < Size(); ++i)
            In(i, [&] {
                game::SceneHelper::CurrentScene(row);
                engine::GameObject::Create("Level").AddComponent<L>().OnLoadingFinished();
            });
        RunSeconds(1);
        for (std::size_t i = 0; i < Size(); ++i) In(i, [] { (OpenMissing<Windows>(), ...); });
        ASSERT_TRUE(cluster.RunUntil([&] {
            for (std::size_t i = 0; i < Size(); ++i)
                if (!In(i, [] { return (game::Window<Windows>::Exist() && ...); })) return false;
            return true;
        }));
    }

    // The member's published score, as its own client writes it.
    void Publish(std::size_t i, const game::RankData& rank) {
        const std::string bytes = engine::proto::Encode(rank);
        In(i, [&] {
            Client(i).SetRoomProperties(
                {{Nick(i) + "Rank", engine::net::Value(engine::net::Bytes(bytes.begin(), bytes.end()))}});
        });
    }

    void RunSeconds(double seconds) { cluster.RunFrames(static_cast<std::size_t>(seconds * 50)); }
    bool RunUntil(const std::function<bool()>& pred, double seconds) {
        return cluster.RunUntil(pred, static_cast<std::size_t>(seconds * 50));
    }

    WorldCluster cluster;

private:
    template <class W>
    static engine::FireAndForget OpenMissing() {
        if (!game::Window<W>::Exist()) co_await game::Window<W>::Open();
    }
};

}  // namespace tumbleroo::test
