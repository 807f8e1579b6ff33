// libFuzzer target: a lobby filter text as a client sends it with a random join. It must parse or be
// refused, and a parsed filter must evaluate over properties of every value type, never crash.
#include <cstdint>
#include <string_view>

#include "engine/math/Vector3.h"
#include "server/realtime/LobbyFilter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using engine::net::Value;
    static const engine::net::PropertyTable rooms[] = {
        {{"C0", Value(int32_t{2})}, {"C1", Value(int64_t{1700000000})}, {"C2", Value(int32_t{0})}},
        {{"C0", Value(uint8_t{3})}, {"C3", Value("12345")}, {"C4", Value(true)}, {"F", Value(1.5f)}},
        {{"C0", Value(engine::net::Bytes{1, 2})},
         {"C1", Value(engine::net::IntArray{1})},
         {"C2", Value(engine::Vector3{})},
         {"C3", Value()}},
        {},
    };
    std::string error;
    auto filter = tumbleroo::server::realtime::LobbyFilter::Parse(
        std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!filter) return 0;
    for (const auto& props : rooms) (void)filter->Matches(props);
    return 0;
}
