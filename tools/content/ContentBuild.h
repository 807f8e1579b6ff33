#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tumbleroo::content {

struct BuildReport {
    int files = 0;
    // Each names the source file and, where it applies, the object path or row and member.
    std::vector<std::string> errors;
};

// Writes each file (creating its folder), counting it in the report or reporting why it could not.
void WriteFiles(const std::map<std::filesystem::path, std::string>& files, BuildReport& report);

// Validates every source and writes the built content folder: resources/ and scenes/ copied after
// their templates and scenes parse against the type registry. Nothing is written on an error.
BuildReport Build(const std::filesystem::path& source, const std::filesystem::path& output);

}  // namespace tumbleroo::content
