/*
 * Checks how typed members are read from parsed JSON and how problems are worded. Each read takes
 * an object, that object's path, a key and an output variable, which keeps its old value when the
 * member is absent or wrong. The first problem stays in the reader through later calls, so a
 * caller can make all its reads and look at the error once at the end.
 */
#include "platform/engine/ConfigJsonReader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace gr {
namespace {

using Json = nlohmann::json;

// A document with a single wrong member, and the complete message it must produce.
struct BadValue {
    const char* json;
    const char* error;
};

// Each typed read names the exact member and what it wanted.
TEST(ConfigJsonReader, TypedReadsNameTheMemberAndWhatWasExpected) {
    const BadValue cases[] = {
        {R"({"flag": 1})", "data/x.json: /flag: expected true or false"},
        {R"({"wait": -0.5})", "data/x.json: /wait: expected a number of at least 0"},
        {R"({"wait": "2"})", "data/x.json: /wait: expected a number of at least 0"},
        {R"({"name": 3})", "data/x.json: /name: expected a string"},
        {R"({"list": "a"})", "data/x.json: /list: expected an array of strings"},
        {R"({"list": ["a", ""]})", "data/x.json: /list/1: expected a non-empty string"},
        {R"({"list": ["a", 2]})", "data/x.json: /list/1: expected a non-empty string"},
    };
    for (const BadValue& c : cases) {
        SCOPED_TRACE(c.json);
        const Json doc = Json::parse(c.json);
        // A new reader for each case, because an error from the previous one would stick.
        ConfigJsonReader r("data/x.json");
        bool flag = false;
        float wait = 1.0f;
        std::string name = "keep";
        std::vector<std::string> list = {"keep"};
        // All four reads run on every document. The three absent members report nothing, so the
        // message can only come from the wrong one.
        r.Bool(doc, "", "flag", flag);
        r.Seconds(doc, "", "wait", wait);
        r.String(doc, "", "name", name);
        r.Strings(doc, "", "list", list);
        EXPECT_EQ(r.Error(), c.error);
        // For {"flag": 1} this shows that a number is not converted to true.
        EXPECT_FALSE(flag);
        EXPECT_EQ(wait, 1.0f);
        EXPECT_EQ(name, "keep");
        // A bad element rejects the whole array: in ["a", ""] the valid "a" is not stored either.
        EXPECT_EQ(list, std::vector<std::string>{"keep"});
    }
}

TEST(ConfigJsonReader, ReadsPresentValuesAndKeepsDefaultsForAbsentOnes) {
    const Json doc = Json::parse(R"({"_note": "comment", "flag": true, "wait": 2.5, "list": ["a", "b"]})");
    ConfigJsonReader r("data/x.json");
    // Passes although "_note" is not among the listed keys.
    EXPECT_TRUE(r.OnlyKeys(doc, "", {"flag", "wait", "name", "list"}));
    bool flag = false;
    float wait = 0.0f;
    std::string name = "default";
    std::vector<std::string> list;
    r.Bool(doc, "", "flag", flag);
    r.Seconds(doc, "", "wait", wait);
    r.String(doc, "", "name", name);
    r.Strings(doc, "", "list", list);
    EXPECT_FALSE(r.Failed());
    EXPECT_TRUE(flag);
    EXPECT_EQ(wait, 2.5f);
    EXPECT_EQ(name, "default");
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b"}));
}

TEST(ConfigJsonReader, KeepsOnlyTheFirstProblem) {
    const Json doc = Json::parse(R"({"inner": {"typo": 1}, "flag": 2})");
    ConfigJsonReader r("data/x.json");
    // The path is passed beside the object and the offending key is appended to it, giving
    // /inner/typo.
    EXPECT_FALSE(r.OnlyKeys(doc["inner"], "/inner", {"known"}));
    // Three more problems follow the unknown key; none of them may replace the first message.
    EXPECT_EQ(r.Required(doc, "", "missing", "an array"), nullptr);
    r.Fail("", "expected an object");
    bool flag = false;
    r.Bool(doc, "", "flag", flag);
    EXPECT_EQ(r.Error(), "data/x.json: /inner/typo: unknown key");

    ConfigJsonReader whole("data/y.json");
    // The object given is the root, yet the message says /inner/items: the location comes from the
    // path argument alone.
    EXPECT_EQ(whole.Required(doc, "/inner", "items", "an array"), nullptr);
    EXPECT_EQ(whole.Error(), "data/y.json: /inner/items: missing, expected an array");
    ConfigJsonReader document("data/z.json");
    // With an empty path the message goes straight from the file name to the problem.
    document.Fail("", "expected JSON: syntax error");
    EXPECT_EQ(document.Error(), "data/z.json: expected JSON: syntax error");
}

}  // namespace
}  // namespace gr
