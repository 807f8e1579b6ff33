/*
 * Runs a session with the chat service over a pluggable transport. Connect opens the transport and
 * clears the previous session's data; Service then polls it, hands packets to Handle and watches
 * the timeouts. A Hello goes out once the transport connects, and the Welcome that answers it
 * supplies the cookie for later packets and unlocks the request methods. Channel history changes
 * only on the server's answers and is dropped when the session ends. Listener callbacks run
 * synchronously inside these calls.
 */
#include "engine/net/ChatClient.h"

#include <chrono>

#include <fmt/format.h>

namespace engine::net {

// Handle uses a null result to reject unknown type bytes, so a new message type must be added here
// or it is dropped on arrival.
const char* ChatMsgName(ChatMsg m) {
    switch (m) {
        case ChatMsg::Hello:
            return "Hello";
        case ChatMsg::Ping:
            return "Ping";
        case ChatMsg::Subscribe:
            return "Subscribe";
        case ChatMsg::Unsubscribe:
            return "Unsubscribe";
        case ChatMsg::Publish:
            return "Publish";
        case ChatMsg::SendPrivate:
            return "SendPrivate";
        case ChatMsg::SetStatus:
            return "SetStatus";
        case ChatMsg::AddFriends:
            return "AddFriends";
        case ChatMsg::RemoveFriends:
            return "RemoveFriends";
        case ChatMsg::Goodbye:
            return "Goodbye";
        case ChatMsg::Welcome:
            return "Welcome";
        case ChatMsg::Pong:
            return "Pong";
        case ChatMsg::Subscribed:
            return "Subscribed";
        case ChatMsg::Unsubscribed:
            return "Unsubscribed";
        case ChatMsg::Messages:
            return "Messages";
        case ChatMsg::PrivateMessage:
            return "PrivateMessage";
        case ChatMsg::StatusUpdate:
            return "StatusUpdate";
        case ChatMsg::Notice:
            return "Notice";
        case ChatMsg::Kick:
            return "Kick";
    }
    return nullptr;
}

const char* ChatStateName(ChatState s) {
    switch (s) {
        case ChatState::Uninitialized:
            return "Uninitialized";
        case ChatState::Connecting:
            return "Connecting";
        case ChatState::Authenticating:
            return "Authenticating";
        case ChatState::ConnectedToFrontEnd:
            return "ConnectedToFrontEnd";
        case ChatState::Disconnecting:
            return "Disconnecting";
        case ChatState::Disconnected:
            return "Disconnected";
    }
    return "?";
}

ChatClient::ChatClient(ChatClientConfig config, ChatListener* listener)
    : mConfig(std::move(config)), mListener(listener) {
    // Timeouts are unsigned differences between readings, so the clock must not run backwards; the
    // default is therefore the steady clock. A supplied clock has to keep the same rule.
    if (!mConfig.clockMs) {
        mConfig.clockMs = [] {
            return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now().time_since_epoch())
                                             .count());
        };
    }
    if (!mConfig.log) mConfig.log = DefaultLogSink();
}

ChatClient::~ChatClient() {
    // Closes the transport without a Goodbye and without telling the listener; call Disconnect
    // first for an orderly end.
    if (mTransport) mTransport->Disconnect();
}

// Writes the header shared by all packets. The cookie is still 0 when Hello is built, because
// Connect clears it and only Welcome sets it.
WireWriter ChatClient::BeginPacketRaw(ChatMsg m) const {
    WireWriter w;
    w.U8(static_cast<uint8_t>(m));
    w.U32(mCookie);
    return w;
}

void ChatClient::SetState(ChatState s) {
    // Repeated states are ignored, so the listener hears of real changes only. The member is set
    // before the callback, which lets State() return the new value there.
    if (s == mState) return;
    mConfig.log(LogLevel::Debug,
                fmt::format("ChatClient: {} -> {}", ChatStateName(mState), ChatStateName(s)));
    mState = s;
    L().OnChatStateChange(s);
}

