/*
 * Load reads the whole file and hands the text to Parse, which checks it and fills the result.
 * Failures come back as false with a reason, to which Load adds the file name.
 */
#include "server/game/SeedData.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tumbleroo::server {

bool SeedData::Load(const std::filesystem::path& file, SeedData& out, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    if (!Parse(text.str(), out, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

bool SeedData::Parse(const std::string& text, SeedData& out, std::string& error) {
    // The last argument turns parse exceptions off, so bad JSON comes back as a discarded value.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    try {
        // Filled as a local and moved out at the end, so a failure leaves the caller's data
        // untouched.
        SeedData s;
        // An absent key takes the default, while a value of the wrong type throws and is caught
        // below.
        s.gold = j.value("Gold", 0);
        s.gem = j.value("Gem", 0);
        s.level = j.value("Level", 1);
        s.role = j.value("Role", 0);
        s.avatar = j.value("Avatar", std::string());
        s.flags = j.value("Flags", std::string());
        for (const auto& item : j.value("Items", nlohmann::json::array())) {
            SeedItem i;
            // BaseID has no default: an item without it throws and fails the whole seed.
            i.baseId = item.at("BaseID").get<int32_t>();
            i.num = item.value("Num", 1);
            i.equipped = item.value("Equiped", false);
            if (i.baseId <= 0 || i.num <= 0) {
                error = "Items: BaseID and Num must be positive";
                return false;
            }
            s.items.push_back(i);
        }
        if (s.gold < 0 || s.gem < 0) {
            error = "Gold and Gem must not be negative";
            return false;
        }
        out = std::move(s);
        return true;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace tumbleroo::server
