/*
 * Simulates a network inside one process with two packet queues per connection, each packet
 * stamped with the frame from which it can be polled. Listen and Connect create the two ends,
 * which share a State (frame, latency, delivery count) and one Link per connection. Sending
 * appends to the queue towards the other end, and Poll takes from the front once the frame counter
 * reaches the stamp. Opening and closing travel through the same queues as data. There is no
 * locking, so the network and its ends belong on one thread.
 */
#include "engine/net/MemoryTransport.h"

#include <deque>
#include <set>
#include <vector>

namespace engine::net {

namespace {

// Open and Close are packets like Data, so they obey the same latency and order: the receiver sees
// a Close only after the data queued before it.
struct Packet {
    enum class Kind : uint8_t { Open, Data, Close };
    Kind kind = Kind::Data;
    // First frame in which the packet can be polled: sent in frame 5 with a latency of 3, it is
    // due in frame 8.
    uint64_t due = 0;
    Channel channel = Channel::Reliable;
    std::vector<uint8_t> data;
};

class MemoryServer;

// Held by shared_ptr from both ends, so packets still queued outlive whichever end goes first.
struct Link {
    std::deque<Packet> toServer;
    std::deque<Packet> toClient;
    bool clientOpen = true;  // the client end has not hung up
    bool serverOpen = true;  // the server end has not hung up
    std::string source;      // the client's address as the server sees it
    // The server end while it keeps this link: told when a packet is queued towards it.
    MemoryServer* server = nullptr;
    ConnectionId id = 0;
    bool ready = false;  // in the server's ready set
    void ToServer(Packet p);
};

}  // namespace

// Shared by the network and its endpoints, so an endpoint can still read the frame after the
// network object is gone. The listeners are not owned; a server removes its own entry when
// destroyed.
struct MemoryNetwork::State {
    uint64_t frame = 0;
    uint32_t latency = 0;
    uint64_t delivered = 0;
    std::map<uint16_t, MemoryServer*> listeners;

    uint64_t Due() const { return frame + latency; }
};

namespace {

// Looks at the front only, which keeps the order when the latency drops. A packet sent in frame 10
// with latency 5 is due in 15; one sent in frame 11 with latency 0 still waits behind it until 15.
bool PopDue(std::deque<Packet>& q, uint64_t now, Packet& out) {
    if (q.empty() || q.front().due > now) return false;
    out = std::move(q.front());
    q.pop_front();
    return true;
}

class MemoryServer final : public ServerTransport {
public:
    MemoryServer(std::shared_ptr<MemoryNetwork::State> st, uint16_t port)
        : mState(std::move(st)), mPort(port) {}
    // Frees the port for a new Listen and sends a Close to the clients still linked. Hang also
    // clears the link's server pointer, which a surviving client would otherwise call through.
    ~MemoryServer() override {
        mState->listeners.erase(mPort);
        for (auto& link : mLinks)
            if (link) Hang(*link);
    }

    void Accept(std::shared_ptr<Link> link, Packet open) {
        // Connection ids are never reused, so a link's id is its index.
        auto id = static_cast<ConnectionId>(mLinks.size());
        // The server pointer and id must be set before the Open is queued, because ToServer uses
        // both to mark the link ready. Slot 0 is taken, so the first client gets id 1.
        link->server = this;
        link->id = id;
        mLinks.push_back(link);
        link->ToServer(std::move(open));
    }
    void MarkReady(ConnectionId c) { mReady.insert(c); }

    // Only links with something queued are looked at, lowest connection first.
    bool Poll(TransportEvent& out) override {
        // A returned event leaves its connection in the set, so the next Poll starts there again
        // and drains it before going on to higher ids.
        for (auto r = mReady.begin(); r != mReady.end();) {
            Link* link = Find(*r);
            if (!link || link->toServer.empty()) {
                // The flag must fall together with the set entry, or the next ToServer would not
                // enter the link again. Ids whose link was forgotten are dropped here too.
                if (link) link->ready = false;
                r = mReady.erase(r);
                continue;
            }
            Packet p;
            // A packet still in transit keeps its link in the set but does not hold up the others.
            if (!PopDue(link->toServer, mState->frame, p)) {
                ++r;
                continue;
            }
            ++mState->delivered;
            out.connection = *r;
            out.channel = p.channel;
            out.data = std::move(p.data);
            switch (p.kind) {
                case Packet::Kind::Open:
                    out.kind = TransportEvent::Kind::Connected;
                    // The client hears of the connection only after the server has polled the
                    // Open. With latency 3 and polling in every frame, a connect in frame 0
                    // reaches the server in frame 3 and the client in frame 6.
                    link->toClient.push_back({Packet::Kind::Open, mState->Due(), Channel::Reliable, {}});
                    return true;
                case Packet::Kind::Data:
                    out.kind = TransportEvent::Kind::Received;
                    return true;
                case Packet::Kind::Close:
                    out.kind = TransportEvent::Kind::Disconnected;
                    link->serverOpen = false;
                    // May free the link if the client is already gone, so nothing may touch it
                    // afterwards.
                    Forget(*r);
                    return true;
            }
        }
        return false;
    }

    // True means that the server still knows the connection, not that the client will read the
    // data: sends are accepted until the client's Close has been polled.
    bool Send(ConnectionId c, Channel ch, std::span<const uint8_t> data) override {
        Link* link = Find(c);
        if (!link) return false;
        link->toClient.push_back({Packet::Kind::Data, mState->Due(), ch, {data.begin(), data.end()}});
        return true;
    }

