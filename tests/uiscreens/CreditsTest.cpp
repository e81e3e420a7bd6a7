// The credits view: the pages it makes of a Markdown credits file, and the settings' Credits entry
// opening the file that ships in data/, page by page.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "meta/AppTestKit.h"
#include "platform/engine/Resources.h"
#include "ui/framework/UIFramework.h"
#include "ui/screens/UICredits.h"
#include "ui/screens/UISettings.h"

namespace gr {

// Checks how a Markdown credits text is cut into pages and how the credits view walks through
// them. One test calls CreditsPages on a literal; the others build the settings menu on a canvas,
// press its credits button and read the view's labels and buttons. The file reaches the view
// through Resources, whose data folder is static state, so the fixture keeps the old folder and
// puts it back. GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in gr,
// outside the unnamed namespace, for a failed comparison to show titles and bodies.
void PrintTo(const CreditsPage& page, std::ostream* os) {
    *os << "{\"" << page.title << "\", \"" << page.body << "\"}";
}

namespace {

TEST(CreditsPages, TablesGiveAPagePerRowAndProseAPagePerHeading) {
    // The wrapped lines join with a space, and a table row takes its title from the first cell and
    // a "Header: cell" line from each other one. The bar inside the backticks of `x|y.json` must
    // not split the cell, and the empty licence still keeps its label.
    const std::string markdown =
        "# Assets that are not ours\n"
        "\n"
        "The game uses **open** data,\n"
        "see [the list](https://example.org/list).\n"
        "\n"
        "| File | Source | Licence |\n"
        "|---|:---:|---|\n"
        "| `fonts/A.ttf` | A font by Jo | OFL 1.1 |\n"
        "| `x|y.json` | made by `tools/x.mjs` |  |\n"
        "\n"
        "## Sounds\n"
        "Made by the game's tools.\n";
    EXPECT_EQ(
        CreditsPages(markdown),
        (std::vector<CreditsPage>{
            {"Assets that are not ours", "The game uses open data, see the list (https://example.org/list)."},
            {"fonts/A.ttf", "Source: A font by Jo\nLicence: OFL 1.1"},
            {"x|y.json", "Source: made by tools/x.mjs\nLicence: "},
            {"Sounds", "Made by the game's tools."},
        }));
    EXPECT_EQ(CreditsPages(""), std::vector<CreditsPage>{});
}

class CreditsTest : public apptest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so without this check the
        // code below would go on with a fixture that is not ready.
        if (HasFatalFailure()) return;
        Canvas::SetScreenSize({1080.0f, 1920.0f});
        Canvas* canvas = uibuild::CreateCanvas(*scene, "UI", 10);
        settings = uibuild::CreateMenu<UISettings>(canvas->transform(), "UISettings", {.animated = false});
        settings->Build();
        StartApp();
        settings->Setup(app);
    }
    // The old data folder comes back before the temporary one is deleted. The error_code overload
    // keeps a failed removal from throwing.
    void TearDown() override {
        Resources::SetDataDir(previousDataDir);
        std::error_code ec;
        if (!otherData.empty()) std::filesystem::remove_all(otherData, ec);
        AppFixture::TearDown();
    }
    UICredits& Credits() { return *settings->creditsView.Get(); }

    UISettings* settings = nullptr;
    // Initialised when the fixture is constructed, before SetUp and the test body, so it holds the
    // folder from before any switch.
    std::string previousDataDir = Resources::DataDir();
    std::filesystem::path otherData;
};

TEST_F(CreditsTest, TheCreditsEntryShowsTheShippedFilePageByPage) {
    const std::optional<std::string> shipped = Resources::ReadText(UICredits::FileName);
    ASSERT_TRUE(shipped);
    const std::vector<CreditsPage> expected = CreditsPages(*shipped);
    // Has to be fatal: the steps below index expected[0] and expected[1].
    ASSERT_GE(expected.size(), 3u);
    // Every source the file names is on some page: the font, the maps, the cities.
    std::string all;
    for (const CreditsPage& p : expected) all += p.title + "\n" + p.body + "\n";
    for (const char* source : {"Comfortaa", "Natural Earth", "GeoNames", "OFL"})
        EXPECT_NE(all.find(source), std::string::npos) << source;

    settings->Show();
    EXPECT_FALSE(settings->creditsPanel->activeSelf());
    settings->creditsButton->onClick.Invoke();
    ASSERT_TRUE(settings->creditsPanel->activeSelf());
    EXPECT_EQ(Credits().Pages(), expected);
    EXPECT_EQ(Credits().pageTitle->text, expected[0].title);
    EXPECT_EQ(Credits().pageBody->text, expected[0].body);
    EXPECT_EQ(Credits().pageNumber->text, "1/" + std::to_string(expected.size()));
    EXPECT_FALSE(Credits().previousButton->interactable);

    Credits().nextButton->onClick.Invoke();
    EXPECT_EQ(Credits().pageTitle->text, expected[1].title);
    EXPECT_EQ(Credits().pageNumber->text, "2/" + std::to_string(expected.size()));
    EXPECT_TRUE(Credits().previousButton->interactable);
    // The view is at index 1 here. With 5 pages, 3 presses reach the last one and this loop makes
    // 7, so the surplus ones must leave the page where it is.
    for (std::size_t i = 0; i < expected.size() + 2; ++i) Credits().nextButton->onClick.Invoke();
    EXPECT_EQ(Credits().Page(), static_cast<int>(expected.size()) - 1) << "the last page is the end";
    EXPECT_EQ(Credits().pageBody->text, expected.back().body);
    EXPECT_FALSE(Credits().nextButton->interactable);
    Credits().previousButton->onClick.Invoke();
    EXPECT_EQ(Credits().Page(), static_cast<int>(expected.size()) - 2);

    // Back closes the view; opening it again starts at the first page.
    settings->creditsButton->onClick.Invoke();
    EXPECT_FALSE(settings->creditsPanel->activeSelf());
    settings->creditsButton->onClick.Invoke();
    EXPECT_EQ(Credits().Page(), 0);
}

TEST_F(CreditsTest, TheViewReadsTheDataFolderItRunsFrom) {
    // The process id keeps test processes running side by side out of each other's folder.
    otherData = std::filesystem::path(::testing::TempDir()) / ("gr-credits-" + std::to_string(::getpid()));
    std::filesystem::create_directories(otherData);
    // The stream is a temporary and closes at the end of this statement, so the file is complete
    // before the view reads it.
    std::ofstream(otherData / "LICENSES.md") << "| File | Licence |\n|---|---|\n| `sky.png` | CC0 |\n";
    // The menu was built and set up before this switch, so the expected page shows that the file
    // is read on opening.
    Resources::SetDataDir(otherData.string());
    settings->creditsButton->onClick.Invoke();
    EXPECT_EQ(Credits().Pages(), (std::vector<CreditsPage>{{"sky.png", "Licence: CC0"}}));
    EXPECT_EQ(Credits().pageNumber->text, "1/1");
}

}  // namespace
}  // namespace gr
