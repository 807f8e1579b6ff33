#pragma once
// Clients of one realtime room, each world over the built content, and the units they make over
// the realtime service.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/net/NetworkView.h"
#include "src/units/UnitInfo.h"
#include "tests/support/net/WorldCluster.h"

namespace tumbleroo::test {

class RoomFixture : public ::testing::Test {
protected:
    explicit RoomFixture(std::size_t clients) : cluster(clients) {
        for (std::size_t i = 0; i < cluster.Size(); ++i)
            cluster.In(i, [&] {
                cluster.World(i).CaptureLog(true);
                cluster.World(i).Get<engine::Resources>().Mount(TUMBLEROO_BUILT_CONTENT_DIR);
            });
    }

    // Client i's unit of that template; every client has its copy, and ready holds for each copy,
    // once this returns.
    int32_t MakeUnit(std::size_t i, const std::string& name,
                     const std::function<bool(std::size_t client, int32_t viewId)>& ready = {}) {
        engine::GameObject* made = cluster.In(i, [&] {
            return cluster.Net(i).Instantiate(name, {static_cast<float>(i), 0, 0},
                                              engine::Quaternion::Identity());
        });
        EXPECT_NE(made, nullptr);
        const int32_t id = made ? made->GetComponent<engine::NetworkView>()->viewID() : 0;
        EXPECT_TRUE(cluster.RunUntil([&] {
            for (std::size_t k = 0; k < cluster.Size(); ++k)
                if (!cluster.Net(k).FindView(id) || (ready && !ready(k, id))) return false;
            return true;
        }));
        return id;
    }
    game::UnitInfo& InfoOf(std::size_t client, int32_t viewId) {
        return *cluster.Net(client).FindView(viewId)->gameObject().GetComponent<game::UnitInfo>();
    }

    WorldCluster cluster;
};

}  // namespace tumbleroo::test