// Everything goes out on the reliable channel. The transport's result is not passed back, so true
// from a request method means only that chatting was allowed at that moment.
void ChatClient::Send(WireWriter&& w) {
    if (mTransport) mTransport->Send(Channel::Reliable, w.Data());
}

// True means an attempt has begun. Success is reported later by OnConnected, and a failed attempt
// by OnDisconnected, both from Service.
bool ChatClient::Connect(const std::string& address, uint16_t port, const std::string& appId,
                         const std::string& appVersion, const std::string& userId) {
    if (mState != ChatState::Uninitialized && mState != ChatState::Disconnected) {
        L().DebugReturn(DebugLevel::Warning, "Connect while connected or connecting");
        return false;
    }
    mAppId = appId;
    mAppVersion = appVersion;
    mUserId = userId;
    mCookie = 0;
    mChannels.clear();
    // A missing factory and a factory that returns null take the same failure path, which reports
    // an error and a state change but no OnDisconnected.
    mTransport = mConfig.transport ? mConfig.transport(address, port) : nullptr;
    if (!mTransport) {
        L().DebugReturn(DebugLevel::Error, fmt::format("cannot connect to {}:{}", address, port));
        SetState(ChatState::Disconnected);
        return false;
    }
    // Starts the timeout window at the attempt itself, so a server that never answers ends the
    // session after timeoutMs.
    mLastReceiveMs = mConfig.clockMs();
    SetState(ChatState::Connecting);
    return true;
}

// Goodbye has to be queued while the transport still exists and flushed before it closes. Without
// an open transport the call does nothing, so OnDisconnected is not repeated.
void ChatClient::Disconnect() {
    if (!mTransport) return;
    SetState(ChatState::Disconnecting);
    Send(Begin(ChatMsg::Goodbye));
    mTransport->Flush();
    mTransport->Disconnect();
    mTransport.reset();
    mChannels.clear();
    SetState(ChatState::Disconnected);
    L().OnDisconnected();
}

// Common end for sessions this side did not choose to close: closed by the server, timed out or
// kicked. No Goodbye is sent.
void ChatClient::Ended(const char* why) {
    mConfig.log(LogLevel::Warning, fmt::format("ChatClient: connection ended: {}", why));
    if (mTransport) mTransport->Disconnect();
    mTransport.reset();
    mChannels.clear();
    SetState(ChatState::Disconnected);
    L().OnDisconnected();
}

void ChatClient::Service() {
    if (!mTransport) return;
    TransportEvent ev;
    // The transport is tested again on each pass because a callback run from Handle may have
    // called Disconnect, and a Kick resets it too.
    while (mTransport && mTransport->Poll(ev)) {
        switch (ev.kind) {
            case TransportEvent::Kind::Connected: {
                SetState(ChatState::Authenticating);
                // The order of these strings is the wire format, so it must match what the server
                // reads.
                WireWriter w = Begin(ChatMsg::Hello);
                w.Str(mAppId);
                w.Str(mAppVersion);
                w.Str(mUserId);
                w.Str(mRegion);
                w.Str(mAccount);
                w.Str(mToken);
                Send(std::move(w));
                break;
            }
            case TransportEvent::Kind::Disconnected:
                Ended("closed by the server");
                return;
            case TransportEvent::Kind::Received:
                // Set before the packet is parsed, so any arrival counts as a sign of life, even
                // one Handle drops.
                mLastReceiveMs = mConfig.clockMs();
                Handle(ev.data);
                break;
        }
    }
    if (!mTransport) return;
    uint64_t now = mConfig.clockMs();
    if (now - mLastReceiveMs >= mConfig.timeoutMs) return Ended("timeout");
    // Pings wait for Welcome. With an interval of 1000 and a last ping at 5000, the next goes out
    // on the first Service call at 6000 or later.
    if (mState == ChatState::ConnectedToFrontEnd && now - mLastPingMs >= mConfig.pingIntervalMs) {
        mLastPingMs = now;
        WireWriter w = Begin(ChatMsg::Ping);
        // Only the low 32 bits are sent, a value that wraps about every 49.7 days. Handle discards
        // the echo, so nothing here depends on it.
        w.U32(static_cast<uint32_t>(now));
        Send(std::move(w));
    }
    mTransport->Flush();
}

