// The POSIX durable writer: what it leaves on disk when it succeeds, and when each step fails.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/PosixDurableFiles.h"

namespace gr {
namespace {

namespace fs = std::filesystem;

class PosixDurableFilesTest : public ::testing::Test {
protected:
    PosixDurableFilesTest() {
        dir = fs::temp_directory_path() /
              ("gr-durable-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
               "-" + std::to_string(static_cast<long>(::getpid())));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~PosixDurableFilesTest() override { fs::remove_all(dir); }

    static std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string At(const char* name) const { return (dir / name).string(); }

    fs::path dir;
    PosixDurableFiles files;
};

TEST_F(PosixDurableFilesTest, ReplaceLeavesTheWholeNewTextAndNoTemporaryFile) {
    std::string error = "untouched";
    ASSERT_TRUE(files.Replace(At("save.json"), "a longer first version", &error));
    ASSERT_TRUE(files.Replace(At("save.json"), "second", &error));
    EXPECT_EQ(Read(dir / "save.json"), "second");
    EXPECT_EQ(error, "untouched") << "success leaves the error alone";
    ASSERT_TRUE(files.Replace(At("empty.json"), "", nullptr));
    EXPECT_TRUE(fs::is_regular_file(dir / "empty.json"));
    EXPECT_EQ(fs::file_size(dir / "empty.json"), 0u);
    EXPECT_FALSE(fs::exists(dir / "save.json.tmp"));
    EXPECT_FALSE(fs::exists(dir / "empty.json.tmp"));
}

TEST_F(PosixDurableFilesTest, FailuresSayWhichStepFailedAndKeepTheOldFile) {
    std::string error;
    // No folder: the temporary file cannot be made.
    EXPECT_FALSE(files.Replace(At("missing/save.json"), "x", &error));
    EXPECT_EQ(error, "cannot create the temporary file: No such file or directory");

    // A folder in the way of the name: written and synced, but the rename fails and the temporary goes.
    fs::create_directories(dir / "taken" / "inside");
    EXPECT_FALSE(files.Replace(At("taken"), "x", &error));
    EXPECT_EQ(error, "cannot replace the old file: Is a directory");
    EXPECT_FALSE(fs::exists(dir / "taken.tmp"));
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));

    // A folder where the temporary file would go: the old file stays as it was.
    ASSERT_TRUE(files.Replace(At("kept.json"), "old", &error));
    fs::create_directories(dir / "kept.json.tmp");
    EXPECT_FALSE(files.Replace(At("kept.json"), "new", &error));
    EXPECT_EQ(error, "cannot create the temporary file: Is a directory");
    EXPECT_EQ(Read(dir / "kept.json"), "old");
}

TEST_F(PosixDurableFilesTest, RenameMovesTheFileOrSaysWhy) {
    std::string error;
    ASSERT_TRUE(files.Replace(At("a.json"), "text", &error));
    ASSERT_TRUE(files.Rename(At("a.json"), At("b.json"), &error));
    EXPECT_FALSE(fs::exists(dir / "a.json"));
    EXPECT_EQ(Read(dir / "b.json"), "text");
    EXPECT_FALSE(files.Rename(At("a.json"), At("c.json"), &error));
    EXPECT_EQ(error, "cannot be renamed: No such file or directory");
    EXPECT_FALSE(fs::exists(dir / "c.json"));
}

}  // namespace
}  // namespace gr
