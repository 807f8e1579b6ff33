// Seed files: what the game writes, and entries of the wrong kind or out of range.
#include <string>
#include <utility>
#include <vector>

std::vector<std::pair<std::string, std::string>> SettingsFuzzSeeds() {
    return {
        {"written",
         R"({"FirstStartGame":{"t":"i","v":1},"Music":{"t":"f","v":0.85},"Username":{"t":"s","v":"张三"}})"},
        {"odd_entries",
         R"({"a":{"t":"i","v":4294967296},"b":{"t":"f","v":1e300},"c":{"t":"s","v":3},"d":[],"e":{"t":"i","v":-7}})"},
    };
}
