#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace tumbleroo::test {

// A fresh folder for one test case, unique to the case and the process (ctest runs cases in
// parallel), removed when the test ends.
class TempDir {
public:
    // `role` tells apart several folders of one case.
    explicit TempDir(const std::string& role = {}) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "tumbleroo";
        if (!role.empty()) name += "-" + role;
        mPath =
            std::filesystem::temp_directory_path() / ("tumbleroo-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(mPath);
        std::filesystem::create_directories(mPath);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(mPath, ec);
    }
    TempDir(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return mPath; }
    std::filesystem::path operator/(const std::string& relative) const { return mPath / relative; }
    // Writes a text file below the folder, creating its parents.
    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((mPath / relative).parent_path());
        std::ofstream(mPath / relative) << text;
    }

private:
    std::filesystem::path mPath;
};

}  // namespace tumbleroo::test
