// libFuzzer target: decode untrusted bytes as FuzzRoot. Any input must fail cleanly or decode; a
// decoded record must re-encode to bytes that decode to the same encoding (canonical form).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/proto/Codec.h"
#include "fuzz/proto/FuzzRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::proto::DecodeOptions options;
    options.MaxMemory = std::size_t{64} << 20;
    protofuzz::FuzzRoot first;
    if (!engine::proto::Decode(bytes, first, options)) return 0;
    // One copy round may change the bytes: a member that the input set to its wire default (an empty
    // string over a constructor's "未描述") is not written and reverts to the constructor's value. From
    // then on encoding must be a fixed point.
    std::string once = engine::proto::Encode(engine::proto::DeepCopy(first));
    protofuzz::FuzzRoot second;
    auto again = engine::proto::Decode(once, second, options);
    if (!again) {
        std::fprintf(stderr, "re-encoded bytes do not decode: %s\n", again.Error.c_str());
        std::abort();
    }
    if (engine::proto::Encode(second) != once) {
        std::fprintf(stderr, "encoding is not a fixed point after one copy\n");
        std::abort();
    }
    return 0;
}
