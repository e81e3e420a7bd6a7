#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "platform/ui/Text.h"

namespace gr::testing {
namespace {

// Every character is half the font size wide; lines are one font size apart.
class FixedWidthFont : public FontMetrics {
public:
    float Advance(char32_t, float fontSize) const override { return fontSize * 0.5f; }
    float LineHeight(float fontSize) const override { return fontSize; }
};

std::vector<std::string> Lines(std::string_view text, const TextLayoutResult& layout) {
    std::vector<std::string> lines;
    for (const TextLine& line : layout.lines)
        lines.emplace_back(text.substr(line.begin, line.end - line.begin));
    return lines;
}

using Strings = std::vector<std::string>;

TEST(TextLayout, WrapsAtSpacesAndCutsLongWords) {
    const FixedWidthFont font;
    TextSettings settings;
    settings.fontSize = 20;  // 10 per character
    struct Case {
        const char* text;
        float width;
        bool wrap;
        Strings lines;
    };
    const Case cases[] = {
        {"hello world", 60, true, {"hello", "world"}},
        {"hello world", 110, true, {"hello world"}},
        {"hello   world", 70, true, {"hello", "world"}},   // the spaces it broke at belong to no line
        {"hello ", 50, true, {"hello"}},                   // a trailing space never breaks
        {"abcdefghij", 45, true, {"abcd", "efgh", "ij"}},  // too long for any line: cut between characters
        {"one two three", 80, true, {"one two", "three"}},
        {"a\nb", 100, true, {"a", "b"}},
        {"a\r\n\nb", 100, true, {"a", "", "b"}},
        {"hello world", 60, false, {"hello world"}},
        {"", 100, true, {}},
    };
    for (const Case& c : cases) {
        settings.wrap = c.wrap;
        const TextLayoutResult layout = LayoutText(c.text, settings, {0, 0, c.width, 500}, font);
        EXPECT_EQ(Lines(c.text, layout), c.lines) << c.text << " in " << c.width;
    }
}

TEST(TextLayout, AlignmentPlacesTheLinesBlock) {
    const FixedWidthFont font;
    TextSettings settings;
    settings.fontSize = 20;
    const Rect rect{0, 0, 100, 50};
    struct Case {
        TextAnchor alignment;
        glm::vec2 firstTopLeft;
    };
    // "abc" is 30 wide and 20 high.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {0, 50}},     {TextAnchor::UpperCenter, {35, 50}},
        {TextAnchor::UpperRight, {70, 50}},   {TextAnchor::MiddleLeft, {0, 35}},
        {TextAnchor::MiddleCenter, {35, 35}}, {TextAnchor::MiddleRight, {70, 35}},
        {TextAnchor::LowerLeft, {0, 20}},     {TextAnchor::LowerCenter, {35, 20}},
        {TextAnchor::LowerRight, {70, 20}},
    };
    for (const Case& c : cases) {
        settings.alignment = c.alignment;
        const TextLayoutResult layout = LayoutText("abc", settings, rect, font);
        ASSERT_EQ(layout.lines.size(), 1u);
        EXPECT_EQ(layout.lines[0].topLeft, c.firstTopLeft) << static_cast<int>(c.alignment);
    }
    // Two lines centred: each line on its own, the block around the middle.
    settings.alignment = TextAnchor::MiddleCenter;
    const TextLayoutResult two = LayoutText("abcd\nab", settings, rect, font);
    EXPECT_EQ(two.lines[0].topLeft, glm::vec2(30, 45));
    EXPECT_EQ(two.lines[1].topLeft, glm::vec2(40, 25));
    EXPECT_EQ(two.size, glm::vec2(40, 40));
}

TEST(TextLayout, CountsCharactersNotBytes) {
    const FixedWidthFont font;
    TextSettings settings;
    settings.fontSize = 20;
    const std::string text = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC";  // "été €": 5 characters, 9 bytes
    const TextLayoutResult layout = LayoutText(text, settings, {0, 0, 40, 100}, font);
    EXPECT_EQ(Lines(text, layout), (Strings{"\xC3\xA9t\xC3\xA9", "\xE2\x82\xAC"}));
    EXPECT_FLOAT_EQ(layout.lines[0].width, 30.0f);
}

TEST_F(UiTest, BestFitTakesTheLargestSizeThatFits) {
    const FixedWidthFont font;
    GameObject* go = AddRect(canvasObject->transform(), "Question", Box({0, 0}, {100, 20}))->gameObject();
    Text* text = go->AddComponent<Text>();
    text->text = "hello world";
    text->bestFit = true;
    text->bestFitMinSize = 10;
    text->bestFitMaxSize = 40;
    // One line of 11 characters fits 100 wide up to size 18 (99 wide); from 19 it wraps into two lines,
    // 38 high, more than the 20 available.
    TextLayoutResult layout = text->Layout(font);
    EXPECT_EQ(layout.fontSize, 18);
    EXPECT_TRUE(layout.fits);
    EXPECT_EQ(layout.lines.size(), 1u);

    text->text = "far too long a question for this box";
    layout = text->Layout(font);
    EXPECT_EQ(layout.fontSize, 10);  // nothing fits: the smallest size
    EXPECT_FALSE(layout.fits);

    text->bestFit = false;
    text->fontSize = 30;
    EXPECT_EQ(text->Layout(font).fontSize, 30);
}

// Best fit would rather draw a long word smaller than cut it in two ("Datensc/hutz"); it cuts only a word
// too long for the rect at every size it may take.
TEST(TextLayout, BestFitKeepsWordsWholeWhenASizeAllows) {
    const FixedWidthFont font;
    TextSettings settings;
    settings.bestFit = true;
    settings.minSize = 10;
    settings.maxSize = 40;
    // 12 characters on one line of 100 up to size 16; cut in two lines of 6 they would fit at 30.
    TextLayoutResult whole = LayoutText("abcdefghijkl", settings, {0, 0, 100, 60}, font);
    EXPECT_EQ(whole.fontSize, 16);
    EXPECT_FALSE(whole.cutsWord);
    EXPECT_EQ(Lines("abcdefghijkl", whole), (Strings{"abcdefghijkl"}));
    // Two words that each fit a line at 30 wrap at the space, not inside a word.
    TextLayoutResult two = LayoutText("abcdef ghijkl", settings, {0, 0, 100, 60}, font);
    EXPECT_EQ(two.fontSize, 30);
    EXPECT_FALSE(two.cutsWord);
    // 26 letters need a size below 10 to stay whole: cut, at the largest size that fits.
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    TextLayoutResult cut = LayoutText(alphabet, settings, {0, 0, 100, 60}, font);
    EXPECT_TRUE(cut.cutsWord);
    EXPECT_TRUE(cut.fits);
    EXPECT_EQ(cut.fontSize, 20);  // lines of 10, 10 and 6 letters, 60 high
}

// The player's text size grows texts as far as their rects allow: a plain text down to its authored size
// at worst, a best-fit text down to its usual floor.
TEST_F(UiTest, TextSizeScaleGrowsTextsAsFarAsTheirRectsAllow) {
    const FixedWidthFont font;
    GameObject* go = AddRect(canvasObject->transform(), "Label", Box({0, 0}, {1000, 200}))->gameObject();
    Text* text = go->AddComponent<Text>();
    struct Case {
        float scale;
        float height;  // of the rect
        bool bestFit;  // 10..40
        std::string text;
        int size;
    };
    const std::string wide(60, 'x');      // 1000 wide at 33
    const std::string tooWide(300, 'x');  // wider than 1000 at every size from 10
    const Case cases[] = {
        {1.0f, 200, false, "hi", 30}, {1.25f, 200, false, "hi", 38},  // 37.5 rounds up
        {1.5f, 200, false, "hi", 45}, {5.0f, 200, false, "hi", 60},   // clamped to twice the authored size
        {1.5f, 40, false, "hi", 40},                                  // as tall as the rect lets it
        {1.5f, 20, false, "hi", 30},   // too short even for the authored size: that size
        {1.5f, 200, false, wide, 33},  // a line of 60 fits 1000 up to 33
        {1.0f, 200, true, "hi", 40},  {1.5f, 200, true, "hi", 60},
        {1.5f, 50, true, "hi", 50},   {1.5f, 200, true, tooWide, 10},  // the floor stays where it was
    };
    for (const Case& c : cases) {
        Text::SetSizeScale(c.scale);
        RectTransform::Of(go)->SetSizeDelta({1000, c.height});
        text->text = c.text;
        text->fontSize = 30;
        text->wrap = false;
        text->bestFit = c.bestFit;
        text->bestFitMinSize = 10;
        text->bestFitMaxSize = 40;
        EXPECT_EQ(text->Layout(font).fontSize, c.size) << c.scale << " " << c.height << " " << c.text.size();
    }
    Text::SetSizeScale(1.0f);
}

}  // namespace
}  // namespace gr::testing
