#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/proto/Codec.h"

namespace game {

// Protocol Buffers encoding of the game's records, and the two calls that bracket every network
// wait with the loading veil.
class GlobalScript {
public:
    GlobalScript() = delete;

    // The record's bytes, by its declared field numbers.
    template <class T>
    static std::vector<std::uint8_t> Serialize(const T& instance) {
        std::string bytes = engine::proto::Encode(instance);
        return {bytes.begin(), bytes.end()};
    }

    // A new record decoded from the whole buffer; members absent from the bytes keep their
    // defaults. Bytes that are no encoding of T throw the decoder's error to the caller, who is the
    // one to know whether the bytes came from a peer.
    template <class T>
    static T Deserialize(std::span<const std::uint8_t> buffer) {
        T out{};
        auto result = engine::proto::Decode(
            std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()), out);
        if (!result) throw std::runtime_error("GlobalScript: " + result.Error);
        return out;
    }
    template <class T>
    static T Deserialize(std::string_view buffer) {
        return Deserialize<T>(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(buffer.data()), buffer.size()));
    }

    // A copy that shares nothing with the source: encode, then decode. Members without a field
    // number are not copied.
    template <class T>
    static T DeepCopy(const T& instance) {
        return engine::proto::DeepCopy(instance);
    }

    // Shows the loading veil, opening it first when it is not open. Returns at once.
    static void ShowLoadingStart();
    // Hides the veil; it stays loaded for the next wait (and is made only to be hidden when none
    // exists yet). Returns at once.
    static void ShowLoadingEnd();
};

}  // namespace game
