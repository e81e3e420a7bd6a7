// Every text the game can show is drawn with its glyphs: each character of every shipped locale, and of
// the credits (data/LICENSES.md, shown in the settings), is in the font atlas the renderer builds. A
// character the atlas lacks would be drawn as '?' without any other sign.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/Resources.h"
#include "platform/engine/Utf8.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/SceneRenderer.h"
#include "toolkit/localization/LocalesLoader.h"

namespace gr {
namespace {

std::string Hex(char32_t c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(c));
    return buffer;
}

// The characters of `text` the atlas cannot draw, each with the first text it was met in. Line breaks
// and tabs are layout, not glyphs.
void AddMissing(const FontAtlas& font, const std::string& text, std::map<char32_t, std::string>& missing) {
    for (char32_t c : utf8::Decode(text)) {
        if (c == U'\n' || c == U'\t' || c == U'\r') continue;
        if (font.Find(c) == nullptr) missing.emplace(c, text);
    }
}

std::vector<std::string> Describe(const std::map<char32_t, std::string>& missing) {
    std::vector<std::string> lines;
    for (const auto& [c, text] : missing) lines.push_back(Hex(c) + " in \"" + text.substr(0, 60) + "\"");
    return lines;
}

class LocaleGlyphs : public ::testing::Test {
protected:
    LocaleGlyphs() : device(GraphicsBackend::Dummy), renderer(device) {}
    void SetUp() override {
        ASSERT_TRUE(device.Setup());
        // The renderer's own font, loaded the way a frame loads it.
        ASSERT_TRUE(renderer.Setup());
        ASSERT_TRUE(renderer.Font().IsLoaded()) << renderer.fontFile;
    }
    RenderDevice device;
    SceneRenderer renderer;
};

TEST_F(LocaleGlyphs, EveryTextOfEveryLocaleIsInTheFontAtlas) {
    LocalesListResult list = LocalesLoader::Load(LocaleFiles::FromResources());
    ASSERT_TRUE(list) << list.error();
    ASSERT_FALSE(list.value()->locales.empty());
    for (const auto& locale : list.value()->locales) {
        std::map<char32_t, std::string> missing;
        for (const auto& [key, text] : locale->keys) AddMissing(renderer.Font(), text, missing);
        EXPECT_EQ(Describe(missing), std::vector<std::string>{}) << "locale " << locale->languageCode;
    }
}

TEST_F(LocaleGlyphs, TheCreditsAreInTheFontAtlas) {
    const std::optional<std::string> credits = Resources::ReadText("LICENSES.md");
    ASSERT_TRUE(credits);
    std::map<char32_t, std::string> missing;
    std::string line;
    for (char c : *credits + "\n") {
        if (c != '\n') {
            line += c;
            continue;
        }
        AddMissing(renderer.Font(), line, missing);
        line.clear();
    }
    EXPECT_EQ(Describe(missing), std::vector<std::string>{});
}

// The check itself: letters of the game's alphabets pass, a character of a script the font lacks does not.
TEST_F(LocaleGlyphs, TheCheckNamesWhatTheAtlasLacks) {
    std::map<char32_t, std::string> missing;
    AddMissing(renderer.Font(), "Żółw, Ёж, Chișinău, Hội An\n", missing);
    EXPECT_EQ(Describe(missing), std::vector<std::string>{});
    AddMissing(renderer.Font(), "Tokyo 東京", missing);
    EXPECT_EQ(Describe(missing),
              (std::vector<std::string>{"U+4EAC in \"Tokyo 東京\"", "U+6771 in \"Tokyo 東京\""}));
}

}  // namespace
}  // namespace gr
