#pragma once
// Shared pieces of the net tests: the item tables they read, and one client world with its session
// component connected to the realtime service in front of a scripted game server.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/proto/Codec.h"
#include "src/records/rows/EquipAttrib.h"
#include "src/records/rows/ItemArray.h"
#include "src/records/rows/ItemBase.h"
#include "src/data/TableFile.h"
#include "src/net/NetworkManager.h"
#include "tests/src/net/ScriptedGameServer.h"
#include "tests/support/net/WorldCluster.h"
#include "tools/content/tables/TableFileWriter.h"

namespace tumbleroo::test {

// Item ids of the test tables.
inline constexpr int kHeroA = 1001;    // equipment, sub 5 (hero)
inline constexpr int kHeroB = 1002;    // equipment, sub 5
inline constexpr int kWeapon = 2001;   // equipment, sub 1, EquipAttrib rows for levels 1 and 2
inline constexpr int kCoin = 3001;     // main type 2 (not equipment)
inline constexpr int kUnknown = 9999;  // no row

inline game::ItemBase ItemRow(int id, int mainType, int subType) {
    game::ItemBase row;
    row.ID = id;
    row.MainType = mainType;
    row.SubType = subType;
    row.Name = "item" + std::to_string(id);
    return row;
}

inline game::EquipAttrib EquipRow(int id, int level, int damage) {
    game::EquipAttrib row;
    row.ID = id;
    row.Level = level;
    row.Damage = damage;
    return row;
}

template <class T>
std::vector<std::uint8_t> PackedTable(const std::vector<T>& rows) {
    game::TableItemArray<T> array{rows};
    std::string file = content::PackTableFile(engine::proto::Encode(array), 11);
    return {file.begin(), file.end()};
}

// Serves ItemBase and EquipAttrib to the current world's table managers (as the "Table" bundle would).
inline void InstallItemTables() {
    auto items = PackedTable<game::ItemBase>(
        {ItemRow(kHeroA, 1, 5), ItemRow(kHeroB, 1, 5), ItemRow(kWeapon, 1, 1), ItemRow(kCoin, 2, 1)});
    auto equips = PackedTable<game::EquipAttrib>(
        {EquipRow(kWeapon, 1, 10), EquipRow(kWeapon, 2, 20), EquipRow(kHeroA, 1, 1), EquipRow(kHeroB, 1, 1)});
    engine::World::Current().Get<game::TableBundle>().Find =
        [items, equips](const std::string& name) -> std::optional<std::vector<std::uint8_t>> {
        if (name == "ItemBase") return items;
        if (name == "EquipAttrib") return equips;
        return std::nullopt;
    };
}

inline std::size_t CountLines(const std::vector<std::string>& log, const std::string& needle) {
    return static_cast<std::size_t>(std::count_if(
        log.begin(), log.end(), [&](const std::string& l) { return l.find(needle) != std::string::npos; }));
}

// One client world with a NetworkManager, connected to the master in front of a scripted game server.
class ClientWorld : public ::testing::Test {
protected:
    void SetUp() override {
        cluster.In(0, [&] {
            InstallItemTables();
            network = &engine::GameObject::Create("NetworkManager").AddComponent<game::NetworkManager>();
            return 0;
        });
        ASSERT_TRUE(cluster.Client(0).Connect("memory", 5055, "tumbleroo", "1.0"));
        ASSERT_TRUE(cluster.RunUntil([&] { return cluster.Client(0).IsConnectedAndReady(); }));
        cluster.World(0).ClearCapturedLog();
    }

    // Sends inside world 0, as a button handler or session callback would.
    template <class T>
    void Send(game::EOpCode code, const T& request, game::OnResponse handler) {
        cluster.In(0, [&] {
            network->Request(code, request, std::move(handler));
            return 0;
        });
    }
    bool RunUntilReceived(std::size_t n) {
        return cluster.RunUntil([&] { return server.Received().size() >= n; });
    }
    const std::vector<std::string>& Log() { return cluster.World(0).CapturedLog(); }
    std::size_t LogCount(const std::string& needle) { return CountLines(Log(), needle); }
    template <class F>
    auto In(F&& fn) {
        return cluster.In(0, std::forward<F>(fn));
    }

    WorldCluster cluster{1};
    ScriptedGameServer server{cluster.Server()};
    game::NetworkManager* network = nullptr;
};

}  // namespace tumbleroo::test
