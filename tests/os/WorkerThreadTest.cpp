// The background worker: jobs run off the caller's thread in the order they were posted, Flush waits for
// them, and their outcomes come back on the caller's thread at Deliver. The analytics log appends through
// it: an event costs the frame no disk write, and every line still lands, in order.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/LocalAnalytics.h"
#include "platform/engine/BackgroundWork.h"
#include "platform/engine/PersistentFolder.h"
#include "platform/os/WorkerThread.h"

namespace gr {
namespace {

namespace fs = std::filesystem;

// A job that holds the worker until the test opens it, so that what is posted meanwhile is known to wait.
class Gate {
public:
    IBackgroundWork::Job Job() {
        return [this] {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return open; });
            return std::string();
        };
    }
    void Open() {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
};

TEST(WorkerThread, RunsJobsInOrderOffTheCallersThreadAndReportsBackOnIt) {
    WorkerThread worker;
    Gate gate;
    worker.Post(gate.Job(), {});
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> ran;  // written by the jobs only, read after Flush
    std::vector<std::string> reported;
    bool offThread = true;
    for (int i = 0; i < 3; ++i)
        worker.Post(
            [&, i] {
                offThread = offThread && std::this_thread::get_id() != caller;
                ran.push_back(i);
                return i == 1 ? std::string("second failed") : std::string();
            },
            [&, i](const std::string& error) { reported.push_back(std::to_string(i) + ":" + error); });
    worker.Deliver();
    EXPECT_TRUE(reported.empty()) << "nothing has run while the gate is shut";
    gate.Open();
    worker.Flush();
    EXPECT_TRUE(offThread);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(reported, (std::vector<std::string>{"0:", "1:second failed", "2:"}));
}

std::vector<std::string> LinesOf(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(WorkerThread, AnalyticsEventsDoNotWaitForTheDiskAndAllLandInOrder) {
    const fs::path folder =
        fs::temp_directory_path() /
        ("gr-worker-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::remove_all(folder);
    PersistentFolder::SetPath(folder.string());
    WorkerThread worker;
    BackgroundWork::Install(&worker);
    {
        LocalAnalytics analytics;
        Gate gate;
        worker.Post(gate.Job(), {});
        int heard = 0;
        analytics.onEvent += [&](const AnalyticsEvent&) { ++heard; };
        for (const char* name : {"first", "second", "third"}) analytics.DesignEvent(name);
        // The worker is held: the events were told, none was written, and the calls returned anyway.
        EXPECT_EQ(heard, 3);
        EXPECT_EQ(analytics.LinesWritten(), 0);
        EXPECT_FALSE(fs::exists(folder / LocalAnalytics::kFileName));
        gate.Open();
        analytics.Flush();
        EXPECT_EQ(analytics.LinesWritten(), 3);
        const std::vector<std::string> lines = LinesOf(folder / LocalAnalytics::kFileName);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_NE(lines[0].find("\"first\""), std::string::npos);
        EXPECT_NE(lines[2].find("\"third\""), std::string::npos);
        // One more, left to the destructor to see written.
        analytics.DesignEvent("last");
    }
    EXPECT_EQ(LinesOf(folder / LocalAnalytics::kFileName).size(), 4u);
    BackgroundWork::Install(nullptr);
    PersistentFolder::SetPath("");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace gr
