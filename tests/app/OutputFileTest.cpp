#include "app/headless/OutputFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace gr {
namespace {

// /dev/full takes the open and, while the bytes sit in the buffer, every write: only the flush at close
// meets the full disk. The failure must still come out, with the file and the reason.
TEST(OutputFile, AWriteThatFailsOnlyAtCloseIsReported) {
    OutputFile file;
    ASSERT_TRUE(file.Open("/dev/full"));
    file.Stream() << "{\"event\":\"onWarmup\"}\n";
    EXPECT_TRUE(file.Ok()) << "still in the buffer";
    EXPECT_FALSE(file.Close());
    EXPECT_EQ(file.Error(), "cannot write /dev/full: No space left on device");
}

TEST(OutputFile, AFailedBufferFlushIsSeenBeforeClose) {
    OutputFile file;
    ASSERT_TRUE(file.Open("/dev/full"));
    const std::string line(1000, 'x');
    for (int i = 0; i < 100; ++i) file.Stream() << line << '\n';
    EXPECT_FALSE(file.Ok());
    EXPECT_EQ(file.Error(), "cannot write /dev/full: No space left on device");
    EXPECT_FALSE(file.Close());
}

TEST(OutputFile, WritesWholeFilesAndRefusesAMissingFolderAtOpen) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("gr-output-file-" + std::to_string(::getpid()));
    {
        OutputFile file;
        ASSERT_TRUE(file.Open(path.string()));
        for (int i = 0; i < 5000; ++i) file.Stream() << i << '\n';
        EXPECT_TRUE(file.Ok());
        EXPECT_TRUE(file.Close());
    }
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    std::ostringstream expected;
    for (int i = 0; i < 5000; ++i) expected << i << '\n';
    EXPECT_EQ(text.str(), expected.str());
    std::filesystem::remove(path);

    OutputFile missing;
    EXPECT_FALSE(missing.Open("/nonexistent-folder/e.jsonl"));
    EXPECT_FALSE(missing.Ok());
    EXPECT_EQ(missing.Error(), "cannot write /nonexistent-folder/e.jsonl: No such file or directory");
}

}  // namespace
}  // namespace gr
