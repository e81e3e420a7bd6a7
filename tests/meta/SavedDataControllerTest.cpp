// SavedDataController against a real folder: lazy loading, fresh data, saves, and every file it cannot use.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "SaveTestKit.h"
#include "meta/save/SavedDataController.h"
#include "platform/engine/DeferredFiles.h"
#include "platform/engine/DurableFiles.h"
#include "platform/engine/Log.h"
#include "toolkit/save/PersitantDataUtils.h"
#include "toolkit/util/ApplicationEvents.h"

namespace gr {
namespace {

namespace fs = std::filesystem;
using savetest::ExpectSameRecord;
using savetest::FilledRecord;
using savetest::FreshDocument;
using ::testing::ElementsAre;

constexpr const char* kFile = "SavedData.json";
constexpr std::time_t kNow = 1738367999;  // 2025-01-31 23:59:59 UTC
// The name of the rejected file: kFile, then ".corrupt-", then kNow as a UTC stamp without
// separators.
constexpr const char* kAside = "SavedData.json.corrupt-20250131T235959Z";

// Member order matters here. The folder comes first, so the path is set before the log capture and
// the controller exist, and it is destroyed last, so the controller can still reach its files
// while it is being destroyed.
class SavedDataControllerTest : public ::testing::Test {
protected:
    SavedDataControllerTest() {
        // A fixed clock makes the name of a file moved aside predictable. Controllers that a test
        // creates itself need the same clock when it checks that name.
        saves.utcClock = [] { return kNow; };
    }

    std::string FullPath(const std::string& name) const { return folder.File(name).string(); }

    savetest::TempSaveFolder folder;
    LogCapture log;
    SavedDataController saves{kFile};
};

TEST_F(SavedDataControllerTest, FirstAccessWithoutFileWritesFreshData) {
    int saved = 0;
    // Attached before the first access, so the save of the fresh data is counted too.
    saves.onSaved += [&] { ++saved; };
    EXPECT_FALSE(saves.HasData());
    EXPECT_TRUE(folder.Entries().empty());  // nothing is read or written before somebody asks

    // The first call does all the work: it looks for the file, finds none, makes fresh data and
    // writes it at once, which is the one save counted below.
    SavedData& record = saves.SavedData();
    EXPECT_TRUE(saves.HasData());
    EXPECT_EQ(record.inventory.Count(), 0u);
    EXPECT_TRUE(record.vibrationEnabled);
    EXPECT_EQ(folder.Read(kFile), FreshDocument());
    EXPECT_THAT(folder.Entries(), ElementsAre(kFile));  // no temporary left behind
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Loading " + FullPath(kFile)));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Held from now on: a second read neither loads nor saves.
    log.Clear();
    // The same address means the record was not replaced, so a reference taken earlier still
    // refers to the live data.
    EXPECT_EQ(&saves.SavedData(), &record);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(saved, 1);
}

TEST_F(SavedDataControllerTest, FreshDataOnAndroidStartsWithoutVibration) {
    // Has to be set before the first access, because that is when the fresh data is made.
    saves.runsOnAndroid = true;
    EXPECT_FALSE(saves.SavedData().vibrationEnabled);
    EXPECT_TRUE(saves.SavedData().audioEnabled);
    EXPECT_EQ(folder.Read(kFile), FreshDocument(false, true));
}

// Two saves followed by a second controller on the same file stand in for two runs of the game.
// The expected counts come from the filled record plus the rewards: 1250 + 50 = 1300 coins and
// level 7 + 1 = 8.
TEST_F(SavedDataControllerTest, NextRunContinuesFromTheFile) {
    saves.SetSavedData(FilledRecord());
    ASSERT_TRUE(saves.SaveData());
    saves.SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, 50);
    saves.SavedData().inventory.AddReward(SavedDataTUType::LEVEL_IDX, 1);
    ASSERT_TRUE(saves.SaveData());

