/*
 * Runs the realtime, chat and game services inside a test and lets the test decide when they work.
 * A client operation arrives on the realtime transport, passes through ConnectionBook, which notes
 * the user's connection, and goes on to the game server; chat has a transport of its own and takes
 * its authentication from the same game server. Service() gives both network services a turn, and
 * both read time through the caller's clock function. The objects refer to one another, so they
 * are built from the transports upwards and destroyed in the opposite order.
 */
#pragma once
// The services of tumbleroo-server in the test's process, wired as the executable wires them (the
// realtime service with the game server as its operation handler, the chat service checking
// sessions with the game server's key), on a clock the test moves. They listen either on the
// in-memory network or on free ENet ports of 127.0.0.1.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/net/EnetTransport.h"
#include "engine/net/MemoryTransport.h"
#include "server/chat/ChatServer.h"
#include "server/game/ChatIdentity.h"
#include "server/game/GameServer.h"
#include "server/realtime/RealtimeServer.h"

namespace tumbleroo::test {

// Records the connection of every user id the game server heard from, so a test can cut one as a
// dead link would end it.
class ConnectionBook : public ::tumbleroo::server::realtime::GameServerHandler {
public:
    // Keeps a reference only, so inner has to outlive the book.
    explicit ConnectionBook(::tumbleroo::server::realtime::GameServerHandler& inner) : mInner(inner) {}
    void OnOperation(::tumbleroo::server::realtime::RealtimeServer& server,
                     const ::tumbleroo::server::realtime::OperationContext& ctx, std::uint8_t code,
                     const engine::net::ParamTable& params) override {
        // Noted before forwarding, and the latest operation wins: after a reconnect the user id
        // leads to the new connection.
        connections[ctx.userId] = ctx.connection;
        mInner.OnOperation(server, ctx, code, params);
    }
    // Forwarded without an entry, so a user whose operations were all refused does not appear in
    // the book.
    void OnRefusedOperation(::tumbleroo::server::realtime::RealtimeServer& server,
                            const ::tumbleroo::server::realtime::OperationContext& ctx, std::uint8_t code,
                            ::tumbleroo::server::realtime::RefusedOperation why) override {
        mInner.OnRefusedOperation(server, ctx, code, why);
    }
    // The entry stays after the close, so a connection found in the book may already have ended.
    void OnConnectionClosed(engine::net::ConnectionId connection) override {
        mInner.OnConnectionClosed(connection);
    }
    // This and the remaining overrides pass the event on unchanged; one that did not forward would
    // hide that event from the game server.
    void OnRoomCall(const ::tumbleroo::server::realtime::RoomView& room, int32_t actor, int32_t viewId,
                    const std::string& method, const std::vector<engine::net::Value>& args) override {
        mInner.OnRoomCall(room, actor, viewId, method, args);
    }
    void OnLeavingRoom(const ::tumbleroo::server::realtime::RoomView& room, int32_t actor) override {
        mInner.OnLeavingRoom(room, actor);
    }
    void OnService(::tumbleroo::server::realtime::RealtimeServer& server) override {
        mInner.OnService(server);
    }
    std::map<std::string, engine::net::ConnectionId> connections;

private:
    ::tumbleroo::server::realtime::GameServerHandler& mInner;
};

// Owns the services and their transports for one test. The in-memory network is borrowed from the
// caller.
class LobbyServers {
public:
    // Fixed numbers for the in-memory network, which Port() also reports when no ENet port is
    // bound.
    static constexpr std::uint16_t kMemoryRealtimePort = 5055, kMemoryChatPort = 5056;

