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

// The player's text size scales the font and best fit's ceiling; the floor stays, so a text that must
// shrink into its rect can shrink as far as before.
TEST_F(UiTest, TextSizeScaleEnlargesFontsButNotBestFitsFloor) {
    const FixedWidthFont font;
    GameObject* go = AddRect(canvasObject->transform(), "Label", Box({0, 0}, {1000, 200}))->gameObject();
    Text* text = go->AddComponent<Text>();
    text->text = "hi";
    text->fontSize = 30;
    struct Case {
        float scale;
        int fixed;     // the plain text's size
        int fitted;    // best fit 10..40 of a short text, room to spare
        int squeezed;  // best fit of a text too long at any size
    };
    const Case cases[] = {
        {1.0f, 30, 40, 10},
        {1.25f, 38, 50, 10},  // 37.5 rounds up
        {1.5f, 45, 60, 10},
        {5.0f, 60, 80, 10},  // clamped to twice the authored size
    };
    for (const Case& c : cases) {
        Text::SetSizeScale(c.scale);
        text->text = "hi";
        text->bestFit = false;
        EXPECT_EQ(text->Layout(font).fontSize, c.fixed) << c.scale;
        text->bestFit = true;
        text->bestFitMinSize = 10;
        text->bestFitMaxSize = 40;
        EXPECT_EQ(text->Layout(font).fontSize, c.fitted) << c.scale;
        text->text = std::string(400, 'x');
        text->wrap = false;
        EXPECT_EQ(text->Layout(font).fontSize, c.squeezed) << c.scale;
        text->wrap = true;
    }
    Text::SetSizeScale(1.0f);
}

}  // namespace
}  // namespace gr::testing
