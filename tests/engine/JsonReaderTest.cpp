/*
 * Checks the typed JSON reading layer, above all the messages it gives to whoever wrote the data.
 * A JsonReadContext holds the document's name and its first error; JsonObjectReader objects share
 * that context, each with a JSON pointer to its place, and report into it instead of throwing.
 * ParseJsonText does the same for text that cannot be parsed, giving line and column. Several
 * reads may therefore run in a row, with the context looked at once at the end.
 */
#include "platform/engine/JsonReader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gr {
namespace {

using Json = nlohmann::json;

struct BadValue {
    const char* json;
    const char* error;
};

// Each typed read names the exact member and what it wanted.
TEST(JsonReader, TypedReadsNameTheMemberAndWhatWasExpected) {
    // 1e300 is a valid JSON number and fits a double but not a float, so it is refused like a
    // negative one. In an array the pointer includes the index counted from 0: /list/1 is the
    // second element.
    const BadValue cases[] = {
        {R"({"flag": 1})", "data/x.json: /flag: expected true or false"},
        {R"({"wait": -0.5})", "data/x.json: /wait: expected a number of at least 0"},
        {R"({"wait": "2"})", "data/x.json: /wait: expected a number of at least 0"},
        {R"({"wait": 1e300})", "data/x.json: /wait: expected a number of at least 0"},
        {R"({"name": 3})", "data/x.json: /name: expected a string"},
        {R"({"list": "a"})", "data/x.json: /list: expected an array of strings"},
        {R"({"list": ["a", ""]})", "data/x.json: /list/1: expected a non-empty string"},
        {R"({"list": ["a", 2]})", "data/x.json: /list/1: expected a non-empty string"},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.json);
        const Json doc = Json::parse(c.json);
        // Each case needs its own context, since a context that has failed keeps its first error.
        JsonReadContext ctx("data/x.json");
        JsonObjectReader r(ctx, doc, "");
        bool flag = false;
        float wait = 1.0f;
        std::string name = "keep";
        std::vector<std::string> list = {"keep"};
        r.Bool("flag", flag, Need::Optional);
        r.Float("wait", wait, FloatRange::AtLeast(0), Need::Optional);
        r.String("name", name, Need::Optional);
        r.Strings("list", list, Need::Optional);
        // All four reads run on each document. The three absent members are optional and stay
        // silent, so the one error belongs to the bad member.
        EXPECT_EQ(ctx.error(), c.error);
        EXPECT_FALSE(flag);
        EXPECT_EQ(wait, 1.0f);
        EXPECT_EQ(name, "keep");
        // A list is taken whole or not at all: in ["a", 2] the good first element does not reach
        // the target.
        EXPECT_EQ(list, std::vector<std::string>{"keep"});
    }
}

TEST(JsonReader, ReadsPresentValuesAndKeepsDefaultsForAbsentOnes) {
    const Json doc = Json::parse(R"({"_note": "comment", "flag": true, "wait": 2.5, "list": ["a", "b"]})");
    JsonReadContext ctx("data/x.json");
    JsonObjectReader r(ctx, doc, "");
    // "_note" is not among the listed keys and still passes, here and in Finish: a leading
    // underscore marks a comment. "name" is listed though absent, which is allowed.
    EXPECT_TRUE(r.OnlyKeys({"flag", "wait", "name", "list"}));
    bool flag = false;
    float wait = 0.0f;
    std::string name = "default";
    std::vector<std::string> list;
    r.Bool("flag", flag, Need::Optional);
    r.Float("wait", wait, FloatRange::AtLeast(0), Need::Optional);
    r.String("name", name, Need::Optional);
    r.Strings("list", list, Need::Optional);
    // Finish reports members that were not read, so it has to come after the last read.
    r.Finish();
    EXPECT_FALSE(ctx.failed()) << ctx.error();
    EXPECT_TRUE(flag);
    EXPECT_EQ(wait, 2.5f);
    EXPECT_EQ(name, "default");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
}

