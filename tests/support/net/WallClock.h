#pragma once
#include <chrono>
#include <cstdint>

namespace tumbleroo::test {

// Milliseconds of the steady clock: the clock of tests over real sockets, where ENet keeps its own
// time and a virtual clock cannot drive the other end.
inline uint64_t WallMs() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

}  // namespace tumbleroo::test
