/*
 * Decodes a received record in one go when the stream is built, so later reads only move a cursor
 * over finished items; encoding writes the item list back as one counted sequence.
 */
#include "engine/net/StateStream.h"

#include <cstdio>

#include "engine/net/Log.h"

namespace engine::net {

StateStream::StateStream(std::span<const uint8_t> record) : mWriting(false) {
    WireReader r(record);
    mItems = r.Values();
    // Leftover bytes fail the record as well, which drops items that had decoded correctly.
    if (!r.Done()) {
        mItems.clear();
        mFailed = true;
    }
}

bool StateStream::ReceiveValue(Value& out) {
    if (mFailed || mNext >= mItems.size()) return Fail();
    out = mItems[mNext++];
    return true;
}

Bytes StateStream::Encode() const {
    WireWriter w;
    w.Values(mItems);
    return w.Take();
}

LogSink DefaultLogSink() {
    return [](LogLevel level, std::string_view text) {
        if (level >= LogLevel::Warning)
            std::fprintf(stderr, "[net] %s: %.*s\n", level == LogLevel::Error ? "error" : "warning",
                         static_cast<int>(text.size()), text.data());
    };
}

}  // namespace engine::net