    SavedDataController next(kFile);
    SavedData& read = next.SavedData();
    EXPECT_EQ(read.inventory.GetCount(SavedDataTUType::CURRENCY), 1300);
    EXPECT_EQ(read.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 8);
    EXPECT_EQ(read.inventory.GetCount(SavedDataTUType::BEST_SCORE_DEFAULT), 42);
    ExpectSameRecord(read, saves.SavedData());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // Neither a temporary file nor a copy moved aside remains after several saves and a load.
    EXPECT_THAT(folder.Entries(), ElementsAre(kFile));
}

TEST_F(SavedDataControllerTest, SaveEventsComeBeforeAndAfterTheWrite) {
    // Loads first, so the write of the fresh data is over before the listeners are attached and
    // each of them runs once.
    saves.SavedData();
    std::vector<std::string> seen;
    // Each listener reads the file at the moment it is called. The first still finds the old
    // document with audio on, the second finds the new one with audio off.
    saves.onStoredPlayerDataUpdated += [&] { seen.push_back("before:" + folder.Read(kFile)); };
    saves.onSaved += [&] { seen.push_back("after:" + folder.Read(kFile)); };
    saves.SavedData().audioEnabled = false;
    ASSERT_TRUE(saves.SaveData());
    EXPECT_THAT(seen, ElementsAre("before:" + FreshDocument(), "after:" + FreshDocument(true, false)));
}

TEST_F(SavedDataControllerTest, AFailingListenerDoesNotStopTheSave) {
    saves.SavedData();
    // The exception is caught and logged with the event's name and the exception's text, and the
    // write then goes ahead.
    saves.onStoredPlayerDataUpdated += [] { throw std::runtime_error("listener broke"); };
    saves.SavedData().audioEnabled = false;
    EXPECT_TRUE(saves.SaveData());
    EXPECT_EQ(folder.Read(kFile), FreshDocument(true, false));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "A listener of onStoredPlayerDataUpdated failed: listener broke"));
}

TEST_F(SavedDataControllerTest, SetSavedDataDoesNotSaveAndResetDataDoes) {
    saves.SavedData();
    // Replaces the record in memory only. The file keeps the fresh document until SaveData is
    // called, although the new count of 1250 can be read at once.
    saves.SetSavedData(FilledRecord());
    EXPECT_EQ(folder.Read(kFile), FreshDocument());
    EXPECT_EQ(saves.SavedData().inventory.GetCount(SavedDataTUType::CURRENCY), 1250);
    ASSERT_TRUE(saves.SaveData());
    EXPECT_NE(folder.Read(kFile), FreshDocument());

    // Switched on between the two fresh records so that they differ: the first was written with
    // vibration on, the reset one must have it off. That shows ResetData builds new fresh data
    // instead of reusing the first, and writes it without a separate SaveData call.
    saves.runsOnAndroid = true;
    saves.ResetData();
    EXPECT_EQ(saves.SavedData().inventory.GetCount(SavedDataTUType::CURRENCY), 0);
    EXPECT_EQ(folder.Read(kFile), FreshDocument(false, true));
}

TEST_F(SavedDataControllerTest, MissingMembersKeepFreshValues) {
    // Holds one coin count, leaves out both switches and adds a member the record does not know.
    // The unknown member is skipped, and the missing ones come from the fresh data of this
    // platform, not from the record type's defaults, where vibration is on.
    folder.Write(kFile, R"({"inventory":{"keys":[{"type":0,"id":""}],"values":[77]},"newerMember":[1]})");
    saves.runsOnAndroid = true;
    const SavedData& read = saves.SavedData();
    EXPECT_EQ(read.inventory.GetCount(SavedDataTUType::CURRENCY), 77);
    EXPECT_FALSE(read.vibrationEnabled);  // fresh value on Android
    EXPECT_TRUE(read.audioEnabled);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_THAT(folder.Entries(), ElementsAre(kFile));  // read as it is: nothing moved, nothing rewritten
}

