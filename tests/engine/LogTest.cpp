/*
 * Checks how log messages are built from a pattern and its arguments, and which listener receives
 * a line. The sink is shared by all logging calls, so the test that installs its own also has to
 * put the default back at the end.
 */
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace gr {
namespace {

enum class Color { Red = 0, Blue = 2 };

// A placeholder whose index has no argument stays in the text as written, and so do braces without
// a valid index. A suffix such as :F2 is dropped, so 5 prints as 5 and not 5.00. Floats print just
// enough digits to tell them apart, as in 0.33333334 for a third.
TEST(LogFormat, PlaceholdersAndArguments) {
    struct Case {
        std::string got;
        const char* want;
    };
    const Case cases[] = {
        {Format("Difficulty {0} ignored at level {1} for category {2}", 3, 12, "Capitals"),
         "Difficulty 3 ignored at level 12 for category Capitals"},
        {Format("{1} before {0}, {1} again", "a", "b"), "b before a, b again"},
        {Format("no args"), "no args"},
        {Format("missing {2} stays", 1), "missing {2} stays"},
        {Format("{{0}} is literal, {0} is not", 7), "{0} is literal, 7 is not"},
        {Format("format {0:F2} ignored", 5), "format 5 ignored"},
        {Format("unclosed {0", 1), "unclosed {0"},
        {Format("{x} {} {-1}", 1), "{x} {} {-1}"},
        {Format("{0} {1} {2} {3}", 0.1f, 2.0f, 1e6f, -0.25), "0.1 2 1000000 -0.25"},
        {Format("{0} {1}", 1.0f / 3.0f, 1e-7f), "0.33333334 1e-07"},
        {Format("{0} {1} {2}", true, 'x', Color::Blue), "true x 2"},
        {Format("{0}", std::string("str")), "str"},
        {Format("{0}", static_cast<const char*>(nullptr)), "null"},
        {Format("{0}", glm::vec3(1.0f, 0.5f, -2.0f)), "(1, 0.5, -2)"},
        {Format("{0}{0}", -5L), "-5-5"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(LogFormat, ObjectsPrintTheirName) {
    Scene scene;
    GameObject* go = scene.CreateObject("Marker");
    EXPECT_EQ(Format("{0} / {1} / {2}", go, go->transform(), static_cast<GameObject*>(nullptr)),
              "Marker / Marker / null");
}

TEST(LogCaptureTest, CollectsLevelsTextsAndContextThenRestoresSink) {
    std::vector<std::string> outer;
    // The lambda holds a reference to outer, so the sink has to be removed before outer goes out
    // of scope.
    Log::SetSink([&](LogLevel level, std::string_view text) {
        outer.push_back(std::string(LogLevelName(level)) + ":" + std::string(text));
    });
    {
        Scene scene;
        GameObject* go = scene.CreateObject("Pool");
        LogCapture capture;
        Log::Info("a {0}", 1);
        Log::Warning(go, "Releasing a non used object");
        {
            // While it lives, the inner capture takes the error for itself: the outer one ends
            // with three lines, not four.
            LogCapture inner;
            Log::Error("inner only");
            EXPECT_EQ(inner.Count(LogLevel::Error), 1);
        }
        Log::Error("b");
        // ASSERT stops the test here on a mismatch, because the next lines index into the list.
        ASSERT_EQ(capture.Lines().size(), 3u);
        EXPECT_EQ(capture.Lines()[0].level, LogLevel::Info);
        EXPECT_EQ(capture.Lines()[0].text, "a 1");
        EXPECT_EQ(capture.Lines()[1].context, "Pool");
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Releasing a non used object"));
        EXPECT_FALSE(capture.Contains(LogLevel::Error, "Releasing a non used object"));
        EXPECT_FALSE(capture.Contains(LogLevel::Error, "inner only"));
        EXPECT_EQ(capture.Texts(LogLevel::Error), std::vector<std::string>{"b"});
    }
    Log::Warning("after");
    Log::SetSink(nullptr);
    // Lines logged during a capture do not reach the sink below it, so just the one logged after
    // the block arrives.
    EXPECT_EQ(outer, std::vector<std::string>{"warning:after"});
}

}  // namespace
}  // namespace gr
