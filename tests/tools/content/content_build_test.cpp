/*
 * Runs the content build on a small source tree in the temp folder and checks what comes out. The
 * fixture writes one valid scene and one valid template before each test, and a test can add more
 * through Write before it calls Build. One test expects both files copied; the other expects a bad
 * template to stop the build before there is any output.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tools/content/ContentBuild.h"

namespace fs = std::filesystem;
using tumbleroo::content::Build;

namespace {

class ContentBuild : public ::testing::Test {
protected:
    ContentBuild() {
        root = fs::temp_directory_path() /
               ("tumbleroo-content-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that was killed never reached the destructor, so its leftovers go first; an old
        // out folder would break the check that nothing was written.
        fs::remove_all(root);
        Write("src/scenes/Login.scene.json", R"({"objects": [{"name": "LoginRoot"}]})");
        Write("src/resources/UI/Empty.prefab.json", R"({"name": "Empty", "children": [{"name": "Root"}]})");
    }
    ~ContentBuild() override { fs::remove_all(root); }
    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((root / rel).parent_path());
        std::ofstream(root / rel) << text;
    }
    fs::path root;
};

TEST_F(ContentBuild, CopiesValidSources) {
    auto report = Build(root / "src", root / "out");
    EXPECT_TRUE(report.errors.empty()) << (report.errors.empty() ? "" : report.errors.front());
    // One scene and one template; without tables or actions the build is expected to count nothing
    // more.
    EXPECT_EQ(report.files, 2);
    EXPECT_TRUE(fs::exists(root / "out/resources/UI/Empty.prefab.json"));
    EXPECT_TRUE(fs::exists(root / "out/scenes/Login.scene.json"));
}

TEST_F(ContentBuild, ABrokenTemplateFailsTheBuildNamingFileAndPath) {
    Write("src/resources/UI/Bad.prefab.json",
          R"({"name": "Bad", "children": [{"name": "Root", "components": [{"type": "NoSuchWidget"}]}]})");
    auto report = Build(root / "src", root / "out");
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("Bad.prefab.json"), std::string::npos);
    EXPECT_NE(report.errors[0].find("Bad/Root: unknown component NoSuchWidget"), std::string::npos);
    EXPECT_FALSE(fs::exists(root / "out/resources"));
}

}  // namespace