TEST_F(SavedDataControllerTest, NegativeCoinsInAHandEditedFileLoadAsZeroAndTheNextSaveKeepsThat) {
    const std::string edited = R"({"inventory":{"keys":[{"type":0,"id":""},{"type":11,"id":""}],)"
                               R"("values":[-500,4]},"audioEnabled":false})";
    // Type 0 is CURRENCY, which may not go below 0, and type 11 is LEVEL_IDX. Only the first count
    // is out of range, so one warning is expected and the level loads as 4.
    folder.Write(kFile, edited);
    EXPECT_EQ(saves.SavedData().inventory.GetCount(SavedDataTUType::CURRENCY), 0);
    EXPECT_EQ(saves.SavedData().inventory.GetCount(SavedDataTUType::LEVEL_IDX), 4);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{
                  FullPath(kFile) + ": the saved count of CURRENCY is -500, outside 0 to 9007199254740991: "
                                    "loaded as 0"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(folder.Read(kFile), edited) << "loading alone rewrites nothing";
    EXPECT_THAT(folder.Entries(), ElementsAre(kFile));

    // Winning coins now starts from 0, and the file gets the clamped count.
    saves.SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, 30);
    ASSERT_TRUE(saves.SaveData());
    // A second controller proves that the clamped count reached the disk: 0 + 30 = 30, where an
    // unclamped load would have given -470.
    SavedDataController next{kFile};
    EXPECT_EQ(next.SavedData().inventory.GetCount(SavedDataTUType::CURRENCY), 30);
    EXPECT_FALSE(next.SavedData().audioEnabled);
    // The log belongs to the fixture and is not cleared in this test, so a total of 1 means the
    // second load added no warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "read back without a warning";
}

TEST_F(SavedDataControllerTest, LeftoverTemporaryFileIsIgnored) {
    SavedData record = FilledRecord();
    folder.Write(kFile, SavedDataToJson(record));
    // Loading looks at the real name alone, so this half-written text does not matter. The next
    // save then uses the temporary name again and leaves no file under it.
    folder.Write(std::string(kFile) + ".tmp", R"({"inventory":{"ke)");  // what a crash mid-write leaves
    EXPECT_EQ(saves.SavedData().inventory.GetCount(SavedDataTUType::CURRENCY), 1250);
    ASSERT_TRUE(saves.SaveData());
    EXPECT_THAT(folder.Entries(), ElementsAre(kFile));
}

// Each unusable file is kept aside, byte for byte, under a dated name; fresh data takes its place.
TEST_F(SavedDataControllerTest, UnreadableFilesAreMovedAsideBeforeFreshDataIsWritten) {
    const std::string mismatch =
        "there are 2 keys and 1 values after deserialization. Make sure that both key and value types are "
        "serializable.";
    struct Case {
        std::string text;
        std::string problem;  // after "<path>: "
    };
    // An empty file, one cut off mid-document, a member of the wrong type, more keys than values,
    // and a repeated key. The cut-off text is 50 characters long, so its error is reported at
    // column 51, just past the end.
    const Case cases[] = {
        {"", "expected JSON: syntax error at line 1, column 1"},
        {R"({"inventory":{"keys":[{"type":0,"id":""},{"type":1)",
         "expected JSON: syntax error at line 1, column 51"},
        {R"({"audioEnabled":"off"})", "/audioEnabled: expected true or false"},
        {R"({"inventory":{"keys":[{"type":0,"id":""},{"type":11,"id":""}],"values":[5000]}})",
         "/inventory: " + mismatch},
        {R"({"inventory":{"keys":[{"type":0,"id":""},{"type":0,"id":""}],"values":[1,2]}})",
         "/inventory: key 1 is the same as key 0 after deserialization. Each key may appear only once."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The clock stands still, so a copy left by the previous case would already hold the dated
        // name and this one would get a suffix.
        for (const std::string& name : folder.Entries()) fs::remove_all(folder.File(name));
        log.Clear();
        folder.Write(kFile, c.text);

        // A controller keeps its record after the first access, so each case needs a new one to
        // make it read the file.
        SavedDataController controller(kFile);
        controller.utcClock = [] { return kNow; };
        EXPECT_EQ(controller.SavedData().inventory.Count(), 0u);

        // Entries are sorted, and kFile comes first because it is the beginning of the dated name.
        EXPECT_THAT(folder.Entries(), ElementsAre(kFile, kAside));
        EXPECT_EQ(folder.Read(kAside), c.text);
        EXPECT_EQ(folder.Read(kFile), FreshDocument());
        // Exactly one error, giving the reason, and one warning, giving the new place, are
        // expected for each file.
        EXPECT_THAT(log.Texts(LogLevel::Error),
                    ElementsAre("The saved data cannot be read: " + FullPath(kFile) + ": " + c.problem));
        EXPECT_THAT(log.Texts(LogLevel::Warning),
                    ElementsAre("The unreadable saved data was moved to " + FullPath(kAside)));
    }
}

TEST_F(SavedDataControllerTest, SomethingThatIsNotAFileIsMovedAsideToo) {
    // The nested folder makes the obstacle a non-empty directory. It has to be moved as a whole,
    // and finding "inside" under the dated name shows that its contents went with it.
    fs::create_directories(folder.File(kFile) / "inside");
    EXPECT_EQ(saves.SavedData().inventory.Count(), 0u);
    EXPECT_TRUE(fs::is_directory(folder.File(kAside) / "inside"));
    EXPECT_EQ(folder.Read(kFile), FreshDocument());
    EXPECT_THAT(log.Texts(LogLevel::Error),
                ElementsAre("The saved data cannot be read: " + FullPath(kFile) + ": not a regular file"));
}

TEST_F(SavedDataControllerTest, AHugeFileIsNotReadButMovedAside) {
    folder.Write(kFile, "{}");
    // One byte past the limit: 16777216 + 1 = 16777217 bytes. The text at the start is valid JSON,
    // so size is the reason for refusing it, as the message confirms.
    fs::resize_file(folder.File(kFile), PersitantDataUtils::kMaxFileSize + 1);  // sparse: costs no disk
    EXPECT_EQ(saves.SavedData().inventory.Count(), 0u);
    // The full size under the dated name shows that the file was renamed whole, not copied up to
    // the limit.
    EXPECT_EQ(fs::file_size(folder.File(kAside)),
              static_cast<uintmax_t>(PersitantDataUtils::kMaxFileSize + 1));
    EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre("The saved data cannot be read: " + FullPath(kFile) +
                                                        ": larger than 16777216 bytes"));
    EXPECT_EQ(folder.Read(kFile), FreshDocument());
}

