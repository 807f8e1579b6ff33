#include "engine/platform/Settings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

Settings::Settings(std::filesystem::path file) : mFile(std::move(file)) {
    Load();
}

void Settings::Load() {
    std::ifstream in(mFile);
    if (!in) return;
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Settings: unreadable settings file {0}, starting empty", mFile.string());
        return;
    }
    for (auto& [key, entry] : doc.items()) {
        if (!entry.is_object() || !entry.contains("t") || !entry.contains("v")) continue;
        const std::string kind = entry["t"].is_string() ? entry["t"].get<std::string>() : "";
        const auto& v = entry["v"];
        if (kind == "i" && v.is_number_integer())
            mValues[key] = v.get<int>();
        else if (kind == "f" && v.is_number())
            mValues[key] = v.get<float>();
        else if (kind == "s" && v.is_string())
            mValues[key] = v.get<std::string>();
    }
}

void Settings::Save() const {
    if (mFile.empty()) return;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : mValues) {
        if (auto i = std::get_if<int>(&value))
            doc[key] = {{"t", "i"}, {"v", *i}};
        else if (auto f = std::get_if<float>(&value))
            doc[key] = {{"t", "f"}, {"v", *f}};
        else
            doc[key] = {{"t", "s"}, {"v", std::get<std::string>(value)}};
    }
    std::error_code ec;
    std::filesystem::create_directories(mFile.parent_path(), ec);
    // Write a sibling file and rename it over the old one, so a crash never leaves half a file.
    auto temp = mFile;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << doc.dump(1);
        if (!out) {
            Log::Error("Settings: cannot write {0}", temp.string());
            return;
        }
    }
    std::filesystem::rename(temp, mFile, ec);
    if (ec) Log::Error("Settings: cannot replace {0}: {1}", mFile.string(), ec.message());
}

int Settings::GetInt(std::string_view key, int fallback) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return fallback;
    auto p = std::get_if<int>(&it->second);
    return p ? *p : fallback;
}

float Settings::GetFloat(std::string_view key, float fallback) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return fallback;
    auto p = std::get_if<float>(&it->second);
    return p ? *p : fallback;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) const {
    auto it = mValues.find(key);
    if (it == mValues.end()) return std::string(fallback);
    auto p = std::get_if<std::string>(&it->second);
    return p ? *p : std::string(fallback);
}

void Settings::SetInt(std::string_view key, int value) {
    mValues[std::string(key)] = value;
    Save();
}

void Settings::SetFloat(std::string_view key, float value) {
    mValues[std::string(key)] = value;
    Save();
}

void Settings::SetString(std::string_view key, std::string_view value) {
    mValues[std::string(key)] = std::string(value);
    Save();
}

bool Settings::HasKey(std::string_view key) const {
    return mValues.find(key) != mValues.end();
}

void Settings::DeleteKey(std::string_view key) {
    if (auto it = mValues.find(key); it != mValues.end()) {
        mValues.erase(it);
        Save();
    }
}


std::filesystem::path Settings::DefaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tumbleroo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tumbleroo";
    return std::filesystem::current_path() / ".tumbleroo";
}

}  // namespace engine