TEST(JsonReader, KeepsOnlyTheFirstProblem) {
    const Json doc = Json::parse(R"({"inner": {"typo": 1}, "flag": 2})");
    JsonReadContext ctx("data/x.json");
    JsonObjectReader root(ctx, doc, "");
    // The inner reader reports into the same context, and PointerOf gives it the prefix for its
    // messages.
    JsonObjectReader inner(ctx, doc["inner"], root.PointerOf("inner"));
    EXPECT_FALSE(inner.OnlyKeys({"known"}));
    EXPECT_EQ(root.Field("missing", Need::Required, "an array"), nullptr);
    ctx.Fail("", "expected an object");
    bool flag = false;
    root.Bool("flag", flag);
    EXPECT_FALSE(flag);
    // The unknown key came first; the missing member, the direct Fail and the wrong type of "flag"
    // leave the message unchanged.
    EXPECT_EQ(ctx.error(), "data/x.json: /inner/typo: unknown key");

    // A key no reader asked for is found after reading; OnlyKeys finds it before.
    JsonReadContext late("data/w.json");
    JsonObjectReader lateInner(late, doc["inner"], "/inner");
    lateInner.Finish();
    EXPECT_EQ(late.error(), "data/w.json: /inner/typo: unknown field");

    JsonReadContext whole("data/y.json");
    JsonObjectReader wholeInner(whole, doc["inner"], "/inner");
    EXPECT_EQ(wholeInner.Field("items", Need::Required, "an array"), nullptr);
    EXPECT_EQ(whole.error(), "data/y.json: /inner/items: missing, expected an array");
    JsonReadContext document("data/z.json");
    EXPECT_FALSE(ParseJsonText(document, "{\n  \"a\": 1,\n  oops\n}"));
    // "oops" starts after two spaces on the third line, hence column 3.
    EXPECT_EQ(document.error(), "data/z.json: expected JSON: syntax error at line 3, column 3");
    JsonReadContext notObject("data/v.json");
    JsonObjectReader list(notObject, Json::parse("[1]"), "");
    // The constructor itself checks for an object, so ok() is already false before any read.
    EXPECT_FALSE(list.ok());
    EXPECT_EQ(notObject.error(), "data/v.json: expected an object");
}

// Whatever the parser cannot take is placed for the author, the save's reader included.
TEST(JsonReader, TextThatIsNotJsonIsPlaced) {
    using namespace std::string_literals;
    // Columns count from 1 within the line. In the second case a space, the quoted key, the colon
    // and another space fill columns 1 to 6, so the stray brace is at 7. A number too large is
    // placed at its first character.
    const BadValue cases[] = {
        {"", "f.json: expected JSON: syntax error at line 1, column 1"},
        {"{\"a\": 1,\n \"b\": }", "f.json: expected JSON: syntax error at line 2, column 7"},
        {"{\"a\": 1}\n{}", "f.json: expected JSON: syntax error at line 2, column 1"},
        // Beyond the range of a double: the parser has no value to give.
        {"{\"a\": 1e309}", "f.json: expected JSON: number too large at line 1, column 7"},
        {"[1,\n  -2e400]", "f.json: expected JSON: number too large at line 2, column 3"},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.json);
        JsonReadContext ctx("f.json");
        EXPECT_FALSE(ParseJsonText(ctx, c.json));
        EXPECT_EQ(ctx.error(), c.error);
    }
    // A NUL byte ended the text for the parser: what followed it was dropped without a word.
    const std::string nulCases[][2] = {
        {"{\"a\": 1}\0{\"b\": 2}"s, "f.json: expected JSON: NUL byte at line 1, column 9"},
        {"{\"a\":\n 1}\n\0"s, "f.json: expected JSON: NUL byte at line 3, column 1"},
        {"[1,\0 2]"s, "f.json: expected JSON: NUL byte at line 1, column 4"},
    };
    // The s literals keep their full length, so the NUL and what follows it do reach the parser.
    for (const auto& [text, error] : nulCases) {
        JsonReadContext ctx("f.json");
        EXPECT_FALSE(ParseJsonText(ctx, text));
        EXPECT_EQ(ctx.error(), error);
    }
    JsonReadContext fine("f.json");
    // An escaped NUL is ordinary characters in the text and is accepted, becoming a one-byte
    // string. 1e308 still fits a double.
    const std::optional<Json> doc = ParseJsonText(fine, "{\"a\": 1e308, \"b\": [\"\\u0000\"]}");
    ASSERT_TRUE(doc) << fine.error();
    EXPECT_EQ((*doc)["b"][0].get<std::string>(), std::string(1, '\0'));
}

}  // namespace
}  // namespace gr
