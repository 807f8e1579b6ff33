/*
 * Relays chat between connections: Service drains the transport's events and passes packets to
 * OnPacket, which updates peers, channels, user ids and statuses and answers through Send. While
 * events are handled, a peer to be cut is only marked as kicked; the end of Service tells it so,
 * disconnects it and calls Drop, the one place that erases a peer and undoes its subscriptions,
 * user id and status. That delay lets handlers loop over peers and subscribers while sending.
 * Service has to be called regularly, since timeouts, kicks and the trimming of idle channels
 * happen nowhere else.
 */
#include "server/chat/ChatServer.h"

#include <algorithm>
#include <random>

#include <fmt/format.h>

#include "engine/net/Protocol.h"
#include "engine/net/Wire.h"

namespace tumbleroo::server::chat {

using namespace engine::net;

// An empty sink falls back to the default log, and a seed of 0 asks for a system seed. mRandom is
// built from mSettings, so mSettings must stay declared before it in the class.
ChatServer::ChatServer(ServerTransport& transport, ChatSettings settings, std::function<uint64_t()> clockMs,
                       LogSink log)
    : mTransport(transport),
      mSettings(std::move(settings)),
      mClock(std::move(clockMs)),
      mLog(log ? std::move(log) : DefaultLogSink()),
      mRandom(mSettings.seed ? mSettings.seed : SystemSeed()) {}

// Looks the channel up with find, so asking about an unknown one gives 0 and does not create it.
size_t ChatServer::HistorySize(const std::string& channel) const {
    auto it = mChannels.find(channel);
    return it == mChannels.end() ? 0 : it->second.history.size();
}

// Adds up the running totals that Publish maintains; they count message bytes but not the sender
// ids stored beside them.
size_t ChatServer::HistoryBytes() const {
    size_t n = 0;
    for (const auto& [name, c] : mChannels) n += c.historyBytes;
    return n;
}

// A channel its last subscriber left goes at once when it holds nothing; its history stays a while
// for whoever comes next, but only for the few most recent such channels.
void ChatServer::Unsubscribed(ConnectionId id, const std::string& channel) {
    // The caller takes the name out of the peer's own set. Drop passes references into that set
    // while looping over it, so it must not be changed here.
    auto it = mChannels.find(channel);
    if (it == mChannels.end()) return;
    it->second.subscribers.erase(id);
    if (!it->second.subscribers.empty()) return;
    if (it->second.history.empty())
        mChannels.erase(it);
    else
        it->second.idleSinceMs = mClock();
}

void ChatServer::DropIdleChannels() {
    const uint64_t now = mClock();
    // Channels that outlived their time go in the first pass; the survivors are collected with
    // their idle time first, so that sorting puts the longest idle in front.
    std::vector<std::pair<uint64_t, std::string>> idle;
    for (auto it = mChannels.begin(); it != mChannels.end();) {
        if (!it->second.subscribers.empty()) {
            ++it;
        } else if (now - it->second.idleSinceMs >= mSettings.idleChannelTtlMs) {
            it = mChannels.erase(it);
        } else {
            idle.emplace_back(it->second.idleSinceMs, it->first);
            ++it;
        }
    }
    if (idle.size() <= mSettings.idleChannelsKept) return;
    std::sort(idle.begin(), idle.end());
    // With 20 idle channels and 16 kept, i runs from 0 to 3 and the four oldest go. Adding on the
    // left avoids an unsigned subtraction.
    for (size_t i = 0; i + mSettings.idleChannelsKept < idle.size(); ++i) mChannels.erase(idle[i].second);
}

// Without a stamp function the message passes unchanged. A refusal is already counted and logged
// here, so callers simply return on nullopt.
std::optional<Bytes> ChatServer::Stamped(ConnectionId id, const Peer& p, Bytes message) {
    if (!mAuth.stamp) return message;
    auto stamped = mAuth.stamp(p.account, message);
    if (!stamped) Bad(id, "message that is not a chat record");
    return stamped;
}

void ChatServer::Send(ConnectionId id, Peer& p, ChatMsg m, const WireWriter& payload) {
    if (p.kicked) return;
    // A client that does not read fast enough is marked instead of queued for. It is not erased
    // here because callers may be looping over mPeers or a subscriber set.
    if (mTransport.Backlog(id) >= mSettings.limits.maxOutgoingBacklog) {
        ++mStats.slowConsumerKicks;
        p.kicked = true;
        return;
    }
    WireWriter w;
    w.U8(static_cast<uint8_t>(m));
    // The cookie differs for each recipient, so the header is built per call while one payload can
    // be shared by a whole broadcast.
    w.U32(p.guard.cookie);
    std::vector<uint8_t> packet = w.Take();
    packet.insert(packet.end(), payload.Data().begin(), payload.Data().end());
    mTransport.Send(id, Channel::Reliable, packet);
    ++mStats.relayed;
}

// Counts and logs only; the connection stays unless the caller also marks it as kicked, as OnHello
// does.
void ChatServer::Bad(ConnectionId id, const char* what) {
    ++mStats.badMessages;
    mLog(LogLevel::Warning, fmt::format("ChatServer: dropped {} from connection {}", what, id));
}

void ChatServer::Service() {
    TransportEvent ev;
    while (mTransport.Poll(ev)) {
        switch (ev.kind) {
            case TransportEvent::Kind::Connected: {
                // A connection over the limit never gets a Peer, so a later Disconnected event for
                // it finds nothing to drop.
                if (mPeers.size() >= mSettings.limits.maxConnections) {
                    mTransport.Disconnect(ev.connection);
                    break;
                }
                Peer& p = mPeers[ev.connection];
                p.guard.lastSeenMs = mClock();
                p.guard.windowStartMs = mClock();
                break;
            }
            case TransportEvent::Kind::Disconnected:
                Drop(ev.connection);
                break;
            case TransportEvent::Kind::Received: {
                auto it = mPeers.find(ev.connection);
                // Packets still queued from a peer marked earlier in this loop are ignored.
                if (it != mPeers.end() && !it->second.kicked) OnPacket(ev.connection, it->second, ev.data);
                break;
            }
        }
    }
    uint64_t now = mClock();
    // Ids are gathered first because Drop erases from mPeers, which would invalidate the iterator
    // of this loop.
    std::vector<ConnectionId> cut;
    for (auto& [id, p] : mPeers) {
        if (!p.kicked && now - p.guard.lastSeenMs >= mSettings.limits.timeoutMs) {
            ++mStats.timeouts;
            p.kicked = true;
        }
        if (p.kicked) cut.push_back(id);
    }
    DropIdleChannels();
    for (ConnectionId id : cut) {
        // Written straight to the transport, since Send refuses a kicked peer. The flush comes
        // before the disconnect so that the Kick goes ahead of it.
        WireWriter w;
        w.U8(static_cast<uint8_t>(ChatMsg::Kick));
        w.U32(mPeers[id].guard.cookie);
        w.U8(static_cast<uint8_t>(DisconnectCause::DisconnectByServer));
        mTransport.Send(id, Channel::Reliable, w.Data());
        mTransport.Flush();
        mTransport.Disconnect(id);
        // Dropping notifies friends, which can mark further peers as slow; those not already in
        // cut are handled by the next Service.
        Drop(id);
    }
    mTransport.Flush();
}

void ChatServer::Drop(ConnectionId id) {
    auto it = mPeers.find(id);
    if (it == mPeers.end()) return;
    Peer& p = it->second;
    for (const auto& c : p.channels) Unsubscribed(id, c);
    // Copied because p dies with the erase, which comes before NotifyStatus so that the leaving
    // peer is not a recipient.
    std::string user = p.userId;
    bool greeted = p.guard.greeted;
    mPeers.erase(it);
    if (greeted) {
        auto u = mUsers.find(user);
        // A refused Hello can leave userId naming a user that another connection holds; comparing
        // ids keeps that holder's entry.
        if (u != mUsers.end() && u->second == id) {
            mUsers.erase(u);
            // The default status is Offline. It is broadcast and then removed, so mStatus does not
            // keep users who left.
            mStatus[user] = {};
            NotifyStatus(user);
            mStatus.erase(user);
        }
    }
}

void ChatServer::NotifyStatus(const std::string& user) {
    // Goes out to peers that list the user as a friend, whether or not the user lists them. The
    // lookup creates a default entry when there is none.
    const Status& s = mStatus[user];
    WireWriter w;
    w.Str(user);
    w.VarI(s.status);
    w.Bool(s.gotMessage);
    w.Str(s.message);
    for (auto& [id, p] : mPeers)
        if (p.friends.count(user)) Send(id, p, ChatMsg::StatusUpdate, w);
}

// app id, app version, user id, region, then the game account and its session token (absent from
// clients that have no account to show).
void ChatServer::OnHello(ConnectionId id, Peer& p, WireReader& r) {
    p.appId = r.Str();
    p.appVersion = r.Str();
    p.userId = r.Str();
    p.region = r.Str();
    std::string account, token;
    // The account pair is optional on the wire, but once begun it must be complete, as Done below
    // fails on a short or overlong record.
    if (r.Ok() && !r.AtEnd()) {
        account = r.Str();
        token = r.Str();
    }
    auto refuse = [&](const char* why) {
        p.kicked = true;
        Bad(id, why);
    };
    if (!r.Done() || p.userId.size() > 128 || account.size() > 128) return refuse("Hello");
    // A token is checked only when it comes with an account; neither is ever logged.
    if (mAuth.check) {
        if (account.empty() || token.empty() || !mAuth.check(account, token))
            return refuse("Hello without a live game session");
        // Set only after the check succeeded, so Stamped never sees an unproven account name;
        // without a check it stays empty.
        p.account = account;
    }
    if (p.userId.empty()) {
        // An empty id asks the server for one: 16 hex digits, so 42 becomes 000000000000002a,
        // drawn again while the id is in use.
        do p.userId = fmt::format("{:016x}", mRandom.Next64());
        while (mUsers.count(p.userId));
    } else if (mUsers.count(p.userId)) {
        return refuse("Hello claiming a user id another connection holds");
    }
    p.guard.greeted = true;
    // Set before the Welcome, whose header therefore already carries the new cookie.
    p.guard.cookie = mRandom.Next();
    mUsers[p.userId] = id;
    WireWriter w;
    // Only the low 32 bits of the millisecond clock are sent, so the value wraps after about 49.7
    // days.
    w.U32(static_cast<uint32_t>(mClock()));
    w.Str(p.userId);
    Send(id, p, ChatMsg::Welcome, w);
}

// The flat dispatch of client-to-server chat messages.
void ChatServer::OnPacket(ConnectionId id, Peer& p, const std::vector<uint8_t>& data) {
    uint8_t type = 0;
    uint32_t cookie = 0;
    switch (AdmitPacket(p.guard, mSettings.limits, mStats, mClock(), data,
                        static_cast<uint8_t>(ChatMsg::Hello), type, cookie)) {
        case Admit::Drop:
            return;
        case Admit::Flood:
            ++mStats.floodKicks;
            p.kicked = true;
            return;
        case Admit::Ok:
            break;
    }
    WireReader r(std::span<const uint8_t>(data).subspan(kHeaderSize));
    auto m = static_cast<ChatMsg>(type);
    if (ChatMsgName(m) == nullptr || type >= 64) return Bad(id, "unknown message");
    auto channelOk = [&](const std::string& c) {
        return !c.empty() && c.size() <= mSettings.maxChannelNameLength;
    };
    switch (m) {
        case ChatMsg::Hello:
            return OnHello(id, p, r);
        case ChatMsg::Ping: {
            uint32_t t = r.U32();
            if (!r.Done()) return Bad(id, "Ping");
            WireWriter w;
            w.U32(t);
            w.U32(static_cast<uint32_t>(mClock()));
            Send(id, p, ChatMsg::Pong, w);
            return;
        }
        case ChatMsg::Subscribe: {
            auto names = ReadStrings(r);
            int32_t history = r.I32();
            if (!r.Done()) return Bad(id, "Subscribe");
            std::vector<std::string> accepted;
            std::vector<bool> results;
            for (const auto& n : names) {
                // A channel already joined is accepted even at the limit. With 31 joined and a
                // limit of 32, the first of two new names is accepted and the second refused.
                bool ok = channelOk(n) &&
                          (p.channels.count(n) || p.channels.size() < mSettings.maxChannelsPerClient);
                results.push_back(ok);
                if (ok) {
                    p.channels.insert(n);
                    mChannels[n].subscribers.insert(id);
                }
            }
            WireWriter w;
            // Refused names are echoed too, so that results match names by position.
            WriteStrings(w, names);
            w.VarU(results.size());
            for (bool b : results) w.Bool(b);
            Send(id, p, ChatMsg::Subscribed, w);
            // The channel's history, oldest first, as one batch.
            for (size_t i = 0; i < names.size(); ++i) {
                // A history of 0 asks for none and a negative one for everything kept. With 100
                // kept and 10 asked for, k runs from 90 to 99.
                if (!results[i] || history == 0) continue;
                const ChannelState& c = mChannels[names[i]];
                size_t n = c.history.size();
                size_t take = history < 0 ? n : std::min<size_t>(n, static_cast<size_t>(history));
                if (take == 0) continue;
                WireWriter h;
                h.Str(names[i]);
                h.VarU(take);
                for (size_t k = n - take; k < n; ++k) h.Str(c.history[k].first);
                h.VarU(take);
                for (size_t k = n - take; k < n; ++k) h.Blob(c.history[k].second);
                // The id of the newest message in the batch. Ids rise by one per message, so 10
                // messages ending at 250 are 241 to 250.
                h.VarI(c.lastId);
                Send(id, p, ChatMsg::Messages, h);
            }
            return;
        }
        case ChatMsg::Unsubscribe: {
            auto names = ReadStrings(r);
            if (!r.Done()) return Bad(id, "Unsubscribe");
            // Only names the peer really had joined reach the channel, though the reply echoes the
            // whole list.
            for (const auto& n : names)
                if (p.channels.erase(n)) Unsubscribed(id, n);
            WireWriter w;
            WriteStrings(w, names);
            Send(id, p, ChatMsg::Unsubscribed, w);
            return;
        }
        case ChatMsg::Publish: {
            std::string channel = r.Str();
            Bytes message = r.Blob();
            if (!r.Done() || message.size() > mSettings.maxMessageBytes) return Bad(id, "Publish");
            // Only subscribers may publish, which also means the channel already exists when it is
            // looked up below.
            if (!p.channels.count(channel)) {
                WireWriter w;
                w.U8(1);
                w.Str("publish to a channel not subscribed: " + channel);
                return Send(id, p, ChatMsg::Notice, w);
            }
            auto stamped = Stamped(id, p, std::move(message));
            if (!stamped) return;
            message = std::move(*stamped);
            ChannelState& c = mChannels[channel];
            c.history.emplace_back(p.userId, message);
            c.historyBytes += message.size();
            // Drops the oldest until both caps hold. At 65536 bytes, 32 stored messages of 2048
            // fit exactly and a 33rd pushes out one.
            while (c.history.size() > mSettings.historyCap ||
                   (c.historyBytes > mSettings.historyBytesCap && !c.history.empty())) {
                c.historyBytes -= c.history.front().second.size();
                c.history.pop_front();
            }
            ++c.lastId;
            WireWriter w;
            // Same layout as a history batch, with one sender and one message. The publisher is a
            // subscriber and so receives its own copy.
            w.Str(channel);
            w.VarU(1);
            w.Str(p.userId);
            w.VarU(1);
            w.Blob(message);
            w.VarI(c.lastId);
            for (ConnectionId sub : c.subscribers) {
                auto it = mPeers.find(sub);
                if (it != mPeers.end()) Send(sub, it->second, ChatMsg::Messages, w);
            }
            return;
        }
        case ChatMsg::SendPrivate: {
            std::string target = r.Str();
            Bytes message = r.Blob();
            if (!r.Done() || message.size() > mSettings.maxMessageBytes) return Bad(id, "SendPrivate");
            auto stamped = Stamped(id, p, std::move(message));
            if (!stamped) return;
            message = std::move(*stamped);
            WireWriter w;
            w.Str(p.userId);
            w.Blob(message);
            auto u = mUsers.find(target);
            if (u != mUsers.end()) {
                auto it = mPeers.find(u->second);
                // A message to oneself is delivered once, by the echo below. An unknown target
                // gets nothing, and the sender still sees the echo.
                if (it != mPeers.end() && u->second != id)
                    Send(u->second, it->second, ChatMsg::PrivateMessage, w);
            }
            Send(id, p, ChatMsg::PrivateMessage, w);  // the sender sees its own message in the channel
            return;
        }
        case ChatMsg::SetStatus: {
            int32_t status = r.I32();
            bool got = r.Bool();
            std::string message = r.Str();
            if (!r.Done() || message.size() > 256) return Bad(id, "SetStatus");
            // Stored before notifying, because NotifyStatus reads it from mStatus.
            mStatus[p.userId] = {status, got, message};
            NotifyStatus(p.userId);
            return;
        }
        case ChatMsg::AddFriends: {
            auto users = ReadStrings(r);
            if (!r.Done() || users.size() > 1024) return Bad(id, "AddFriends");
            for (const auto& u : users) {
                p.friends.insert(u);
                auto s = mStatus.find(u);
                // Friends with a stored status are reported at once; the others first show up when
                // NotifyStatus next runs for them.
                if (s == mStatus.end()) continue;
                WireWriter w;
                w.Str(u);
                w.VarI(s->second.status);
                w.Bool(s->second.gotMessage);
                w.Str(s->second.message);
                Send(id, p, ChatMsg::StatusUpdate, w);
            }
            return;
        }
        case ChatMsg::RemoveFriends: {
            auto users = ReadStrings(r);
            if (!r.Done()) return Bad(id, "RemoveFriends");
            for (const auto& u : users) p.friends.erase(u);
            return;
        }
        case ChatMsg::Goodbye:
            mTransport.Disconnect(id);
            // Destroys the Peer that p refers to, so nothing may touch p afterwards.
            Drop(id);
            return;
        default:
            return Bad(id, "server-to-client message");
    }
}

}  // namespace tumbleroo::server::chat