TEST_F(SavedDataControllerTest, TwoBadFilesInTheSameSecondKeepBothCopies) {
    folder.Write(kFile, "first");
    // The first access moves "first" aside and writes fresh data, which the next line overwrites
    // with another bad file.
    saves.SavedData();
    folder.Write(kFile, "second");
    // The first controller already holds a record and would not look at the file again. With the
    // same fixed time, this one wants a dated name that is already taken.
    SavedDataController again(kFile);
    again.utcClock = [] { return kNow; };
    again.SavedData();
    // A name that is taken gets a number, starting at 2, so the earlier copy is not replaced.
    const std::string second = std::string(kAside) + "-2";
    EXPECT_THAT(folder.Entries(), ElementsAre(kFile, kAside, second));
    EXPECT_EQ(folder.Read(kAside), "first");
    EXPECT_EQ(folder.Read(second), "second");
}

TEST_F(SavedDataControllerTest, AnUnreadableFileThatCannotBeMovedIsNeverSavedOver) {
    // With a 245-byte name, the dated name would pass the 255-byte limit of a file name: the rename fails.
    const std::string name = std::string(240, 'x') + ".json";
    // The dated ending adds 25 bytes, and 245 + 25 = 270 is too long. The ending ".tmp" gives 249,
    // which fits, so an ordinary save under this name can still work later in the test.
    folder.Write(name, "{broken");
    SavedDataController controller(name);
    controller.utcClock = [] { return kNow; };
    // The failed move does not stop the game: fresh data is held in memory and can be changed.
    // Only saving is blocked, because it would destroy the one copy of the player's file.
    controller.SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, 4);
    EXPECT_FALSE(controller.SaveData());
    EXPECT_EQ(folder.Read(name), "{broken");
    EXPECT_THAT(folder.Entries(), ElementsAre(name));
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    ASSERT_FALSE(errors.empty());
    // The last error is the one about saving; the reason the file could not be read was logged
    // earlier.
    EXPECT_EQ(errors.back(),
              "The unreadable saved data " + FullPath(name) +
                  " cannot be moved aside (cannot be renamed: File name too long): nothing is saved "
                  "over it");

    // Once the file is gone (the player removed it), saving resumes with the record kept in memory.
    fs::remove(folder.File(name));
    // The obstacle is looked for again on each save, so the same controller recovers without being
    // reloaded. The 4 coins earned meanwhile reach the file.
    EXPECT_TRUE(controller.SaveData());
    SavedDataController next(name);
    EXPECT_EQ(next.SavedData().inventory.GetCount(SavedDataTUType::CURRENCY), 4);
}

