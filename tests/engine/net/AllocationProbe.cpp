/*
 * Replaces the global allocation operators so that, while a probe lives, the largest size
 * requested on its thread is remembered. All the forms of new go through Allocate to malloc, and
 * all the deletes go to free.
 */
#include "tests/engine/net/AllocationProbe.h"

#include <cstdlib>
#include <new>

namespace {

// Kept per thread, so allocations made by other threads never show up in a reading.
thread_local bool tWatching = false;
thread_local std::size_t tLargest = 0;

// A request for zero bytes asks malloc for one, because malloc(0) may return null and that would
// look like running out of memory.
void* Allocate(std::size_t n) {
    if (tWatching && n > tLargest) tLargest = n;
    return std::malloc(n ? n : 1);
}

void* AllocateOrThrow(std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}

}  // namespace

namespace tumbleroo::test {

// Starts from zero, so an earlier probe's reading does not leak into this one.
AllocationProbe::AllocationProbe() {
    tLargest = 0;
    tWatching = true;
}

AllocationProbe::~AllocationProbe() {
    tWatching = false;
}

std::size_t AllocationProbe::Largest() const {
    return tLargest;
}

}  // namespace tumbleroo::test

// Every form that pairs with the plain deletes below is replaced, so no block crosses allocators.
void* operator new(std::size_t n) {
    return AllocateOrThrow(n);
}
void* operator new[](std::size_t n) {
    return AllocateOrThrow(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
