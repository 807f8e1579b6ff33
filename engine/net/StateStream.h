#pragma once
#include <span>
#include <vector>

#include "engine/net/Value.h"
#include "engine/net/Wire.h"

namespace engine::net {

// One state record of a view: the owner writes typed items in order, readers read the same
// sequence. A read of the wrong type (or past the end) fails at that item and every later read
// fails too: the record stops there, and what was read before stays applied by the caller.
class StateStream {
public:
    // A writing stream.
    StateStream() = default;
    // A reading stream over a received record; a malformed record reads as empty and failed.
    explicit StateStream(std::span<const uint8_t> record);

    bool IsWriting() const { return mWriting; }
    bool IsReading() const { return !mWriting; }

    void Send(Value v) { mItems.push_back(std::move(v)); }

    // Reads the next item into out when it holds a T; false (and out untouched) otherwise.
    template <typename T>
    bool Receive(T& out) {
        if (mFailed || mNext >= mItems.size()) return Fail();
        const T* p = mItems[mNext].Get<T>();
        if (!p) return Fail();
        out = *p;
        ++mNext;
        return true;
    }
    // Reads the next item whatever its type.
    bool ReceiveValue(Value& out);

    bool Failed() const { return mFailed; }
    size_t Count() const { return mItems.size(); }
    const std::vector<Value>& Items() const { return mItems; }
    Bytes Encode() const;

private:
    bool Fail() {
        mFailed = true;
        return false;
    }
    std::vector<Value> mItems;
    size_t mNext = 0;
    bool mWriting = true;
    bool mFailed = false;
};

}  // namespace engine::net
