// A process killed at any moment while saving never leaves a torn or stale save behind.
//
// A child process loads the save and rewrites it in a loop, each save a whole new state derived from one
// number n. Its saves go through the writer thread, as the game's do: it saves a few states in a row,
// flushes, and only then reports the last n as completed. It writes the number it loaded to a pipe, then each
// n it reported. The parent kills it with SIGKILL after a random delay, then checks that the file parses as
// one complete state and that it is not older than the last save the child reported. The next child continues
// from that file, so loading a file left by a kill is tested too.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "SaveTestKit.h"
#include "meta/save/SavedDataController.h"
#include "platform/engine/DeferredFiles.h"
#include "platform/engine/DurableFiles.h"
#include "platform/engine/Log.h"
#include "platform/os/WriterThreadFiles.h"
#include "toolkit/save/PersitantDataUtils.h"

namespace gr {
namespace {

constexpr const char* kFile = "SavedData.json";
// Saves between two flushes of the child: the writer thread may write any of them, or only the last.
constexpr int64_t kBurst = 3;

// Everything in the state depends on n, and the size of the document changes from one save to the next.
void FillState(SavedData& record, int64_t n) {
    record.inventory.SetCount(SavedDataTUType::CURRENCY, n);
    record.inventory.SetCount(SavedDataTUType::LEVEL_IDX, n * 3);
    record.props.broughtPropsId.clear();
    for (int64_t k = 0; k < n % 41; ++k)
        record.props.broughtPropsId.push_back("Prop_" + std::to_string(n) + "_" + std::to_string(k));
    record.playerSkins.customizablesList.assign(static_cast<size_t>(n % 23),
                                                {"Skin_" + std::to_string(n), true});
    record.audioEnabled = n % 2 == 0;
}

::testing::AssertionResult IsStateOf(const SavedData& record, int64_t n) {
    SavedData expected;
    FillState(expected, n);
    if (record.inventory.GetCount(SavedDataTUType::LEVEL_IDX) != n * 3 ||
        record.props.broughtPropsId != expected.props.broughtPropsId ||
        record.playerSkins.customizablesList != expected.playerSkins.customizablesList ||
        record.audioEnabled != expected.audioEnabled)
        return ::testing::AssertionFailure() << "the file mixes save " << n << " with something else";
    return ::testing::AssertionSuccess();
}

[[noreturn]] void ChildSavesForever(int reportFd) {
    Log::SetSink([](LogLevel, std::string_view) {});
    // Started after the fork: a forked child has no thread but the one that forked.
    static WriterThreadFiles writer(*DurableFiles::Installed());
    DeferredFiles::Install(&writer);
    SavedDataController saves(kFile);
    int64_t n = saves.SavedData().inventory.GetCount(SavedDataTUType::CURRENCY);
    // First record: the state it loaded, which also tells the parent that the saving starts now.
    const ssize_t ready = ::write(reportFd, &n, sizeof n);
    (void)ready;
    for (;;) {
        for (int k = 0; k < kBurst; ++k) {
            ++n;
            FillState(saves.SavedData(), n);
            saves.SaveData();
        }
        saves.Flush();
        if (saves.FailedSavesInARow() == 0) {
            const ssize_t w = ::write(reportFd, &n, sizeof n);
            (void)w;
        }
    }
}

TEST(SaveCrashTest, KilledWhileSavingLeavesTheLastCompletedSaveOrANewerOne) {
    savetest::TempSaveFolder folder;
    std::mt19937 random(20250131);
    constexpr int kKills = 250;

    // The kills must land both inside writes and after completed saves, so the delays scale with how long a
    // save takes here and now (a loaded machine's fsyncs are many times slower than an idle one's).
    int64_t lastReported = 0;
    int saveMicros = 0;
    {
        SavedDataController saves(kFile);
        constexpr int kTimed = 8;
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < kTimed; ++k) {
            FillState(saves.SavedData(), ++lastReported);
            ASSERT_TRUE(saves.SaveData());
        }
        saveMicros = static_cast<int>(
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                .count() /
            kTimed);
    }
    std::uniform_int_distribution<int> delayMicros(0, std::max(3000, 6 * saveMicros));
    int killsWithSaves = 0;
    int killsMidWrite = 0;  // the temporary file was there: the kill fell between its creation and the rename
    for (int kill = 0; kill < kKills; ++kill) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            ChildSavesForever(fds[1]);
        }
        ::close(fds[1]);
        int64_t loaded = -1;
        ASSERT_EQ(::read(fds[0], &loaded, sizeof loaded), static_cast<ssize_t>(sizeof loaded));
        EXPECT_EQ(loaded, lastReported) << "the child did not load the save the last one left";
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";

        int64_t reported = lastReported;
        int64_t number = 0;
        bool any = false;
        while (::read(fds[0], &number, sizeof number) == static_cast<ssize_t>(sizeof number)) {
            EXPECT_EQ(number, reported + kBurst) << "saves are reported in order";
            reported = number;
            any = true;
        }
        ::close(fds[0]);
        killsWithSaves += any ? 1 : 0;  // the others fell inside the first save of their child
        // Removed once counted, so that a leftover is never counted for a later kill.
        killsMidWrite += std::filesystem::remove(folder.File(std::string(kFile) + ".tmp")) ? 1 : 0;
        lastReported = reported;

        SCOPED_TRACE("kill " + std::to_string(kill));
        const PersitantDataUtils::ReadResult file = PersitantDataUtils::LoadText(kFile);
        ASSERT_EQ(file.state, PersitantDataUtils::ReadResult::State::Read);
        const SavedDataReadResult read = SavedDataFromJson(file.text, kFile);
        ASSERT_TRUE(read.ok) << read.error;
        const int64_t inFile = read.record.inventory.GetCount(SavedDataTUType::CURRENCY);
        // The child may have written a save of the burst it had not reported yet.
        ASSERT_GE(inFile, lastReported);
        ASSERT_LE(inFile, lastReported + kBurst);
        ASSERT_TRUE(IsStateOf(read.record, inFile));
        lastReported = inFile;  // the next child starts from what the file holds
    }
    // Nothing was ever found unreadable and set aside.
    for (const std::string& name : folder.Entries())
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
    // The kills must have fallen where it matters, whatever the machine's speed: a good share inside a write,
    // and a good share after the child had completed saves it could lose.
    EXPECT_GT(killsMidWrite, kKills / 10);
    EXPECT_GT(killsWithSaves, kKills / 10);
    std::printf(
        "%d kills: %d after a completed save, %d in the middle of a write; %lld saves in all; "
        "one save took %d us\n",
        kKills, killsWithSaves, killsMidWrite, static_cast<long long>(lastReported), saveMicros);
}

}  // namespace
}  // namespace gr
