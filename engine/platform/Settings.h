#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Stored settings: string keys to int, float or string values. A key holds one kind at a time; a
// read of another kind gives the default, as the game expects of its stored settings.
class Settings {
public:
    // In memory only (tests, and a run without a data directory).
    Settings() = default;
    // Backed by a JSON file, written through on every change so nothing is lost on a crash.
    explicit Settings(std::filesystem::path file);

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void Save() const;

    const std::filesystem::path& File() const { return mFile; }
    // $XDG_DATA_HOME/tumbleroo, else ~/.local/share/tumbleroo.
    static std::filesystem::path DefaultDataDirectory();

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    std::filesystem::path mFile;
    std::map<std::string, Value, std::less<>> mValues;
};

}  // namespace engine