// The flat dispatch of server-to-client chat messages.
void ChatClient::Handle(const std::vector<uint8_t>& packet) {
    WireReader r(packet);
    auto type = static_cast<ChatMsg>(r.U8());
    uint32_t cookie = r.U32();
    // Types below 64 travel from client to server and are refused here even though they have
    // names. These drops are silent, unlike the malformed payloads logged by bad().
    if (!r.Ok() || ChatMsgName(type) == nullptr || static_cast<uint8_t>(type) < 64) return;
    // Filters out packets that belong to another session. Welcome is exempt because it is what
    // delivers the cookie.
    if (type != ChatMsg::Welcome && cookie != mCookie) return;
    auto bad = [&] {
        mConfig.log(LogLevel::Warning, fmt::format("ChatClient: dropped malformed {}", ChatMsgName(type)));
    };
    switch (type) {
        case ChatMsg::Welcome: {
            r.U32();
            std::string userId = r.Str();
            // Nothing is stored until this passes, so a second Welcome in a running session
            // changes nothing.
            if (!r.Done() || mState != ChatState::Authenticating) return bad();
            mCookie = cookie;
            // The server may assign another id than the one passed to Connect; private channel
            // names are built from this one.
            mUserId = userId;
            // The state changes before OnConnected, so the listener can subscribe from within that
            // callback.
            SetState(ChatState::ConnectedToFrontEnd);
            L().OnConnected();
            return;
        }
        // The values are unused; the packet's arrival alone has already renewed the timeout in
        // Service.
        case ChatMsg::Pong:
            r.U32();
            r.U32();
            return;
        case ChatMsg::Subscribed: {
            auto names = ReadStrings(r);
            size_t n = r.Count(WireReader::kMaxEntries);
            std::vector<bool> results;
            // Stops as soon as the reader fails, so a large count in a short packet does not fill
            // the list with made-up flags.
            for (size_t i = 0; i < n && r.Ok(); ++i) results.push_back(r.Bool());
            if (!r.Done() || results.size() != names.size()) return bad();
            // Refused channels get no entry, and one that is already present keeps its history.
            // The listener still receives all names with their flags.
            for (size_t i = 0; i < names.size(); ++i)
                if (results[i] && !mChannels.count(names[i])) {
                    ChatChannel& c = mChannels[names[i]];
                    c.name = names[i];
                    c.messageLimit = mConfig.messageLimit;
                }
            L().OnSubscribed(names, results);
            return;
        }
        case ChatMsg::Unsubscribed: {
            auto names = ReadStrings(r);
            if (!r.Done()) return bad();
            for (const auto& n : names) mChannels.erase(n);
            L().OnUnsubscribed(names);
            return;
        }
        case ChatMsg::Messages: {
            std::string channel = r.Str();
            auto senders = ReadStrings(r);
            size_t n = r.Count(WireReader::kMaxEntries);
            std::vector<Bytes> messages;
            for (size_t i = 0; i < n && r.Ok(); ++i) messages.push_back(r.Blob());
            int64_t lastId = r.VarI();
            // Senders and messages are paired by index, so unequal counts make the whole packet
            // unusable.
            if (!r.Done() || senders.size() != messages.size()) return bad();
            auto it = mChannels.find(channel);
            if (it == mChannels.end()) return;  // after an unsubscribe
            ChatChannel& c = it->second;
            c.lastMessageId = lastId;
            for (size_t i = 0; i < messages.size(); ++i) {
                c.senders.push_back(senders[i]);
                c.messages.push_back(messages[i]);
            }
            // Trims both lists together to keep the pairs aligned. With a limit of 100, 98 kept
            // messages and 5 new ones make 103, so the 3 oldest go; the listener still gets all 5.
            while (c.messages.size() > c.messageLimit) {
                c.messages.erase(c.messages.begin());
                c.senders.erase(c.senders.begin());
            }
            L().OnGetMessages(channel, senders, messages);
            return;
        }
        case ChatMsg::PrivateMessage: {
            std::string sender = r.Str();
            Bytes message = r.Blob();
            if (!r.Done()) return bad();
            // User "u1" receiving from "u2" gets the channel name "u1:u2"; a message whose sender
            // is "u1" itself is filed under plain "u1".
            std::string channelName = sender == mUserId ? sender : fmt::format("{}:{}", mUserId, sender);
            L().OnPrivateMessage(sender, message, channelName);
            return;
        }
        case ChatMsg::StatusUpdate: {
            std::string user = r.Str();
            int32_t status = r.I32();
            bool got = r.Bool();
            std::string message = r.Str();
            if (!r.Done()) return bad();
            L().OnStatusUpdate(user, status, got, message);
            return;
        }
        case ChatMsg::Notice: {
            uint8_t level = r.U8();
            std::string text = r.Str();
            if (!r.Done()) return bad();
            // Any level above 1 is shown as Info, including values the protocol does not define.
            L().DebugReturn(level == 0   ? DebugLevel::Error
                            : level == 1 ? DebugLevel::Warning
                                         : DebugLevel::Info,
                            text);
            return;
        }
        case ChatMsg::Kick:
            // This destroys the transport while Service is still in its poll loop, which then
            // stops on its null test.
            Ended("kicked");
            return;
        default:
            return bad();
    }
}

