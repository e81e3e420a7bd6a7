// The system link openers and the rule they share: web links only, each handed over as one argument.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/ExternalLinkOpener.h"
#include "platform/engine/Log.h"
#include "platform/os/BrowserExternalLinks.h"
#include "platform/os/DesktopExternalLinks.h"

namespace gr {
namespace {

// ---- links --------------------------------------------------------------------------------------------

TEST(ExternalLinks, OnlyWebLinksPass) {
    // One link and the answer IsWebLink must give for it. Each refused row breaks one rule, so a
    // failing row points at the rule that was lost.
    struct Case {
        const char* url;
        bool web;
    };
    const Case cases[] = {
        {"https://store.example/app?id=1&x=2", true},
        {"http://store.example", true},
        {"HTTPS://Store.Example/Path", true},
        {"https://store.example/a;b$(c)`d`", true},  // odd but harmless: no shell ever sees it
        {"https://\xc3\xa9t\xc3\xa9.example", true},
        {"", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://?q", false},
        {"https:store.example", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.globerush", false},
        {"ftp://store.example", false},
        {"httpx://store.example", false},
        {" https://store.example", false},
        {"https://store.example/a b", false},
        {"https://store.example/\n--help", false},
        {"https://store.example/\t", false},
        {"https://store.example/\x7f", false},
        {"-https://store.example", false},
    };
    // The quotes in the message make a leading blank or an empty link visible when a row fails.
    for (const Case& c : cases) EXPECT_EQ(IsWebLink(c.url), c.web) << '"' << c.url << '"';
}

// The hook's calls are collected in a list, so the refused link must leave no trace there: it
// shows up as a false answer and one error in the log.
TEST(ExternalLinks, BrowserHookGetsWebLinksOnly) {
    std::vector<std::string> opened;
    BrowserExternalLinks browser([&](const std::string& url) { opened.push_back(url); });
    LogCapture log;
    EXPECT_TRUE(browser.Open("https://store.example/x"));
    EXPECT_FALSE(browser.Open("javascript:alert(1)"));
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/x"});
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{
                  "Refused to open javascript:alert(1): only http and https links are opened"});

    // Without a hook even a good link has nowhere to go, so Open answers false. Calling an empty
    // std::function would throw instead.
    BrowserExternalLinks unhooked(nullptr);
    EXPECT_FALSE(unhooked.Open("https://store.example/x"));
}

// A stand-in for xdg-open that writes its argument count and arguments, one a line, to a file.
class DesktopLinksTest : public ::testing::Test {
protected:
    // The test's name in the path keeps the tests of this fixture out of each other's folders.
    // Removing the folder first clears what a run that broke off may have left, such as an old
    // args.txt that would pass for a fresh record.
    DesktopLinksTest() {
        dir = std::filesystem::temp_directory_path() /
              ("globerush-links-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        record = dir / "args.txt";
        marker = dir / "pwned";
        opener = dir / "fake-xdg-open";
        // The count is written with > and the arguments are appended with >>, so each run starts
        // the record afresh. The stream is a temporary and closes at the end of this statement,
        // which has to happen before the script can be run.
        std::ofstream(opener) << "#!/bin/sh\n"
                              << "printf '%s\\n' \"$#\" > '" << record.string() << "'\n"
                              << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record.string()
                              << "'; done\n";
        // A newly written file has no execute permission, and without it the script could not be
        // started.
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    }
    // This runs after the test body, so programs started there should have ended by then;
    // otherwise one could still write into the folder while it is being removed.
    ~DesktopLinksTest() override { std::filesystem::remove_all(dir); }

    // Gives an empty string when the record does not exist, so a script that did not run fails the
    // comparison without an error of its own.
    std::string Recorded() const {
        std::ifstream in(record);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path dir, record, marker, opener;
};

TEST_F(DesktopLinksTest, TheLinkIsOneArgumentAndNoShellReadsIt) {
    DesktopExternalLinks links(opener.string());
    // ${IFS} takes the place of a blank, which IsWebLink would refuse. A shell that read this text
    // would run touch and create the marker; the backticks, semicolon and pipe would give it more
    // to act on.
    const std::string url =
        "https://store.example/?q=$(touch${IFS}" + marker.string() + ");touch%20x&a=`id`|cat";
    LogCapture log;
    ASSERT_TRUE(links.Open(url));
    // The script is a separate process, so its record may be missing or half written until it has
    // ended.
    links.WaitForAll();
    EXPECT_EQ(links.RunningCount(), 0);
    EXPECT_EQ(Recorded(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(DesktopLinksTest, OtherSchemesAreRefusedAndNothingRuns) {
    DesktopExternalLinks links(opener.string());
    // "--help" is in the list because the opener program could take it for an option rather than a
    // link.
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://a.example/\nb"}) {
        // A new capture for each link, so that the expected list holds this link's message alone.
        LogCapture log;
        EXPECT_FALSE(links.Open(url)) << url;
        EXPECT_EQ(log.Texts(LogLevel::Error),
                  std::vector<std::string>{"Refused to open " + std::string(url) +
                                           ": only http and https links are opened"});
    }
    EXPECT_EQ(links.RunningCount(), 0);
    // The script creates the record with its first command. With no program left running, a
    // missing record means none was started.
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(DesktopLinksTest, AMissingProgramIsLogged) {
    const std::string missing = (dir / "no-such-opener").string();
    // Naming a program that does not exist is no error yet; it surfaces at Open, which must know
    // that the start failed before it returns.
    DesktopExternalLinks links(missing);
    LogCapture log;
    EXPECT_FALSE(links.Open("https://store.example"));
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Could not start " + missing +
                                       " to open https://store.example: No such file or directory"});
    EXPECT_EQ(links.RunningCount(), 0);
}

TEST_F(DesktopLinksTest, FinishedProgramsAreCollectedAtTheNextOpen) {
    DesktopExternalLinks links(opener.string());
    ASSERT_TRUE(links.Open("https://store.example/1"));
    // Nothing waits between Open and this check, so the result is steady only if a script that has
    // already ended still counts until it is collected.
    EXPECT_EQ(links.RunningCount(), 1);
    links.WaitForAll();
    ASSERT_TRUE(links.Open("https://store.example/2"));
    ASSERT_TRUE(links.Open("https://store.example/3"));
    links.WaitForAll();
    ASSERT_TRUE(links.Open("https://store.example/4"));
    // Four programs were started in all, and the count of 1 is the fourth alone.
    EXPECT_EQ(links.RunningCount(), 1) << "the two finished ones were collected";
    // Lets the last script finish before the fixture removes the folder it writes to.
    links.WaitForAll();
}

}  // namespace
}  // namespace gr
