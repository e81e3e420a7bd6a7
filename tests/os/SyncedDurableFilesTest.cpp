// The web build's writer: each file that is in place asks once for the folder to be copied out; a write
// that failed asks for nothing, and the inner writer's answer and reason come through unchanged.

#include <gtest/gtest.h>

#include <string>

#include "platform/os/SyncedDurableFiles.h"

namespace gr {
namespace {

TEST(SyncedDurableFiles, OneSyncRequestPerFileInPlaceNoneForAFailure) {
    struct Case {
        const char* name;
        bool innerAnswer;
        bool rename;
        int syncsWanted;
    };
    // Both operations appear with both answers, so a sync tied to just one of them, or made
    // regardless of the answer, fails a row.
    const Case cases[] = {
        {"replace written", true, false, 1},
        {"replace refused", false, false, 0},
        {"rename done", true, true, 1},
        {"rename refused", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each row, so the single entry checked below belongs to this call. It
        // records refused calls too.
        RecordingDurableFiles inner;
        inner.answer = c.innerAnswer;
        // Set for the successful rows as well: there the reason must still come back empty.
        inner.error = "disk full";
        int syncs = 0;
        SyncedDurableFiles files(inner, [&] { ++syncs; });
        std::string why;
        const bool done = c.rename ? files.Rename("/p/a.tmp", "/p/a", &why)
                                   : files.Replace("/p/SavedData.json", "{\"coins\":3}", &why);
        EXPECT_EQ(done, c.innerAnswer);
        EXPECT_EQ(syncs, c.syncsWanted);
        EXPECT_EQ(why, c.innerAnswer ? "" : "disk full");
        if (c.rename) {
            ASSERT_EQ(inner.moves.size(), 1u);
            EXPECT_EQ(inner.moves[0], (RecordingDurableFiles::Move{"/p/a.tmp", "/p/a"}));
        } else {
            ASSERT_EQ(inner.writes.size(), 1u);
            EXPECT_EQ(inner.writes[0], (RecordingDurableFiles::Write{"/p/SavedData.json", "{\"coins\":3}"}));
        }
    }
}

TEST(SyncedDurableFiles, TheRequestComesAfterTheFileIsInPlace) {
    RecordingDurableFiles inner;
    std::size_t writesSeenBySync = 0;
    // Stores the number of writes at the latest sync. After two files that is 2; a sync made
    // before its write would have seen 1.
    SyncedDurableFiles files(inner, [&] { writesSeenBySync = inner.writes.size(); });
    files.Replace("/p/a", "1", nullptr);
    files.Replace("/p/b", "2", nullptr);
    EXPECT_EQ(writesSeenBySync, 2u);
}

TEST(SyncedDurableFiles, WithoutAHookItStillWrites) {
    RecordingDurableFiles inner;
    // An empty hook must be skipped, since calling it would throw after the file had already been
    // written.
    SyncedDurableFiles files(inner, nullptr);
    EXPECT_TRUE(files.Replace("/p/a", "1", nullptr));
    EXPECT_EQ(inner.writes.size(), 1u);
}

}  // namespace
}  // namespace gr
