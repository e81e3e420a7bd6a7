/*
 * Covers the way from a rating request to an opened link, and the loading of the list of links. A
 * manager looks up the running platform in its conf and passes the address to the static link
 * backend, which is a recorder here, so that no link is really opened. Failures come back as false
 * together with a logged error, and the static entry point adds one step in front, finding the
 * manager. The loader tests stand apart: they read the data file or parse text, then compare the
 * entries or the exact message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "toolkit/rating/RatingConf.h"
#include "toolkit/rating/RatingManager.h"
#include "toolkit/util/ExternalLinks.h"
#include "toolkit/util/RuntimePlatform.h"

namespace gr {
namespace {

// Both texts are compared in full, so a changed wording in the manager has to be changed here too.
constexpr const char* kNoConf = "OpenRating called but no conf defined for current platform.";
constexpr const char* kNoInstance = "TryOpenRating but there is not RatingManager instance in the scene.";

// A scene with a recording link opener, the running platform put back afterwards.
class RatingTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the backend gets a recorder that is ready
    // for use.
    RatingTest() { ExternalLinks::SetBackend(&links); }
    ~RatingTest() override {
        // The destructor body runs before links is destroyed, so the static backend is not left
        // pointing at a dead object.
        ExternalLinks::SetBackend(nullptr);
        SetRuntimePlatform(BuildRuntimePlatform());
    }

    RatingManager* AddManager(RatingConf conf) {
        auto* manager = scene.CreateObject("Rating")->AddComponent<RatingManager>();
        // Setting the conf after the component exists is enough, since it is looked at when a
        // rating is requested. TryOpenRatingNeedsAnInstance relies on this when it empties the
        // conf of a live manager.
        manager->conf = std::move(conf);
        return manager;
    }

    Scene scene;
    RecordingExternalLinks links;
};

TEST_F(RatingTest, OpensTheFirstEntryOfTheRunningPlatform) {
    // The second Android entry is there to be passed over.
    const RatingConf conf{{
        {RuntimePlatform::Android, "https://store.example/android-first"},
        {RuntimePlatform::iOS, "https://store.example/ios"},
        {RuntimePlatform::Android, "https://store.example/android-second"},
    }};
    RatingManager* manager = AddManager(conf);

    // url is read only for rows that open something, so the null in the others is not turned into
    // a std::string.
    struct Case {
        RuntimePlatform platform;
        bool opens;
        const char* url;
    };
    const Case cases[] = {
        {RuntimePlatform::Android, true, "https://store.example/android-first"},
        {RuntimePlatform::iOS, true, "https://store.example/ios"},
        {RuntimePlatform::LinuxDesktop, false, nullptr},
        {RuntimePlatform::Web, false, nullptr},
        {RuntimePlatform::MacDesktop, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(RuntimePlatformName(c.platform));
        SetRuntimePlatform(c.platform);
        // The recorder keeps what it was given across rounds, so it is emptied for each platform.
        // The log capture is made anew inside the loop for the same reason.
        links.opened.clear();
        LogCapture log;
        EXPECT_EQ(manager->OpenRating(), c.opens);
        if (c.opens) {
            EXPECT_EQ(links.opened, std::vector<std::string>{c.url});
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
        } else {
            EXPECT_TRUE(links.opened.empty());
            EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{kNoConf});
        }
    }
}

TEST_F(RatingTest, AnOpenerThatCannotOpenIsNotReportedAsOpened) {
    RatingManager* manager = AddManager(RatingConf{{{RuntimePlatform::Web, "https://store.example/web"}}});
    SetRuntimePlatform(RuntimePlatform::Web);
    // The recorder still notes the link but answers that it failed, and OpenRating has to hand
    // that answer on.
    links.answer = false;
    EXPECT_FALSE(manager->OpenRating());
    EXPECT_EQ(links.opened.size(), 1u);

    // With no backend the error names the address, and comparing the whole list shows that no
    // second error is added to it.
    ExternalLinks::SetBackend(nullptr);
    LogCapture log;
    EXPECT_FALSE(manager->OpenRating());
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"No external link opener set, https://store.example/web not opened"});
}

TEST_F(RatingTest, TryOpenRatingNeedsAnInstance) {
    SetRuntimePlatform(RuntimePlatform::iOS);
    {
        LogCapture log;
        // The platform is set but no manager was added, so the search for an instance is what
        // fails.
        EXPECT_FALSE(RatingManager::TryOpenRating());
        EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{kNoInstance});
        EXPECT_TRUE(links.opened.empty());
    }
    RatingManager* manager = AddManager(RatingConf{{{RuntimePlatform::iOS, "https://store.example/ios"}}});
    EXPECT_TRUE(RatingManager::TryOpenRating());
    EXPECT_EQ(links.opened, std::vector<std::string>{"https://store.example/ios"});

    // An empty conf reaches the instance's own error, not the missing-instance one.
    manager->conf = {};
    // Stays open until the end of the test and gathers the errors of both calls below, which is
    // why the last check asks for Contains and not for an equal list.
    LogCapture log;
    EXPECT_FALSE(RatingManager::TryOpenRating());
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{kNoConf});

    Object::Destroy(manager->gameObject());
    // Destroy leaves the removal pending. Flushing carries it out now, so the manager no longer
    // counts as the instance in the next call.
    scene.FlushDestroyed();
    EXPECT_FALSE(RatingManager::TryOpenRating());
    EXPECT_TRUE(log.Contains(LogLevel::Error, kNoInstance));
}

// ---- the authored file --------------------------------------------------------------------------------

TEST(RatingConfLoader, ShippedFileHasTheStoresAndNoDesktopOrWebEntry) {
    LogCapture log;
    const RatingConfResult loaded = RatingConfLoader::Load();
    // Has to stop the test on failure, because the conf is dereferenced below.
    ASSERT_TRUE(loaded.conf) << loaded.error;
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    const RatingConf& conf = *loaded.conf;
    for (RuntimePlatform store : {RuntimePlatform::Android, RuntimePlatform::iOS}) {
        const RatingPlatformConf* entry = conf.Find(store);
        ASSERT_NE(entry, nullptr) << RuntimePlatformName(store);
        EXPECT_EQ(entry->ratingUrl.rfind("https://", 0), 0u) << entry->ratingUrl;
    }
    for (RuntimePlatform other : {RuntimePlatform::LinuxDesktop, RuntimePlatform::Web})
        EXPECT_EQ(conf.Find(other), nullptr) << RuntimePlatformName(other);
}

TEST(RatingConfLoader, ReadsEveryPlatformName) {
    // _note is accepted although it is not a setting, while other unknown keys are refused in the
    // next test. The upper-case scheme of the last entry is valid too and is kept as written.
    const RatingConfResult r = RatingConfLoader::Parse(R"({"_note": "x", "platformsConf": [
        {"platform": "LinuxDesktop", "ratingUrl": "http://a.example"},
        {"platform": "WindowsDesktop", "ratingUrl": "https://b.example/x"},
        {"platform": "MacDesktop", "ratingUrl": "https://c.example"},
        {"platform": "Web", "ratingUrl": "https://d.example"},
        {"platform": "Android", "ratingUrl": "https://e.example"},
        {"platform": "iOS", "ratingUrl": "HTTPS://F.example"}]})");
    ASSERT_TRUE(r.conf) << r.error;
    const std::vector<RatingPlatformConf> expected{
        {RuntimePlatform::LinuxDesktop, "http://a.example"},
        {RuntimePlatform::WindowsDesktop, "https://b.example/x"},
        {RuntimePlatform::MacDesktop, "https://c.example"},
        {RuntimePlatform::Web, "https://d.example"},
        {RuntimePlatform::Android, "https://e.example"},
        {RuntimePlatform::iOS, "HTTPS://F.example"},
    };
    // Compares the whole list, so the order of the file must be kept as well.
    EXPECT_EQ(r.conf->platformsConf, expected);
    // An empty list is valid; a missing list is not.
    EXPECT_TRUE(RatingConfLoader::Parse(R"({"platformsConf": []})").conf->platformsConf.empty());
}

TEST(RatingConfLoader, BadFilesGiveOneClearMessage) {
    // The names as the messages list them. Matching is case-sensitive, so android in lower case is
    // refused below.
    const std::string platforms = "LinuxDesktop, WindowsDesktop, MacDesktop, Web, Android, iOS";
    struct Case {
        const char* json;
        std::string error;
    };
    // Paths count array entries from 0, so /platformsConf/1 is the second entry. The misspelt
    // platformConf is both an unknown key and a missing list; the unknown key must be the one
    // reported, as it points to the typing mistake.
    const Case cases[] = {
        {"{", "data/rating.json: expected JSON: syntax error at line 1, column 2"},
        {"[]", "data/rating.json: expected an object"},
        {"{}", "data/rating.json: /platformsConf: missing, expected an array"},
        {R"({"platformsConf": {}})", "data/rating.json: /platformsConf: expected an array"},
        {R"({"platformConf": []})", "data/rating.json: /platformConf: unknown key"},
        {R"({"platformsConf": [3]})", "data/rating.json: /platformsConf/0: expected an object"},
        {R"({"platformsConf": [{"ratingUrl": "https://a.example"}]})",
         "data/rating.json: /platformsConf/0/platform: missing, expected one of " + platforms},
        {R"({"platformsConf": [{"platform": "Android", "ratingUrl": "https://a.example"},
                               {"platform": "android", "ratingUrl": "https://b.example"}]})",
         "data/rating.json: /platformsConf/1/platform: expected one of " + platforms},
        {R"({"platformsConf": [{"platform": 1, "ratingUrl": "https://a.example"}]})",
         "data/rating.json: /platformsConf/0/platform: expected one of " + platforms},
        {R"({"platformsConf": [{"platform": "iOS"}]})",
         "data/rating.json: /platformsConf/0/ratingUrl: missing, expected an http or https link"},
        {R"({"platformsConf": [{"platform": "iOS", "ratingUrl": "market://details?id=x"}]})",
         "data/rating.json: /platformsConf/0/ratingUrl: expected an http or https link"},
        {R"({"platformsConf": [{"platform": "iOS", "ratingUrl": 5}]})",
         "data/rating.json: /platformsConf/0/ratingUrl: expected an http or https link"},
        {R"({"platformsConf": [{"platform": "iOS", "ratingUrl": "https://a.example", "url": "x"}]})",
         "data/rating.json: /platformsConf/0/url: unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Only text is passed in, yet the messages are expected to start with data/rating.json.
        const RatingConfResult r = RatingConfLoader::Parse(c.json);
        EXPECT_FALSE(r.conf);
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(RatingConfLoader, MissingFileIsLoggedOnce) {
    LogCapture log;
    const RatingConfResult r = RatingConfLoader::Load("no-such-rating.json");
    EXPECT_FALSE(r.conf);
    // Must hold before the first text is taken from the list below.
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // The caller gets the same text that was logged, so it has no need to log it again.
    EXPECT_EQ(log.Texts(LogLevel::Error)[0], r.error);
    EXPECT_NE(r.error.find("no-such-rating.json"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace gr
