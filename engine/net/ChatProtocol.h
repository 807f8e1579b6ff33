#pragma once
#include <cstdint>

namespace engine::net {

// The chat protocol between ChatClient (engine/net) and ChatServer (server/chat), framed like the
// realtime protocol: [u8 ChatMsg][u32 cookie][payload], cookie 0 only in Hello.
enum class ChatMsg : uint8_t {
    // client to server: app id, app version, user id, region.
    Hello = 1,
    // client to server: client time ms.
    Ping = 2,
    // client to server: channel names, history length to receive (-1: all kept, 0: none).
    Subscribe = 3,
    // client to server: channel names.
    Unsubscribe = 4,
    // client to server: channel name, message bytes.
    Publish = 5,
    // client to server: target user id, message bytes.
    SendPrivate = 6,
    // client to server: status, has-message flag, message.
    SetStatus = 7,
    // client to server: user ids whose status this client wants to hear of.
    AddFriends = 8,
    // client to server: user ids to stop hearing of.
    RemoveFriends = 9,
    // client to server: orderly goodbye.
    Goodbye = 10,

    // server to client: server time, the user id the server took.
    Welcome = 64,
    // server to client: echoed client time, server time.
    Pong = 65,
    // server to client: channel names, one result flag each.
    Subscribed = 66,
    // server to client: channel names.
    Unsubscribed = 67,
    // server to client: channel name, sender user ids, message bytes (oldest first), last message id.
    Messages = 68,
    // server to client: sender user id, message bytes.
    PrivateMessage = 69,
    // server to client: user id, status, has-message flag, message.
    StatusUpdate = 70,
    // server to client: level (0 error, 1 warning, 2 info), text.
    Notice = 71,
    // server to client: the server ends the connection; DisconnectCause.
    Kick = 72,
};

const char* ChatMsgName(ChatMsg m);

namespace ChatStatus {
constexpr int32_t Offline = 0;
constexpr int32_t Invisible = 1;
constexpr int32_t Online = 2;
constexpr int32_t Away = 3;
}  // namespace ChatStatus

}  // namespace engine::net