TEST_F(SavedDataControllerTest, AFailedWriteIsLoggedAndTheNextSaveTriesAgain) {
    // Puts a good save on disk, so that the failures below have something they must leave intact.
    saves.SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, 10);
    ASSERT_TRUE(saves.SaveData());
    const std::string before = folder.Read(kFile);
    int saved = 0;
    // Attached after the successful saves, so the count stays at 0 until a later write succeeds.
    saves.onSaved += [&] { ++saved; };

    // The temporary file cannot be created while a folder sits on its name (works as root too).
    fs::create_directories(folder.File(std::string(kFile) + ".tmp") / "blocker");
    saves.SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, 5);
    // A failed save returns false, raises the failure counter and does not invoke onSaved, while
    // the record keeps its changes: 10 + 5 + 7 = 22 coins after two failures.
    EXPECT_FALSE(saves.SaveData());
    saves.SavedData().inventory.AddReward(SavedDataTUType::CURRENCY, 7);
    EXPECT_FALSE(saves.SaveData());
    EXPECT_EQ(saves.FailedSavesInARow(), 2);
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(folder.Read(kFile), before);  // the old save is untouched
    EXPECT_EQ(saves.SavedData().inventory.GetCount(SavedDataTUType::CURRENCY), 22);  // the game goes on
    const std::vector<std::string> errors = log.Texts(LogLevel::Error);
    // Each failed attempt logs an error of its own.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0],
              "Cannot save the data to " + FullPath(kFile) +
                  ": cannot create the temporary file: Is a directory. The game goes on with the data "
                  "in memory; the next save tries again.");

    fs::remove_all(folder.File(std::string(kFile) + ".tmp"));
    // The first success resets the counter to 0, and the log line gives the number of failures
    // before it. The file then holds all changes made meanwhile, since a save writes the whole
    // record.
    EXPECT_TRUE(saves.SaveData());
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(saves.FailedSavesInARow(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Saved data written again after 2 failed saves"));
    SavedDataController next(kFile);
    EXPECT_EQ(next.SavedData().inventory.GetCount(SavedDataTUType::CURRENCY), 22);
}

// A deferred writer that writes nothing until it is flushed, so a test sees what a frame leaves queued.
class HeldFiles final : public IDeferredFiles {
public:
    // Installs itself for as long as it lives. The destructor leaves no deferred writer installed
    // and drops whatever is still queued, so a test must flush what it wants on disk.
    HeldFiles() { DeferredFiles::Install(this); }
    ~HeldFiles() override { DeferredFiles::Install(nullptr); }

    // Keeps at most one entry per path. A newer text takes the place of the older one, whose
    // callback is dropped without being called, so twelve quick saves of one file become a single
    // write.
    void Replace(std::string path, std::string text, Done done) override {
        for (Queued& q : queue)
            if (q.path == path) {
                q = {std::move(path), std::move(text), std::move(done)};
                return;
            }
        queue.push_back({std::move(path), std::move(text), std::move(done)});
    }
    // Nothing is left to hand over here, since Flush calls the callbacks itself.
    void Deliver() override {}
    void Flush() override {
        std::vector<Queued> now;
        // Emptying the queue first lets a callback queue another write without changing the list
        // being walked; that write waits for the next flush.
        now.swap(queue);
        for (Queued& q : now) {
            std::string error;
            // Goes through the durable writer, so the files and the error texts are real.
            const bool written = DurableFiles::Replace(q.path, q.text, &error);
            if (q.done) q.done(written, error);
        }
    }

private:
    struct Queued {
        std::string path;
        std::string text;
        Done done;
    };
    std::vector<Queued> queue;
};

// Returns -1 for a missing or unreadable file. That cannot be mistaken for a count, because coins
// are loaded as 0 or more.
int64_t CoinsInFile(const savetest::TempSaveFolder& folder) {
    const SavedDataReadResult read = SavedDataFromJson(folder.Read(kFile), kFile);
    return read.ok ? read.record.inventory.GetCount(SavedDataTUType::CURRENCY) : -1;
}

TEST_F(SavedDataControllerTest, QueuedSavesReachTheFileOnFlushPauseQuitReadAndWhenTheControllerGoes) {
    HeldFiles held;
    int saved = 0;
    saves.onSaved += [&] { ++saved; };
    saves.SavedData();  // fresh data, queued
    // Nothing flushes in this loop, so the fresh document and all twelve saves share one queue
    // entry. Announcements are not merged: 1 for the fresh data and 12 for the loop make 13.
    for (int n = 1; n <= 12; ++n) {
        saves.SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, n);
        EXPECT_TRUE(saves.SaveData());
    }
    EXPECT_EQ(saved, 13) << "each save is announced when it is queued";
    EXPECT_TRUE(folder.Entries().empty()) << "no save waits for the disk";

    // The argument tells whether the game is being paused. Only true flushes the queue, since the
    // process may not come back from a pause.
    ApplicationEvents::onApplicationPause.Invoke(false);
    EXPECT_TRUE(folder.Entries().empty()) << "coming back writes nothing";
    ApplicationEvents::onApplicationPause.Invoke(true);
    EXPECT_EQ(CoinsInFile(folder), 12);

    saves.SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, 13);
    saves.SaveData();
    // Quitting writes the queue as well, without an explicit Flush from the caller.
    ApplicationEvents::onApplicationQuit.Invoke();
    EXPECT_EQ(CoinsInFile(folder), 13);

    saves.SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, 14);
    saves.SaveData();
    // This controller shares the installed queue with the first one. Its load has the pending
    // write of 14 finished first; otherwise it would read 13 from the file.
    SavedDataController reader(kFile);
    EXPECT_EQ(reader.SavedData().inventory.GetCount(SavedDataTUType::CURRENCY), 14) << "read after the queue";

    {
        // The inner scope ends this controller with a save still queued. The file holds 14 up to
        // the closing brace and 15 after it, so destroying a controller flushes.
        SavedDataController going(kFile);
        going.SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, 15);
        going.SaveData();
        EXPECT_EQ(CoinsInFile(folder), 14);
    }
    EXPECT_EQ(CoinsInFile(folder), 15);
    EXPECT_THAT(folder.Entries(), ElementsAre(kFile));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SavedDataControllerTest,
       AQueuedWriteThatFailsIsLoggedWhenItsOutcomeComesBackAndTheNextSaveTriesAgain) {
    HeldFiles held;
    saves.SavedData();
    // Gets a valid document with 0 coins onto the disk before the temporary name is blocked.
    saves.Flush();
    fs::create_directories(folder.File(std::string(kFile) + ".tmp") / "blocker");
    saves.SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, 5);
    // With a deferred writer, true means the save was accepted, not that it is on disk. The
    // failure counter and the log change when the callback brings the outcome.
    EXPECT_TRUE(saves.SaveData()) << "queued";
    EXPECT_EQ(saves.FailedSavesInARow(), 0) << "not known yet";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // Runs the write, which fails, and its callback, which counts and logs the failure just as a
    // direct save would.
    saves.Flush();
    EXPECT_EQ(saves.FailedSavesInARow(), 1);
    EXPECT_THAT(
        log.Texts(LogLevel::Error),
        ElementsAre("Cannot save the data to " + FullPath(kFile) +
                    ": cannot create the temporary file: Is a directory. The game goes on with the data "
                    "in memory; the next save tries again."));
    // The file still holds the fresh document, so the 5 coins exist in memory only.
    EXPECT_EQ(CoinsInFile(folder), 0);

    fs::remove_all(folder.File(std::string(kFile) + ".tmp"));
    saves.SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, 7);
    // The counter goes back to 0 when the flush reports success, not when this save is queued.
    EXPECT_TRUE(saves.SaveData());
    saves.Flush();
    EXPECT_EQ(saves.FailedSavesInARow(), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Saved data written again after 1 failed saves"));
    EXPECT_EQ(CoinsInFile(folder), 7);
}

