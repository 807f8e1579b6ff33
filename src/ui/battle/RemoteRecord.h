#pragma once
// The record a battle window's remote call carries as its byte-array argument, sent to every client
// of the room. Peers write it, so a value of another type, bytes past the record's bound or bytes
// that do not decode yield none with the reason.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Variant.h"
#include "engine/net/NetworkView.h"
#include "engine/proto/Codec.h"

namespace game {

template <class T>
std::optional<T> RemoteRecord(const engine::Variant& argument, std::size_t maxBytes, std::string& why) {
    const auto* bytes = argument.Get<engine::Variant::Bytes>();
    if (!bytes) {
        why = "not a byte array";
        return std::nullopt;
    }
    engine::proto::DecodeOptions options;
    options.MaxBytes = maxBytes;
    T record;
    auto decoded = engine::proto::Decode(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), record, options);
    if (!decoded) {
        why = decoded.Error;
        return std::nullopt;
    }
    return record;
}

template <class T>
void SendRecord(engine::NetworkView* view, const char* method, const T& record) {
    const std::string bytes = engine::proto::Encode(record);
    if (view)
        view->RPC(method, engine::net::RpcTarget::All, {engine::Variant::Bytes(bytes.begin(), bytes.end())});
}

}  // namespace game
