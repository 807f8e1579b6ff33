/*
 * Gives each test a content folder of its own, named after suite and test, and removes it with the
 * object. Files have to be written before the folder is mounted and read.
 */
#pragma once
// Writes table files into a throwaway content folder and mounts it as the world's built-in resources.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/proto/Codec.h"
#include "src/records/rows/ItemArray.h"
#include "tools/content/tables/TableFileWriter.h"

namespace tumbleroo::test {

class ContentFolder {
public:
    // Must be constructed while a test is running: outside one, current_test_info returns null.
    ContentFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = "tumbleroo-data-" + std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';  // parameterised test names
        mRoot = std::filesystem::temp_directory_path() / name;
        // Clears what an earlier run that did not reach the destructor may have left.
        std::filesystem::remove_all(mRoot);
        std::filesystem::create_directories(mRoot / "resources");
        std::filesystem::create_directories(mRoot / "scenes");  // Mount warns without it
    }
    ~ContentFolder() { std::filesystem::remove_all(mRoot); }

    void WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(mRoot / "resources" / name, std::ios::binary) << bytes;
    }
    // Wraps the rows in the array message that a table file holds, encodes that, and packs the
    // bytes with the key.
    template <class T>
    void WriteTable(const std::string& name, const std::vector<T>& rows, std::uint8_t key) {
        game::TableItemArray<T> array{rows};
        WriteFile(name + ".bytes", content::PackTableFile(engine::proto::Encode(array), key));
    }
    const std::filesystem::path& Root() const { return mRoot; }

private:
    std::filesystem::path mRoot;
};

}  // namespace tumbleroo::test