TEST_F(SavedDataControllerTest, AFolderThatCannotBeCreatedLeavesTheGameRunningFromMemory) {
    folder.Write("not-a-folder", "x");
    // The parent of this path is a regular file, so the folder cannot be created, whatever rights
    // the test runs with.
    PersistentFolder::SetPath(folder.File("not-a-folder").string() + "/saves");
    // The access still returns a usable record although its first write failed. The reference
    // stays valid across the failed save below, so the 3 coins added through it are seen by the
    // controller.
    SavedData& record = saves.SavedData();  // fresh data, whose first save fails
    EXPECT_EQ(saves.FailedSavesInARow(), 1);
    record.inventory.AddReward(SavedDataTUType::CURRENCY, 3);
    EXPECT_FALSE(saves.SaveData());
    EXPECT_EQ(saves.SavedData().inventory.GetCount(SavedDataTUType::CURRENCY), 3);
    // At least one error for the fresh data's save and one for the explicit one.
    EXPECT_GE(log.Count(LogLevel::Error), 2);
}

// A record of another shape, written "<level> <lives>"; lives may be missing and keeps the base's value.
struct ToyRecord {
    int level = 0;
    int lives = 0;
};
struct ToyReadResult {
    bool ok = false;
    ToyRecord record;
    std::string error;
};
// The two static functions the controller template calls: one turns a record into text, the other
// reads text over a base record and reports success or a reason.
struct ToySerializer {
    static std::string ToJson(ToyRecord& record) {
        return std::to_string(record.level) + " " + std::to_string(record.lives);
    }
    static ToyReadResult FromJson(std::string_view text, std::string_view fileLabel, const ToyRecord& base) {
        // Starts from the base, so a value the text lacks keeps what the base had.
        ToyReadResult result{false, base, {}};
        // A string_view need not end with a NUL, which sscanf relies on.
        const std::string copy(text);
        // Returns how many numbers were stored. "7 1" gives 2; "4" gives 1 and leaves lives alone;
        // "garbage" gives 0 and empty text gives a negative value, both of which are refused
        // below.
        const int read = std::sscanf(copy.c_str(), "%d %d", &result.record.level, &result.record.lives);
        if (read < 1) {
            result.error = std::string(fileLabel) + ": not a level";
            return result;
        }
        result.ok = true;
        return result;
    }
};
class ToySaves : public toolkit::SavedDataController<ToyRecord, ToySerializer> {
public:
    using toolkit::SavedDataController<ToyRecord, ToySerializer>::SavedDataController;
    // Sets 3, unlike the type's default of 0, so a test can tell whether the override was used.
    void FillInitialData(ToyRecord& record) const override { record.lives = 3; }
};

