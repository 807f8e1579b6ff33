#pragma once
// What a new account starts with, read from the built content (server/seed.json, written by the
// content pipeline from content/server/seed.json).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tumbleroo::server {

struct SeedItem {
    int32_t baseId = 0;
    int32_t num = 1;
    bool equipped = false;
};

struct SeedData {
    int32_t gold = 0;
    int32_t gem = 0;
    int32_t level = 1;
    int32_t role = 0;  // the hero chosen at first: an ItemBase id among the items
    std::string avatar;
    std::string flags;
    std::vector<SeedItem> items;

    // False, with the reason in error, for a missing or malformed file.
    static bool Load(const std::filesystem::path& file, SeedData& out, std::string& error);
    static bool Parse(const std::string& text, SeedData& out, std::string& error);
};

}  // namespace tumbleroo::server
