#include "engine/net/MemoryTransport.h"

#include <deque>

namespace engine::net {

namespace {

struct Packet {
    enum class Kind : uint8_t { Open, Data, Close };
    Kind kind = Kind::Data;
    uint64_t due = 0;
    Channel channel = Channel::Reliable;
    std::vector<uint8_t> data;
};

struct Link {
    std::deque<Packet> toServer;
    std::deque<Packet> toClient;
    bool clientOpen = true;  // the client end has not hung up
    bool serverOpen = true;  // the server end has not hung up
    std::string source;      // the client's address as the server sees it
};

class MemoryServer;

}  // namespace

struct MemoryNetwork::State {
    uint64_t frame = 0;
    uint32_t latency = 0;
    uint64_t delivered = 0;
    std::map<uint16_t, MemoryServer*> listeners;

    uint64_t Due() const { return frame + latency; }
};

namespace {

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
    ~MemoryServer() override {
        mState->listeners.erase(mPort);
        for (auto& [id, link] : mLinks) Hang(*link);
    }

    void Accept(std::shared_ptr<Link> link) { mLinks.emplace(mNextId++, std::move(link)); }

    bool Poll(TransportEvent& out) override {
        for (auto it = mLinks.begin(); it != mLinks.end();) {
            Packet p;
            if (!PopDue(it->second->toServer, mState->frame, p)) {
                ++it;
                continue;
            }
            ++mState->delivered;
            out.connection = it->first;
            out.channel = p.channel;
            out.data = std::move(p.data);
            switch (p.kind) {
                case Packet::Kind::Open:
                    out.kind = TransportEvent::Kind::Connected;
                    it->second->toClient.push_back(
                        {Packet::Kind::Open, mState->Due(), Channel::Reliable, {}});
                    return true;
                case Packet::Kind::Data:
                    out.kind = TransportEvent::Kind::Received;
                    return true;
                case Packet::Kind::Close:
                    out.kind = TransportEvent::Kind::Disconnected;
                    it->second->serverOpen = false;
                    mLinks.erase(it);
                    return true;
            }
        }
        return false;
    }

    void Send(ConnectionId c, Channel ch, std::span<const uint8_t> data) override {
        auto it = mLinks.find(c);
        if (it == mLinks.end()) return;
        it->second->toClient.push_back({Packet::Kind::Data, mState->Due(), ch, {data.begin(), data.end()}});
    }

    void Disconnect(ConnectionId c) override {
        auto it = mLinks.find(c);
        if (it == mLinks.end()) return;
        Hang(*it->second);
        mLinks.erase(it);
    }

    size_t Backlog(ConnectionId c) const override {
        auto it = mLinks.find(c);
        return it == mLinks.end() ? 0 : it->second->toClient.size();
    }

    void Flush() override {}

    std::string PeerAddress(ConnectionId c) const override {
        auto it = mLinks.find(c);
        return it == mLinks.end() ? std::string() : it->second->source;
    }

private:
    void Hang(Link& l) {
        if (!l.serverOpen) return;
        l.serverOpen = false;
        l.toClient.push_back({Packet::Kind::Close, mState->Due(), Channel::Reliable, {}});
    }

    std::shared_ptr<MemoryNetwork::State> mState;
    uint16_t mPort;
    ConnectionId mNextId = 1;
    std::map<ConnectionId, std::shared_ptr<Link>> mLinks;
};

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
                mClosed = true;
                mLink->clientOpen = false;
                break;
        }
        return true;
    }

    void Send(Channel ch, std::span<const uint8_t> data) override {
        if (mClosed) return;
        mLink->toServer.push_back({Packet::Kind::Data, mState->Due(), ch, {data.begin(), data.end()}});
    }

    void Disconnect() override {
        if (mClosed) return;
        mClosed = true;
        mLink->clientOpen = false;
        mLink->toServer.push_back({Packet::Kind::Close, mState->Due(), Channel::Reliable, {}});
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
        link->toClient.push_back({Packet::Kind::Close, mState->Due() + 1, Channel::Reliable, {}});
    } else {
        link->toServer.push_back({Packet::Kind::Open, mState->Due(), Channel::Reliable, {}});
        it->second->Accept(link);
    }
    return std::make_unique<MemoryClient>(mState, link);
}

TransportFactory MemoryNetwork::Factory(std::string source) {
    // The factory refers to this network, which outlives every client of a test or harness.
    MemoryNetwork* self = this;
    return [self, source](const std::string&, uint16_t port) { return self->Connect(port, source); };
}

}  // namespace engine::net
