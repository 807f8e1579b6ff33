/*
 * Keeps typed settings in a map and mirrors them to a JSON file. Loading goes from the file
 * through Parse, which replaces the map only when the text is a JSON object; saving turns the map
 * into text and replaces the file. Each setter, and a delete that finds its key, saves the whole
 * document at once. The getters read only the map, so later changes made to the file by others are
 * not seen.
 */
#include "engine/platform/Settings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

Settings::Settings(std::filesystem::path file, FileCalls* calls) : mFile(std::move(file)), mCalls(calls) {
    Load();
}

void Settings::Load() {
    std::error_code ec;
    const auto status = std::filesystem::status(mFile, ec);
    // Must come before the test of ec, because a missing file may set ec as well and a first run
    // would then be logged as an error.
    if (status.type() == std::filesystem::file_type::not_found) return;  // first run
    if (ec || status.type() != std::filesystem::file_type::regular) {
        Log::Error("Settings: {0} is not a readable file ({1}), starting with defaults", mFile.string(),
                   ec ? ec.message() : "not a regular file");
        return;
    }
    std::ifstream in(mFile, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reading through buffer iterators does not set the stream's end or fail state, so reaching
    // the end of the file does not count as a failure here.
    if (!in || in.bad()) {
        Log::Error("Settings: cannot read {0}: {1}, starting with defaults", mFile.string(),
                   std::strerror(errno));
        return;
    }
    if (!Parse(text))
        Log::Error("Settings: unreadable settings file {0}, starting with defaults", mFile.string());
}

bool Settings::Parse(std::string_view text) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    // Filled separately and moved in at the end, so keys that the document lacks do not survive
    // from before.
    std::map<std::string, Value, std::less<>> values;
    for (auto& [key, entry] : doc.items()) {
        // An entry looks like "volume": {"t": "f", "v": 0.5}, with the kind in "t" and the value
        // in "v". Anything of another shape is skipped without failing the document.
        if (!entry.is_object() || !entry.contains("t") || !entry.contains("v")) continue;
        const auto& kind = entry["t"];
        const auto& v = entry["v"];
        // A number written as 3.0 is not an integer to the parser, so under kind "i" it is left
        // out.
        if (kind == "i" && v.is_number_integer()) {
            // Positive numbers read as unsigned, negative ones as signed; either may be too wide.
            const bool fits = v.is_number_unsigned()
                                  ? v.get<uint64_t>() <= uint64_t{std::numeric_limits<int>::max()}
                                  : v.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                        v.get<int64_t>() <= std::numeric_limits<int>::max();
            // 2147483647 is kept and 2147483648 left out, where a bare cast would turn it into
            // some other number.
            if (fits)
                values[key] = v.is_number_unsigned() ? static_cast<int>(v.get<uint64_t>())
                                                     : static_cast<int>(v.get<int64_t>());
        } else if (kind == "f" && v.is_number()) {
            // Whole numbers are accepted too: kind "f" with the value 1 gives 1.0f.
            const double d = v.get<double>();
            // A double such as 1e39 has no float counterpart, and converting it would be
            // undefined, so the entry is dropped.
            if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
                values[key] = static_cast<float>(d);
        } else if (kind == "s" && v.is_string()) {
            values[key] = v.get<std::string>();
        }
    }
    mValues = std::move(values);
    return true;
}

std::string Settings::Text() const {
    // Starts as an object so that an empty map gives "{}"; a default json value would give "null",
    // which Parse refuses.
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : mValues) {
        if (auto i = std::get_if<int>(&value))
            doc[key] = {{"t", "i"}, {"v", *i}};
        else if (auto f = std::get_if<float>(&value))
            doc[key] = {{"t", "f"}, {"v", *f}};
        else
            doc[key] = {{"t", "s"}, {"v", std::get<std::string>(value)}};
    }
    // A key or string that is not UTF-8 is written with replacement characters, not thrown over.
    return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Settings::Save() const {
    // Settings held only in memory have nothing to write, and that counts as success.
    if (mFile.empty()) return true;
    std::error_code ec;
    // The error code only keeps this call from throwing; whether the save worked is judged by
    // ReplaceFile alone.
    std::filesystem::create_directories(mFile.parent_path(), ec);
    // ReplaceFile's result holds a message on failure and is empty on success. Mode 0600 limits
    // the file to its owner.
    if (auto error = ReplaceFile(mFile, Text(), 0600, mCalls)) {
        Log::Error("Settings: {0}; the file keeps its earlier settings", *error);
        return false;
    }
    return true;
}

// No conversion between kinds: a key holding the float 2.0 gives the fallback here, just as a
// missing key does.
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

// Replaces the old value along with its kind. The new value stays in the map even when the save
// fails, so this run still sees it.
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

// True for a value of any kind, so a typed getter may still return its fallback for this key.
bool Settings::HasKey(std::string_view key) const {
    return mValues.find(key) != mValues.end();
}

void Settings::DeleteKey(std::string_view key) {
    if (auto it = mValues.find(key); it != mValues.end()) {
        mValues.erase(it);
        Save();
    }
}

// A variable that is set but empty counts as unset. With XDG_DATA_HOME=/data the result is
// /data/tumbleroo; with neither variable it is a hidden folder under the current directory.
std::filesystem::path Settings::DefaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tumbleroo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tumbleroo";
    return std::filesystem::current_path() / ".tumbleroo";
}

}  // namespace engine
