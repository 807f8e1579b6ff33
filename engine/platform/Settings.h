#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/FileReplace.h"

namespace engine {

// Stored settings: string keys to int, float or string values. A key holds one kind at a time; a
// read of another kind gives the default, as the game expects of its stored settings.
class Settings {
public:
    // In memory only (tests, and a run without a data directory).
    Settings() = default;
    // Backed by a JSON file, written through on every change so nothing is lost on a crash. A file
    // that cannot be read or is not a settings document gives the defaults and a log line. `calls`:
    // the file seam of its writes (tests), kept by the caller; null for the system's own.
    explicit Settings(std::filesystem::path file, FileCalls* calls = nullptr);
    // The settings a document holds (entries of unknown kind or out of range are left out); false
    // with the values untouched when the text is not a settings document.
    bool Parse(std::string_view text);
    std::string Text() const;

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Replaces the file whole; when it cannot, the old file stays and the failure is logged. False then.
    bool Save() const;

    const std::filesystem::path& File() const { return mFile; }
    // $XDG_DATA_HOME/tumbleroo, else ~/.local/share/tumbleroo.
    static std::filesystem::path DefaultDataDirectory();

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    std::filesystem::path mFile;
    FileCalls* mCalls = nullptr;
    std::map<std::string, Value, std::less<>> mValues;
};

}  // namespace engine
