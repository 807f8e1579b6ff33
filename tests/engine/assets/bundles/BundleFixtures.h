#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/bundles/BundleWriter.h"

namespace tumbleroo::test {

inline std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A small "Table"-like bundle: two tables and a document in a folder.
inline std::vector<engine::BundleEntry> TableEntries(std::string_view version = "1") {
    return {{"LevelSetup.bytes", Bytes(std::string("level rows v") + std::string(version))},
            {"ItemInfo.bytes", Bytes("item rows")},
            {"Docs/Readme.txt", Bytes("hello")}};
}

}  // namespace tumbleroo::test
