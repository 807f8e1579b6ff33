/*
 * Fetches the record's raw bytes for the Parse templates and logs their decode errors, which keeps
 * the Log include out of the header.
 */
#include "src/net/Response.h"

#include "engine/core/Log.h"

namespace game {

const engine::net::Bytes* Response::DataBytes() const {
    auto it = mParam.find(static_cast<std::uint8_t>(EOpCodeKey::Data));
    return it == mParam.end() ? nullptr : it->second.Get<engine::net::Bytes>();
}

void Response::LogDecodeFailure(const std::string& error) {
    engine::Log::Error("Response: 数据解析失败! {0}", error);
}

}  // namespace game
