// Seed bundles for the fuzzer, made by the bundle writer.
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/bundles/BundleWriter.h"

namespace {
// Copies the characters without a terminating zero, so "rows" becomes four bytes.
std::vector<std::uint8_t> Text(const std::string& text) {
    return {text.begin(), text.end()};
}
}  // namespace

std::vector<std::pair<std::string, std::string>> BundleFuzzSeeds() {
    // The cases cover a lone entry, names with folders, and a run of 2000 equal bytes beside an
    // entry of no bytes.
    std::vector<std::pair<std::string, std::vector<engine::BundleEntry>>> bundles = {
        {"one_table", {{"LevelSetup.bytes", Text("rows")}}},
        {"folders",
         {{"UI/LoginWnd.prefab.json", Text("{\"name\":\"LoginWnd\"}")}, {"Docs/a.txt", Text("a")}}},
        {"compressible", {{"Action_1001.bytes", std::vector<std::uint8_t>(2000, 0x2a)}, {"Empty.bytes", {}}}},
    };
    std::vector<std::pair<std::string, std::string>> seeds;
    for (const auto& [name, entries] : bundles) {
        // The string is built from the iterator range because encoded bytes may include zeros, at
        // which a C string would end.
        std::vector<std::uint8_t> bytes = engine::EncodeBundle(entries).bytes;
        seeds.emplace_back(name, std::string(bytes.begin(), bytes.end()));
    }
    return seeds;
}
