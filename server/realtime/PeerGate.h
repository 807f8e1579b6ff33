#pragma once
#include <cstdint>
#include <random>
#include <span>

#include "engine/net/Protocol.h"

namespace tumbleroo::server {

// Limits every service applies to its connections before it looks at a message.
struct ConnectionLimits {
    size_t maxMessageBytes = 4096;        // client messages; larger ones are dropped and counted
    uint32_t maxMessagesPerSecond = 300;  // more than this in one second disconnects the client
    size_t maxOutgoingBacklog = 2048;     // packets waiting for a slow consumer before it is cut off
    uint32_t timeoutMs = 15000;           // silence that ends a connection
    size_t maxConnections = 4096;
};

struct GateStats {
    uint64_t badMessages = 0;     // malformed, unknown or out-of-place messages
    uint64_t oversized = 0;       // over maxMessageBytes
    uint64_t cookieRejected = 0;  // wrong cookie: spoofed or stale
    uint64_t floodKicks = 0;
    uint64_t slowConsumerKicks = 0;
    uint64_t timeouts = 0;
    uint64_t relayed = 0;  // packets sent to clients
};

// Per-connection bookkeeping shared by the realtime and chat services.
struct PeerGuard {
    uint32_t cookie = 0;
    bool greeted = false;  // Hello seen
    uint64_t lastSeenMs = 0;
    uint64_t windowStartMs = 0;
    uint32_t windowCount = 0;
};

enum class Admit { Ok, Drop, Flood };

// Checks size, header, cookie and rate of one packet from a client. Ok leaves the header read.
Admit AdmitPacket(PeerGuard& g, const ConnectionLimits& limits, GateStats& stats, uint64_t nowMs,
                  std::span<const uint8_t> packet, uint8_t helloType, uint8_t& typeOut, uint32_t& cookieOut);

// A seed from the system's random source.
uint64_t SystemSeed();

// Random non-zero cookies from a seeded generator (tests seed it; the server seeds from the system).
class CookieSource {
public:
    explicit CookieSource(uint64_t seed) : mRng(seed) {}
    uint32_t Next() {
        uint32_t c;
        do c = static_cast<uint32_t>(mRng());
        while (c == 0);
        return c;
    }
    uint64_t Next64() { return mRng(); }

private:
    std::mt19937_64 mRng;
};

}  // namespace tumbleroo::server
