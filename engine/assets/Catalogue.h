#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The files under one root, by name: the path relative to the root without its extension, with
// '/' separators ("UI/LoginWnd"). Names are only ever looked up here, never used as paths, so a
// name that came from downloaded data or from a peer cannot reach any other file.
class Catalogue {
public:
    Catalogue() = default;
    explicit Catalogue(std::filesystem::path root);
    // Adds the files of another root; a name it has hides that name's files of the roots before.
    void Add(const std::filesystem::path& root);

    struct Entry {
        std::filesystem::path file;
        std::string extension;
    };
    // The files of that name (one per extension); empty when unknown.
    const std::vector<Entry>& Find(std::string_view name) const;
    bool Empty() const { return mEntries.empty(); }
    const std::filesystem::path& Root() const { return mRoot; }
    std::vector<std::string> Names() const;

private:
    std::filesystem::path mRoot;
    std::map<std::string, std::vector<Entry>, std::less<>> mEntries;
};

}  // namespace engine
