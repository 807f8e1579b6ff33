/*
 * Decides whether one client packet is let through, and seeds random generators. AdmitPacket
 * checks size, header, cookie and rate in that order, and keeps its cookie and rate state between
 * calls in the caller's PeerGuard.
 */
#include "server/realtime/PeerGate.h"

#include <random>

namespace tumbleroo::server {

uint64_t SystemSeed() {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

Admit AdmitPacket(PeerGuard& g, const ConnectionLimits& limits, GateStats& stats, uint64_t nowMs,
                  std::span<const uint8_t> packet, uint8_t helloType, uint8_t& typeOut, uint32_t& cookieOut) {
    if (packet.size() > limits.maxMessageBytes) {
        ++stats.oversized;
        return Admit::Drop;
    }
    if (packet.size() < engine::net::kHeaderSize) {
        ++stats.badMessages;
        return Admit::Drop;
    }
    typeOut = packet[0];
    cookieOut = static_cast<uint32_t>(packet[1]) | static_cast<uint32_t>(packet[2]) << 8 |
                static_cast<uint32_t>(packet[3]) << 16 | static_cast<uint32_t>(packet[4]) << 24;
    bool hello = typeOut == helloType;
    // A Hello must carry cookie 0 and come before the greeting; other types need the peer's own
    // cookie after it. A second Hello is therefore refused too.
    if (hello ? (g.greeted || cookieOut != 0) : (!g.greeted || cookieOut != g.cookie)) {
        ++stats.cookieRejected;
        return Admit::Drop;
    }
    // Only packets that passed the cookie count towards the rate, so a spoofer cannot get a
    // client cut off for flooding.
    if (nowMs - g.windowStartMs >= 1000) {
        g.windowStartMs = nowMs;
        g.windowCount = 0;
    }
    // With a limit of 300, the 301st admitted packet of a window is the flood.
    if (++g.windowCount > limits.maxMessagesPerSecond) return Admit::Flood;
    g.lastSeenMs = nowMs;
    return Admit::Ok;
}

}  // namespace tumbleroo::server