TEST_F(SavedDataControllerTest, AnyRecordTypeGetsFreshDataFromItsOverride) {
    ToySaves toys("Toy.txt");
    toys.utcClock = [] { return kNow; };
    EXPECT_EQ(toys.SavedData().lives, 3);  // no file: fresh data through the override, written at once
    // Level 0 comes from the type and lives 3 from the override.
    EXPECT_EQ(folder.Read("Toy.txt"), "0 3");

    toys.SavedData().level = 7;
    toys.SavedData().lives = 1;
    EXPECT_TRUE(toys.SaveData());
    EXPECT_EQ(folder.Read("Toy.txt"), "7 1");

    folder.Write("Toy.txt", "4");  // lives missing: the fresh value, not the type's default
    // The base passed to the reader has been through FillInitialData, so "4" becomes level 4 with
    // 3 lives.
    ToySaves next("Toy.txt");
    EXPECT_EQ(next.SavedData().level, 4);
    EXPECT_EQ(next.SavedData().lives, 3);

    folder.Write("Toy.txt", "garbage");
    // An unreadable text takes the same path as with the game's record: the file is moved under a
    // dated name and fresh data is written in its place.
    ToySaves broken("Toy.txt");
    broken.utcClock = [] { return kNow; };
    EXPECT_EQ(broken.SavedData().level, 0);
    EXPECT_EQ(broken.SavedData().lives, 3);
    EXPECT_EQ(folder.Read("Toy.txt.corrupt-20250131T235959Z"), "garbage");  // kept, not overwritten
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "The saved data cannot be read: " + FullPath("Toy.txt") + ": not a level"));

    broken.ResetData();
    EXPECT_EQ(folder.Read("Toy.txt"), "0 3");
}