    // The server gets no Disconnected event for its own hang-up, and what the client had queued is
    // no longer polled.
    void Disconnect(ConnectionId c) override {
        Link* link = Find(c);
        if (!link) return;
        Hang(*link);
        Forget(c);
    }

    // Counts packets, not bytes, including those not yet due.
    size_t Backlog(ConnectionId c) const override {
        const Link* link = Find(c);
        return link ? link->toClient.size() : 0;
    }

    void Flush() override {}

    std::string PeerAddress(ConnectionId c) const override {
        const Link* l = Find(c);
        return l ? l->source : std::string();
    }

private:
    Link* Find(ConnectionId c) const { return c < mLinks.size() ? mLinks[c].get() : nullptr; }
    // The slot must hold a link. It stays empty afterwards, so the id is unknown from then on.
    void Forget(ConnectionId c) {
        mLinks[c]->server = nullptr;
        mLinks[c]->ready = false;
        mLinks[c].reset();
    }
    // serverOpen limits this end to one Close per link.
    void Hang(Link& l) {
        l.server = nullptr;
        if (!l.serverOpen) return;
        l.serverOpen = false;
        l.toClient.push_back({Packet::Kind::Close, mState->Due(), Channel::Reliable, {}});
    }

    std::shared_ptr<MemoryNetwork::State> mState;
    uint16_t mPort;
    std::vector<std::shared_ptr<Link>> mLinks{nullptr};  // index 0: no connection has id 0
    std::set<ConnectionId> mReady;
};

// The ready flag spares a set insertion for each further packet while the link is already listed.
void Link::ToServer(Packet p) {
    toServer.push_back(std::move(p));
    if (server && !ready) {
        ready = true;
        server->MarkReady(id);
    }
}

class MemoryClient final : public ClientTransport {
public:
    MemoryClient(std::shared_ptr<MemoryNetwork::State> st, std::shared_ptr<Link> link)
        : mState(std::move(st)), mLink(std::move(link)) {}
    ~MemoryClient() override { Disconnect(); }

    bool Poll(TransportEvent& out) override {
        if (mClosed) return false;
        Packet p;
        if (!PopDue(mLink->toClient, mState->frame, p)) return false;
        ++mState->delivered;
        out.connection = 0;
        out.channel = p.channel;
        out.data = std::move(p.data);
        switch (p.kind) {
            case Packet::Kind::Open:
                out.kind = TransportEvent::Kind::Connected;
                break;
            case Packet::Kind::Data:
                out.kind = TransportEvent::Kind::Received;
                break;
            case Packet::Kind::Close:
                out.kind = TransportEvent::Kind::Disconnected;
                // Disconnected is the last event. A later Disconnect, or the destructor, then
                // sends no Close back.
                mClosed = true;
                mLink->clientOpen = false;
                break;
        }
        return true;
    }

    // Allowed before Connected has been seen: the data queues behind the Open, so the server still
    // meets the connection first.
    bool Send(Channel ch, std::span<const uint8_t> data) override {
        if (mClosed) return false;
        mLink->ToServer({Packet::Kind::Data, mState->Due(), ch, {data.begin(), data.end()}});
        return true;
    }

    // Ends polling at once: packets not yet read are dropped and no Disconnected event follows.
    void Disconnect() override {
        if (mClosed) return;
        mClosed = true;
        mLink->clientOpen = false;
        mLink->ToServer({Packet::Kind::Close, mState->Due(), Channel::Reliable, {}});
    }

    void Flush() override {}

private:
    std::shared_ptr<MemoryNetwork::State> mState;
    std::shared_ptr<Link> mLink;
    bool mClosed = false;
};

}  // namespace

MemoryNetwork::MemoryNetwork() : mState(std::make_shared<State>()) {}
MemoryNetwork::~MemoryNetwork() = default;

void MemoryNetwork::SetLatencyFrames(uint32_t frames) {
    // Affects packets queued from now on; those already queued keep their due frame.
    mState->latency = frames;
}
uint32_t MemoryNetwork::LatencyFrames() const {
    return mState->latency;
}
uint64_t MemoryNetwork::Frame() const {
    return mState->frame;
}
uint64_t MemoryNetwork::Delivered() const {
    return mState->delivered;
}
void MemoryNetwork::Step() {
    ++mState->frame;
}

std::unique_ptr<ServerTransport> MemoryNetwork::Listen(uint16_t port) {
    if (mState->listeners.count(port)) return nullptr;
    auto s = std::make_unique<MemoryServer>(mState, port);
    mState->listeners[port] = s.get();
    return s;
}

std::unique_ptr<ClientTransport> MemoryNetwork::Connect(uint16_t port, std::string source) {
    auto link = std::make_shared<Link>();
    link->source = std::move(source);
    auto it = mState->listeners.find(port);
    if (it == mState->listeners.end()) {
        link->serverOpen = false;
        // The extra frame makes the refusal arrive after a Step even without latency: a connect in
        // frame 0 is refused in frame 1.
        link->toClient.push_back({Packet::Kind::Close, mState->Due() + 1, Channel::Reliable, {}});
    } else {
        it->second->Accept(link, {Packet::Kind::Open, mState->Due(), Channel::Reliable, {}});
    }
    return std::make_unique<MemoryClient>(mState, link);
}

TransportFactory MemoryNetwork::Factory(std::string source) {
    // The factory refers to this network, which outlives every client of a test or harness.
    MemoryNetwork* self = this;
    // The address is ignored; the port alone selects the server.
    return [self, source](const std::string&, uint16_t port) { return self->Connect(port, source); };
}

}  // namespace engine::net
