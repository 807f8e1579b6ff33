// The client library against a service that sends what the real one would refuse to: raw packets
// reach the client's reader with nothing checked on the way.
#include <gtest/gtest.h>

#include "tests/support/net/NetCluster.h"
#include "tests/support/net/RawRealtimeService.h"

using namespace engine::net;
using tumbleroo::test::RawRealtimeService;
using tumbleroo::test::RecordingListener;
using tumbleroo::test::RecordingViewHost;

namespace {

constexpr uint16_t kPort = 7100;

// A client in a room of its own as actor 1 (the master) with actor 2, who made view 2001.
class HostileService : public ::testing::Test {
protected:
    HostileService() {
        ClientConfig config;
        config.transport = net.Factory();
        config.clockMs = [this] { return now; };
        config.log = [this](LogLevel, std::string_view text) { log.emplace_back(text); };
        client = std::make_unique<RealtimeClient>(std::move(config));
        client->SetListener(&events);
        client->SetViewHost(&views);
        client->Connect("memory", kPort, "tumbleroo", "1.0");
        EXPECT_TRUE(RunUntil([&] { return service.HasClient(); }));
        service.Welcome();
        EXPECT_TRUE(RunUntil([&] { return client->State() == ClientState::ConnectedToMaster; }));
        service.JoinRoom(1, {2});
        EXPECT_TRUE(RunUntil([&] { return client->InRoom(); }));
        service.Send(Msg::InstantiateRelay, [](WireWriter& w) { Write(w, Made(2001, 2, "Hero")); });
        EXPECT_TRUE(RunUntil([&] { return views.views.count(2001) > 0; }));
    }

    static InstantiateData Made(int32_t viewId, int32_t owner, const std::string& templateName) {
        InstantiateData d;
        d.viewId = viewId;
        d.owner = owner;
        d.creator = owner;
        d.templateName = templateName;
        return d;
    }

    void Frame() {
        now += 20;
        net.Step();
        service.Poll();
        client->Service();
        client->SendOutgoing();
    }
    bool RunUntil(const std::function<bool()>& pred) {
        for (int i = 0; i < 50 && !pred(); ++i) Frame();
        return pred();
    }

    uint64_t now = 1000;
    MemoryNetwork net;
    RawRealtimeService service{net, kPort};
    RecordingListener events;
    RecordingViewHost views;
    std::vector<std::string> log;
    std::unique_ptr<RealtimeClient> client;
};

struct Hostile {
    const char* what;
    std::vector<uint8_t> packet;
    bool counted;  // a malformed or spoofed packet is counted; one out of turn is only ignored
};

}  // namespace

// Each packet leaves the client as it was: no callback, no object, same state and cookie (the
// event sent after it under the real cookie is the only thing that arrives).
TEST_F(HostileService, PacketsTheServiceWouldNeverSendChangeNothing) {
    const std::vector<Hostile> cases = {
        {"a room property write under another cookie",
         RawRealtimeService::Packet(
             Msg::RoomPropertiesChanged,
             [](WireWriter& w) {
                 w.VarI(2);
                 w.Props({{"k", Value(int32_t{1})}});
             },
             RawRealtimeService::kCookie ^ 1),
         true},
        {"a second Welcome with a new cookie",
         RawRealtimeService::Packet(
             Msg::Welcome,
             [](WireWriter& w) {
                 w.U32(9000);
                 w.Str("someone-else");
             },
             RawRealtimeService::kCookie + 7),
         false},
        {"a room list outside the lobby",
         RawRealtimeService::Packet(Msg::RoomList,
                                    [](WireWriter& w) {
                                        w.VarU(1);
                                        Write(w, RoomInfo{"x", 1, 4});
                                    }),
         false},
        {"an instantiation of a view already here",
         RawRealtimeService::Packet(Msg::InstantiateRelay,
                                    [](WireWriter& w) { Write(w, Made(2001, 1, "Impostor")); }),
         false},
        {"a return code beyond 16 bits",
         RawRealtimeService::Packet(Msg::OperationResponse,
                                    [](WireWriter& w) {
                                        w.U8(30);
                                        w.VarI(70000);
                                        w.Str("");
                                        w.Params({});
                                    }),
         true},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        const auto eventsBefore = events.events;
        const auto viewsBefore = views.log;
        const uint64_t badBefore = client->BadMessages();
        service.SendRaw(c.packet);
        service.Send(Msg::EventRelay, [](WireWriter& w) {
            w.VarI(2);
            w.U8(9);
            w.Values({});
        });
        RunUntil([&] { return events.events.size() > eventsBefore.size(); });
        Frame();
        auto expected = eventsBefore;
        expected.push_back("Event 9 from 2 []");
        EXPECT_EQ(events.events, expected);
        EXPECT_EQ(views.log, viewsBefore);
        EXPECT_EQ(views.views.at(2001).data.templateName, "Hero");
        EXPECT_EQ(client->State(), ClientState::Joined);
        EXPECT_TRUE(client->RoomList().empty());
        EXPECT_EQ(client->BadMessages() - badBefore, c.counted ? 1u : 0u);
    }
}

// View ids of actor 1 stay in 1001..1999 however many were made, and none is handed out twice.
TEST_F(HostileService, ViewIdsWrapInsideTheActorsBlock) {
    std::set<int32_t> ids;
    for (int i = 0; i < kViewIdsPerActor - 1; ++i) {
        int32_t id = client->Instantiate("Hero", {}, {}, false);
        ASSERT_GT(id, 1000) << i;
        ASSERT_LT(id, 2000) << i;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 999u);
    EXPECT_EQ(client->Instantiate("Hero", {}, {}, false), 0);  // every id of the block is taken
    ASSERT_TRUE(client->Destroy(1500));
    EXPECT_EQ(client->Instantiate("Hero", {}, {}, false), 1500);
}
