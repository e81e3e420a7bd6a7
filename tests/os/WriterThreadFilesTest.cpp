// The writer thread: a burst of texts for one file costs at most two writes, Flush waits for the disk, the
// outcomes come back on the caller's thread, and a failed write does not stop the next one.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/DurableFiles.h"
#include "platform/os/WriterThreadFiles.h"

namespace gr {
namespace {

using Write = RecordingDurableFiles::Write;

// A recorder whose first write waits until the test opens the gate, so that what is queued meanwhile is
// known exactly.
class GatedFiles final : public IDurableFiles {
public:
    bool Replace(const std::string& path, std::string_view text, std::string* why) override {
        {
            std::unique_lock lock(mutex);
            entered = true;
            changed.notify_all();
            changed.wait(lock, [this] { return open; });
        }
        return recorder.Replace(path, text, why);
    }
    bool Rename(const std::string& from, const std::string& to, std::string* why) override {
        return recorder.Rename(from, to, why);
    }
    void WaitUntilWriting() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return entered; });
    }
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }

    RecordingDurableFiles recorder;  // read by the test only once the writer is idle

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false;
    bool open = false;
};

struct Outcome {
    std::string text;
    bool written;
    std::string error;
    std::thread::id thread;
    bool operator==(const Outcome&) const = default;
};

TEST(WriterThreadFilesTest, ABurstWritesTheFirstAndTheNewestTextOfEachFileAndFlushWaitsForThem) {
    GatedFiles files;
    WriterThreadFiles writer(files);
    std::vector<Outcome> outcomes;
    auto queue = [&](const std::string& path, const std::string& text) {
        writer.Replace(path, text, [&outcomes, text](bool written, const std::string& error) {
            outcomes.push_back({text, written, error, std::this_thread::get_id()});
        });
    };
    queue("/s/save.json", "1");
    files.WaitUntilWriting();  // "1" is being written and holds the thread
    for (int n = 2; n <= 50; ++n) {
        queue("/s/save.json", std::to_string(n));
        if (n == 10) queue("/s/prefs.json", "p");
    }
    writer.Deliver();
    EXPECT_TRUE(outcomes.empty()) << "nothing has finished yet";

    std::thread opener([&files] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        files.Open();
    });
    writer.Flush();
    // Flush returned after the writes: all three are there, and their outcomes have been delivered.
    EXPECT_EQ(files.recorder.writes,
              (std::vector<Write>{{"/s/save.json", "1"}, {"/s/save.json", "50"}, {"/s/prefs.json", "p"}}));
    const std::thread::id here = std::this_thread::get_id();
    EXPECT_EQ(outcomes,
              (std::vector<Outcome>{{"1", true, "", here}, {"50", true, "", here}, {"p", true, "", here}}));
    opener.join();
}

TEST(WriterThreadFilesTest, AFailedWriteIsReportedWithItsReasonAndTheNextTextIsWritten) {
    RecordingDurableFiles files;
    files.answer = false;
    files.error = "disk full";
    WriterThreadFiles writer(files);
    std::vector<std::string> seen;
    auto done = [&seen](bool written, const std::string& error) {
        seen.push_back(written ? "written" : "failed: " + error);
    };
    writer.Replace("/s/save.json", "1", done);
    writer.Flush();
    EXPECT_EQ(seen, std::vector<std::string>{"failed: disk full"});

    files.answer = true;  // the writer is idle after Flush
    writer.Replace("/s/save.json", "2", done);
    writer.Flush();
    EXPECT_EQ(seen, (std::vector<std::string>{"failed: disk full", "written"}));
    EXPECT_EQ(files.writes, (std::vector<Write>{{"/s/save.json", "1"}, {"/s/save.json", "2"}}));
}

TEST(WriterThreadFilesTest, DestroyingItWritesWhatIsStillQueued) {
    GatedFiles files;
    bool delivered = false;
    {
        WriterThreadFiles writer(files);
        writer.Replace("/s/save.json", "1", nullptr);
        files.WaitUntilWriting();
        writer.Replace("/s/save.json", "2", [&delivered](bool, const std::string&) { delivered = true; });
        files.Open();
    }
    EXPECT_EQ(files.recorder.writes, (std::vector<Write>{{"/s/save.json", "1"}, {"/s/save.json", "2"}}));
    EXPECT_FALSE(delivered) << "its owner may be gone by then";
}

}  // namespace
}  // namespace gr