// Only sends the request. The channel appears in GetChannel after a Subscribed answer that accepts
// it.
bool ChatClient::Subscribe(const std::vector<std::string>& channels, int32_t historyLength) {
    if (!CanChat()) return false;
    WireWriter w = Begin(ChatMsg::Subscribe);
    WriteStrings(w, channels);
    w.VarI(historyLength);
    Send(std::move(w));
    return true;
}

bool ChatClient::Unsubscribe(const std::vector<std::string>& channels) {
    if (!CanChat()) return false;
    WireWriter w = Begin(ChatMsg::Unsubscribe);
    WriteStrings(w, channels);
    Send(std::move(w));
    return true;
}

// The message is not added to the local history, which grows only from Messages packets.
bool ChatClient::PublishMessage(const std::string& channel, const Bytes& message) {
    if (!CanChat()) return false;
    WireWriter w = Begin(ChatMsg::Publish);
    w.Str(channel);
    w.Blob(message);
    Send(std::move(w));
    return true;
}

bool ChatClient::SendPrivateMessage(const std::string& target, const Bytes& message) {
    if (!CanChat()) return false;
    WireWriter w = Begin(ChatMsg::SendPrivate);
    w.Str(target);
    w.Blob(message);
    Send(std::move(w));
    return true;
}

// The text is written even when withMessage is false, so the packet layout stays the same.
bool ChatClient::SetOnlineStatus(int32_t status, const std::string& message, bool withMessage) {
    if (!CanChat()) return false;
    WireWriter w = Begin(ChatMsg::SetStatus);
    w.VarI(status);
    w.Bool(withMessage);
    w.Str(message);
    Send(std::move(w));
    return true;
}

// The client keeps no copy of this list; status changes arrive through OnStatusUpdate.
bool ChatClient::AddFriends(const std::vector<std::string>& users) {
    if (!CanChat()) return false;
    WireWriter w = Begin(ChatMsg::AddFriends);
    WriteStrings(w, users);
    Send(std::move(w));
    return true;
}

bool ChatClient::RemoveFriends(const std::vector<std::string>& users) {
    if (!CanChat()) return false;
    WireWriter w = Begin(ChatMsg::RemoveFriends);
    WriteStrings(w, users);
    Send(std::move(w));
    return true;
}

// The pointer refers into mChannels. It stays valid while other channels come and go, but not
// after this one is unsubscribed or the session ends or is restarted.
const ChatChannel* ChatClient::GetChannel(const std::string& name) const {
    auto it = mChannels.find(name);
    return it == mChannels.end() ? nullptr : &it->second;
}

}  // namespace engine::net
