/*
 * Checks how text reaches and leaves the disk: the persistent folder, the preferences stored in
 * it, the read-only use of the data folder, and the path rule for names. Preferences write through
 * PersistentFolder, which hands the bytes to the installed durable writer, and an error gains a
 * prefix on its way back up. Folder paths, preferences and the writer are process-wide state, so
 * the fixture points them at a temporary folder and resets them, and a test that swaps the writer
 * restores it. Reload is what separates a value that reached the file from one merely held in
 * memory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/engine/DurableFiles.h"
#include "platform/engine/Log.h"
#include "platform/engine/PersistentFolder.h"
#include "platform/engine/Preferences.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TextFile.h"

namespace gr {
namespace {

namespace fs = std::filesystem;

// A fresh temporary folder per test, removed afterwards; the persistent folder points into it.
class TempFolder : public ::testing::Test {
protected:
    fs::path dir;

    // The test name and process id keep parallel runs in separate folders, and remove_all clears
    // what an aborted run with the same id may have left. Reload follows SetPath so that the
    // preferences are read from this test's folder.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("gr-engine-" + std::string(info->name()) + "-" +
                                           std::to_string(static_cast<long>(::getpid())));
        fs::remove_all(dir);
        PersistentFolder::SetPath((dir / "save").string());
        Preferences::Reload();
    }
    // The static paths are reset before the folder is deleted, so that later tests do not keep
    // pointing into a removed directory.
    void TearDown() override {
        PersistentFolder::SetPath("");
        Preferences::Reload();
        Resources::SetDataDir("");
        fs::remove_all(dir);
    }
    // Parent folders are made first because ofstream does not create them. Binary mode keeps the
    // bytes exact, and the temporary stream closes at the end of its statement, so the file is
    // complete on return.
    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(TempFolder, PreferencesRoundTripThroughTheFile) {
    EXPECT_FALSE(Preferences::HasKey("music"));
    EXPECT_EQ(Preferences::GetInt("music", 7), 7);
    Preferences::SetInt("music", 1);
    Preferences::SetFloat("volume", 0.25f);
    Preferences::SetString("name", "Zoé");
    ASSERT_TRUE(fs::exists(dir / "save" / "prefs.json"));  // written through, no Save needed

    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("music"), 1);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Preferences::GetString("name"), "Zoé");
    // One type per key: asking for another gives the default.
    EXPECT_EQ(Preferences::GetInt("volume", -1), -1);
    EXPECT_EQ(Preferences::GetFloat("music", -1.0f), -1.0f);
    EXPECT_EQ(Preferences::GetString("music", "d"), "d");

    Preferences::DeleteKey("music");
    // Reloading after the deletion shows that it reached the file: a change made only in memory
    // would bring "music" back here.
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("music"));
    EXPECT_TRUE(Preferences::HasKey("name"));
    Preferences::DeleteAll();
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("name"));
    EXPECT_FALSE(Preferences::HasKey("volume"));
}

TEST_F(TempFolder, PreferencesFollowTheFolderAndSurviveADamagedFile) {
    Preferences::SetInt("a", 1);
    PersistentFolder::SetPath((dir / "other").string());
    // Switching the folder is enough for the preferences to follow; no Reload is called here.
    EXPECT_FALSE(Preferences::HasKey("a"));
    Write(dir / "other" / "prefs.json", "{ not json");
    Preferences::Reload();
    // The capture can start after Reload because the file is read, and the warning logged, only
    // when a value is next asked for.
    LogCapture capture;
    EXPECT_EQ(Preferences::GetInt("a", 5), 5);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
    // Text after a NUL byte was taken for the end of the file: now the file is damaged, and says where.
    Write(dir / "other" / "prefs.json", std::string("{\"a\": 3}\0{\"a\": 4}", 18));
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("a", 5), 5);
    ASSERT_EQ(capture.Count(LogLevel::Warning), 2);
    // The first object takes eight characters, so the NUL byte stands at column 9. The same
    // capture is still running, which makes this its second warning.
    EXPECT_EQ(capture.Texts(LogLevel::Warning).back(),
              "Preferences: " + (dir / "other" / "prefs.json").string() +
                  ": expected JSON: NUL byte at line 1, column 9; starting empty");
    // Starting empty does not block writing: this replaces the damaged file with a valid one,
    // which the following Reload can read.
    Preferences::SetInt("b", 2);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("b"), 2);
    PersistentFolder::SetPath((dir / "save").string());
    // The value written to the first folder is still there; the damage and the writes in the other
    // folder did not touch it.
    EXPECT_EQ(Preferences::GetInt("a"), 1);
}

TEST_F(TempFolder, PersistentFolderWritesWholeFilesAndRefusesEscapes) {
    EXPECT_FALSE(PersistentFolder::Exists("save.json"));
    std::string error;
    EXPECT_FALSE(PersistentFolder::ReadText("save.json", &error));
    EXPECT_EQ(error, "save.json: no such file");
    ASSERT_TRUE(PersistentFolder::WriteText("save.json", "first version, longer"));
    // The second text is shorter on purpose: overwriting in place without truncating would leave
    // the tail of the first one behind it.
    ASSERT_TRUE(PersistentFolder::WriteText("save.json", "second"));
    EXPECT_EQ(PersistentFolder::ReadText("save.json").value_or(""), "second");
    EXPECT_FALSE(fs::exists(dir / "save" / "save.json.tmp"));
    EXPECT_FALSE(PersistentFolder::WriteText("../outside.json", "x", &error));
    EXPECT_FALSE(PersistentFolder::WriteText("/tmp/abs.json", "x"));
    EXPECT_FALSE(fs::exists(dir / "outside.json"));
    EXPECT_TRUE(PersistentFolder::Delete("save.json"));
    EXPECT_FALSE(PersistentFolder::Exists("save.json"));
}

// The persistent folder and the preferences write through the installed durable writer, and its refusal
// reaches the caller (the folder itself is still created by the folder's own code).
TEST_F(TempFolder, WritesGoThroughTheInstalledDurableWriter) {
    // The writer is kept so it can be put back at the end, since the installation outlives this
    // test while the recorder is a local object.
    IDurableFiles* const platformWriter = DurableFiles::Installed();
    RecordingDurableFiles recorder;
    DurableFiles::Install(&recorder);

    EXPECT_TRUE(PersistentFolder::WriteText("sub/notes.txt", "abc"));
    Preferences::SetInt("coins", 7);
    // One write comes from WriteText and one from SetInt, which saves at once.
    ASSERT_EQ(recorder.writes.size(), 2u);
    EXPECT_EQ(recorder.writes[0],
              (RecordingDurableFiles::Write{PersistentFolder::FullPath("sub/notes.txt"), "abc"}));
    EXPECT_EQ(recorder.writes[1].path, PersistentFolder::FullPath("prefs.json"));
    EXPECT_NE(recorder.writes[1].text.find("\"coins\": 7"), std::string::npos) << recorder.writes[1].text;
    EXPECT_FALSE(fs::exists(PersistentFolder::FullPath("sub/notes.txt"))) << "only the writer touches files";

    recorder.answer = false;
    recorder.error = "disk full";
    std::string error;
    EXPECT_FALSE(PersistentFolder::WriteText("notes.txt", "abc", &error));
    // The folder puts the relative name in front of the writer's own text. Preferences add their
    // prefix to that in turn, as the log entry below shows.
    EXPECT_EQ(error, "notes.txt: disk full");
    {
        LogCapture log;
        EXPECT_FALSE(Preferences::Save());
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  std::vector<std::string>{"Preferences not saved: prefs.json: disk full"});
    }

    // Null uninstalls the writer. Writing then fails with a message and does not fall back to
    // writing directly.
    DurableFiles::Install(nullptr);
    EXPECT_FALSE(PersistentFolder::WriteText("notes.txt", "abc", &error));
    EXPECT_EQ(error, "notes.txt: no durable file writer is installed");
    DurableFiles::Install(platformWriter);
}

// A plain TEST, because the TempFolder fixture would replace the default path that is checked
// here.
TEST(PersistentFolderDefault, FollowsXdgDataHome) {
    // The default is computed once per run from the environment; it ends in the game's folder name.
    PersistentFolder::SetPath("");
    const std::string path = PersistentFolder::Path();
    EXPECT_EQ(fs::path(path).filename(), "globerush");
#if defined(__EMSCRIPTEN__)
    EXPECT_EQ(path, "/persistent/globerush");
#else
    // XDG_DATA_HOME counts only when it is an absolute path. A relative or empty value falls
    // through to HOME, with ".local/share" below it; if neither is usable, only the folder name is
    // checked.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(xdg));
    } else if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(home) / ".local" / "share");
    }
#endif
}

TEST_F(TempFolder, ResourcesReadFromTheDataFolder) {
    Write(dir / "data" / "core.json", "{}");
    Write(dir / "data" / "Geodata" / "cities10.json", "Paris$48.85$2.35");
    Resources::SetDataDir((dir / "data").string());
    EXPECT_TRUE(Resources::Exists("Geodata/cities10.json"));
    EXPECT_FALSE(Resources::Exists("Geodata/none.json"));
    EXPECT_EQ(Resources::ReadText("Geodata/cities10.json").value_or(""), "Paris$48.85$2.35");
    EXPECT_EQ(Resources::FullPath("core.json"), (dir / "data" / "core.json").string());
    std::string error;
    EXPECT_FALSE(Resources::ReadText("missing.json", &error));
    // Errors from Resources carry the full path, unlike those of PersistentFolder, which give the
    // name as the caller passed it.
    EXPECT_EQ(error, (dir / "data" / "missing.json").string() + ": no such file");
    // The file really exists, so the three refusals below come from the path rule and not from a
    // missing file.
    Write(dir / "secret.txt", "x");
    EXPECT_FALSE(Resources::Exists("../secret.txt"));
    EXPECT_FALSE(Resources::ReadText("../secret.txt"));
    EXPECT_FALSE(Resources::ReadText((dir / "secret.txt").string()));
}

// The one rule both folders apply to the names they are given.
TEST(TextFile, RelativePathsMustStayInsideTheirFolder) {
    struct Case {
        const char* path;
        bool inside;
    };
    // Dots inside a name are harmless ("a..b.json"), but a ".." step is refused wherever it
    // stands, even in "a/../b", which would end up inside the folder again.
    const Case cases[] = {
        {"save.json", true}, {"Geodata/cities10.json", true},
        {"./a.json", true},  {"a..b.json", true},
        {"", false},         {"/etc/passwd", false},
        {"..", false},       {"../a.json", false},
        {"a/../b", false},   {"a/b/..", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFile::IsRelativeInside(c.path), c.inside) << '"' << c.path << '"';
}

TEST_F(TempFolder, TextFileSaysWhyAReadFailed) {
    // The length is given because a plain literal would stop at the NUL: 3 letters, the NUL, 5
    // letters and the newline make 10 bytes.
    Write(dir / "a.txt", std::string("two\0lines\n", 10));
    std::string why;
    EXPECT_EQ(TextFile::Read(dir / "a.txt", &why).value_or(""), std::string("two\0lines\n", 10));
    EXPECT_FALSE(TextFile::Read(dir / "none.txt", &why));
    EXPECT_EQ(why, "no such file");
    EXPECT_FALSE(TextFile::Read(dir, &why));  // a folder is not a file
    EXPECT_EQ(why, "no such file");
}

#if !defined(__EMSCRIPTEN__)  // the web build reads the preloaded "/data"
TEST(ResourcesSearch, FindsTheRepositoryDataFolder) {
    // The tests run from the repository (or beside a build that has it): the folder found holds core.json.
    Resources::SetDataDir("");
    // An empty data dir makes Resources look for the folder itself. The assertion ends the test
    // here if the search failed, as the checks below depend on it.
    ASSERT_FALSE(Resources::DataDir().empty());
    EXPECT_TRUE(Resources::Exists("core.json"));
    EXPECT_EQ(fs::path(Resources::DataDir()).filename(), "data");
}
#endif

}  // namespace
}  // namespace gr