    // On the in-memory network when memory is given, else on ENet at 127.0.0.1 on ports the
    // system picks.
    LobbyServers(engine::net::MemoryNetwork* memory, std::function<std::uint64_t()> clockMs,
                 std::size_t attemptsPerSource) {
        if (memory) {
            mRealtimeTransport = memory->Listen(kMemoryRealtimePort);
            mChatTransport = memory->Listen(kMemoryChatPort);
        } else {
            // Port 0 asks the system for a free port, so parallel runs do not collide;
            // RealtimePort() and ChatPort() tell clients which one it became.
            mRealtimeTransport = engine::net::ListenEnet("127.0.0.1", 0);
            mChatTransport = engine::net::ListenEnet("127.0.0.1", 0);
        }
        EXPECT_TRUE(mRealtimeTransport && mChatTransport) << "the services found no port to listen on";
        const std::filesystem::path built = TUMBLEROO_BUILT_CONTENT_DIR;
        std::vector<std::string> errors;
        auto tables = tumbleroo::server::GameTables::Load(built, errors);
        // The message is evaluated only when the check fails, that is when errors has an element,
        // so front() is never called on an empty list.
        EXPECT_TRUE(errors.empty()) << errors.front();
        tumbleroo::server::SeedData seed;
        std::string error;
        EXPECT_TRUE(tumbleroo::server::SeedData::Load(built / "server" / "seed.json", seed, error)) << error;
        tumbleroo::server::GameServerSettings settings;
        settings.tokenSecret = std::string(40, 's');
        // The seeds here and below are constants, so they do not vary between runs.
        settings.seed = 7;
        // Clients of one test share an address, so this limit applies to all of them together;
        // LobbyOptions starts it at 10.
        settings.attemptsPerSource = attemptsPerSource;
        // Drops every log line of the three services.
        auto quiet = [](engine::net::LogLevel, std::string_view) {};
        // The game server's clock is a constant and does not follow clockMs: however many frames a
        // test steps, this server reads the same time.
        mGame = std::make_unique<tumbleroo::server::GameServer>(
            std::move(tables), seed, settings, [] { return std::int64_t{1700000000}; }, quiet);
        mBook = std::make_unique<ConnectionBook>(*mGame);
        ::tumbleroo::server::realtime::RealtimeSettings realtime;
        realtime.seed = 777;
        mRealtime = std::make_unique<::tumbleroo::server::realtime::RealtimeServer>(*mRealtimeTransport,
                                                                                    realtime, clockMs, quiet);
        // The book is installed in place of the game server, and it passes on what it receives;
        // installing mGame directly would leave connections empty.
        mRealtime->SetGameServerHandler(mBook.get());
        ::tumbleroo::server::chat::ChatSettings chat;
        chat.seed = 5;
        mChat =
            std::make_unique<::tumbleroo::server::chat::ChatServer>(*mChatTransport, chat, clockMs, quiet);
        // Needs mGame to exist already, since the check is made from that server.
        mChat->SetAuth(tumbleroo::server::ChatAuthOf(*mGame));
    }
    // Clears the handler before any member is destroyed, so the realtime service no longer points
    // at the book while it is torn down.
    ~LobbyServers() { mRealtime->SetGameServerHandler(nullptr); }

    // LobbyClients::Frame calls this once per frame, after moving the clock and the in-memory
    // network and before stepping the clients.
    void Service() {
        mRealtime->Service();
        mChat->Service();
    }
    std::uint16_t RealtimePort() const { return Port(*mRealtimeTransport, kMemoryRealtimePort); }
    std::uint16_t ChatPort() const { return Port(*mChatTransport, kMemoryChatPort); }

    ::tumbleroo::server::realtime::RealtimeServer& Realtime() { return *mRealtime; }
    const tumbleroo::server::GameServer& Game() const { return *mGame; }
    // Read-only for callers: a test looks up a user id here and passes the connection to
    // Realtime().Kick.
    const ConnectionBook& Book() const { return *mBook; }

private:
    // A bound ENet port is returned as it is; 0 means there is none, so the in-memory realtime
    // transport yields 5055 and the chat one 5056.
    static std::uint16_t Port(const engine::net::ServerTransport& transport, std::uint16_t memoryPort) {
        const std::uint16_t bound = engine::net::EnetBoundPort(transport);
        return bound ? bound : memoryPort;
    }

    // Declaration order matters: members are destroyed from the last to the first, so both network
    // services go before the book, the game server and the transports they were given.
    std::unique_ptr<engine::net::ServerTransport> mRealtimeTransport, mChatTransport;
    std::unique_ptr<tumbleroo::server::GameServer> mGame;
    std::unique_ptr<ConnectionBook> mBook;
    std::unique_ptr<::tumbleroo::server::realtime::RealtimeServer> mRealtime;
    std::unique_ptr<::tumbleroo::server::chat::ChatServer> mChat;
};

}  // namespace tumbleroo::test