TEST_F(SavedDataControllerTest, RecordLevelSaveAndLoad) {
    SavedData written = FilledRecord();
    std::string error;
    ASSERT_TRUE(PersitantDataUtils::SaveData("Record.json", written, &error)) << error;
    EXPECT_EQ(folder.Read("Record.json"), SavedDataToJson(written));

    SavedData read;
    // Filled beforehand to show that a successful load clears the message.
    std::string problem = "stale";
    EXPECT_TRUE(PersitantDataUtils::LoadData("Record.json", read, &problem));
    EXPECT_TRUE(problem.empty());
    ExpectSameRecord(read, FilledRecord());

    // No file: false, no problem, the record untouched.
    SavedData untouched;
    // Differs from the default of true, so any overwriting of the record by a failed load would
    // show.
    untouched.audioEnabled = false;
    EXPECT_FALSE(PersitantDataUtils::LoadData("Missing.json", untouched, &problem));
    // The empty message is how a caller tells a missing file from one that cannot be read, since
    // both return false.
    EXPECT_TRUE(problem.empty());
    EXPECT_FALSE(untouched.audioEnabled);

    // A document that does not parse: false, the reason with the full path, the record untouched.
    folder.Write("Bad.json", "{\"audioEnabled\":3}");
    EXPECT_FALSE(PersitantDataUtils::LoadData("Bad.json", untouched, &problem));
    EXPECT_THAT(problem, ::testing::StartsWith(FullPath("Bad.json") + ": "));
    EXPECT_FALSE(untouched.audioEnabled);

    // Members the file lacks keep the values the record came in with.
    folder.Write("Partial.json", "{\"vibrationEnabled\":false}");
    // The message argument may be left out. Vibration comes from the file, while audio keeps the
    // false set earlier in this test.
    EXPECT_TRUE(PersitantDataUtils::LoadData("Partial.json", untouched));
    EXPECT_FALSE(untouched.vibrationEnabled);
    EXPECT_FALSE(untouched.audioEnabled);
}

TEST(PersitantDataUtilsTest, UtcStamp) {
    EXPECT_EQ(PersitantDataUtils::UtcStamp(0), "19700101T000000Z");
    EXPECT_EQ(PersitantDataUtils::UtcStamp(kNow), "20250131T235959Z");
    // 2000 is divisible by 100 but is still a leap year because it is divisible by 400.
    EXPECT_EQ(PersitantDataUtils::UtcStamp(951782400), "20000229T000000Z");  // leap day
}

// The save and the setting aside of an unreadable file use the installed durable writer, the same one the
// preferences use, and its reason for refusing reaches the log.
TEST_F(SavedDataControllerTest, SavesAndMovesGoThroughTheInstalledDurableWriter) {
    folder.Write(kFile, "{broken");
    // Remembered so that it can be put back at the end; the recorder is a local object and must
    // not stay installed after it is gone.
    IDurableFiles* const platformWriter = DurableFiles::Installed();
    RecordingDurableFiles recorder;
    DurableFiles::Install(&recorder);

    // The first access meets the broken file, so the recorder gets the move to the dated name and
    // a write of fresh data. The save below adds another write, which is why only the last one is
    // checked.
    saves.SavedData().inventory.SetCount(SavedDataTUType::CURRENCY, 3);
    EXPECT_TRUE(saves.SaveData());
    EXPECT_THAT(recorder.moves, ElementsAre(RecordingDurableFiles::Move{FullPath(kFile), FullPath(kAside)}));
    ASSERT_FALSE(recorder.writes.empty());
    EXPECT_EQ(recorder.writes.back().path, FullPath(kFile));
    EXPECT_EQ(recorder.writes.back().text, SavedDataToJson(saves.SavedData()));
    // The recorder notes requests without carrying them out, so the broken text is still in place.
    EXPECT_EQ(folder.Read(kFile), "{broken") << "only the writer touches files";

    // From here on the recorder refuses with this reason, which must appear unchanged in the
    // controller's message.
    recorder.answer = false;
    recorder.error = "disk full";
    EXPECT_FALSE(saves.SaveData());
    EXPECT_EQ(log.Texts(LogLevel::Error).back(),
              "Cannot save the data to " + FullPath(kFile) +
                  ": disk full. The game goes on with the data in memory; the next save tries again.");
    DurableFiles::Install(platformWriter);
}

}  // namespace
}  // namespace gr
