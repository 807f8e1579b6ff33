#pragma once
#include <cstddef>

namespace tumbleroo::test {

// The largest single request for memory made on this thread while the probe lives, so a test can
// tell that a decoder sized nothing by a count it was merely told. The test executable replaces
// the global operator new to see the requests; the memory still comes from malloc.
class AllocationProbe {
public:
    AllocationProbe();
    ~AllocationProbe();
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    std::size_t Largest() const;
};

}  // namespace tumbleroo::test
