// The saved record as a JSON document: its exact shape, reading it back, and what makes a document unusable.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "SaveTestKit.h"
#include "meta/save/SavedData.h"
#include "meta/save/SavedDataTUType.h"
#include "platform/engine/Log.h"

namespace gr {
namespace {

using savetest::ExpectSameRecord;
using savetest::FilledRecord;
using savetest::FreshDocument;

TEST(SavedDataTest, SharedKeys) {
    EXPECT_EQ(SavedDataTUType::CURRENCY.type, SavedDataTUCategory::CURRENCY);
    EXPECT_EQ(SavedDataTUType::BEST_SCORE_DEFAULT.type, SavedDataTUCategory::BEST_SCORE_DEFAULT);
    EXPECT_EQ(SavedDataTUType::NO_AD.type, SavedDataTUCategory::NO_AD);
    // The shared key for the level has a name of its own; its category is PLAYER_LEVEL.
    EXPECT_EQ(SavedDataTUType::LEVEL_IDX.type, SavedDataTUCategory::PLAYER_LEVEL);
    for (const SavedDataTUType* key : {&SavedDataTUType::CURRENCY, &SavedDataTUType::BEST_SCORE_DEFAULT,
                                       &SavedDataTUType::NO_AD, &SavedDataTUType::LEVEL_IDX})
        EXPECT_EQ(key->id, "");
    // The numbers that go into the file.
    EXPECT_EQ(static_cast<int>(SavedDataTUCategory::SKIN), 1);
    EXPECT_EQ(static_cast<int>(SavedDataTUCategory::PLAYER_LEVEL), 11);

    // Both ways of building a reward, from category and id or from a shared key, must give equal
    // values.
    const SavedDataTU byCategory(SavedDataTUCategory::CURRENCY, "", 30);
    const SavedDataTU byKey(SavedDataTUType::CURRENCY, 30);
    EXPECT_EQ(byCategory.type, SavedDataTUType::CURRENCY);
    EXPECT_TRUE(byCategory == byKey);

    SavedDataInventory inv;
    // A key made on the spot finds the count of the shared key, because keys match by category and
    // id, not by address.
    inv.AddReward(SavedDataTUType(SavedDataTUCategory::CURRENCY), 5);
    EXPECT_EQ(inv.GetCount(SavedDataTUType::CURRENCY), 5);
    // A key that was never stored counts as 0.
    EXPECT_EQ(inv.GetCount(SavedDataTUType::LEVEL_IDX), 0);
    // A cost of 30 cannot be paid from 5. The payment is refused as a whole, and the count stays
    // at 5.
    EXPECT_FALSE(inv.PayCost(byKey));
    EXPECT_EQ(inv.GetCount(SavedDataTUType::CURRENCY), 5);
}

TEST(SavedDataTest, FreshRecordDocument) {
    SavedData fresh;
    EXPECT_EQ(SavedDataToJson(fresh), FreshDocument());
}

TEST(SavedDataTest, FilledRecordDocument) {
    // Key i belongs to value i, in the order the counts were first set: 0 with 1250, 11 with 7, 10
    // with 42 and 1 with -3. The quotes in the skin's id are escaped, while the accented letter is
    // written as it is.
    SavedData record = FilledRecord();
    EXPECT_EQ(
        SavedDataToJson(record),
        R"({"inventory":{"keys":[{"type":0,"id":""},{"type":11,"id":""},{"type":10,"id":""},)"
        R"({"type":1,"id":"Skin \"Gold\""}],"values":[1250,7,42,-3]},)"
        R"("playerSkins":{"currentId":"Skin_Cat","customizablesList":[{"id":"Skin_Cat","unlocked":true},)"
        R"({"id":"Skin_Crâne","unlocked":false}]},"props":{"broughtPropsId":["Tree","Lighthouse"]},)"
        R"("categories":{"currentId":"Capitals","customizablesList":[{"id":"Capitals","unlocked":true}]},)"
        R"("vibrationEnabled":false,"audioEnabled":true})");
}

// Ids are written as JSON strings that always read back: escapes for what JSON forbids, well-formed UTF-8
// copied, and a replacement character for bytes that are not UTF-8 (which would make the whole file
// unreadable).
TEST(SavedDataTest, StringsInTheDocument) {
    struct Case {
        std::string id;
        std::string written;  // between the quotes
        std::string readBack;
    };
    // The replacement character U+FFFD in UTF-8.
    const std::string fffd = "\xEF\xBF\xBD";
    // In the malformed cases each bad byte becomes one replacement character: two for a three-byte
    // sequence cut after its second byte, three for the surrogate, four for the value above the
    // limit. The NUL is added as a separate character because a string literal passed without a
    // length would end there.
    const Case cases[] = {
        {"plain", "plain", "plain"},
        {"a\"b\\c/d", "a\\\"b\\\\c/d", "a\"b\\c/d"},
        {"\n\t\r\b\f", "\\n\\t\\r\\b\\f", "\n\t\r\b\f"},
        {std::string("x\x01\x1f", 3) + std::string(1, '\0'), "x\\u0001\\u001f\\u0000",
         std::string("x\x01\x1f", 3) + std::string(1, '\0')},
        {"Crâne €😀", "Crâne €😀", "Crâne €😀"},
        {"bad\xff", "bad" + fffd, "bad" + fffd},
        {"\xc0\x80", fffd + fffd, fffd + fffd},                    // overlong NUL
        {"\xed\xa0\x80", fffd + fffd + fffd, fffd + fffd + fffd},  // a surrogate
        {"cut\xe2\x82", "cut" + fffd + fffd, "cut" + fffd + fffd},
        {"\xf4\x90\x80\x80", fffd + fffd + fffd + fffd, fffd + fffd + fffd + fffd},  // above U+10FFFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        SavedData record;
        record.props.broughtPropsId = {c.id};
        const std::string text = SavedDataToJson(record);
        // Searches with the brackets and quotes included, so the id has to match in full and be
        // the only entry.
        EXPECT_NE(text.find("\"broughtPropsId\":[\"" + c.written + "\"]"), std::string::npos) << text;
        const SavedDataReadResult read = SavedDataFromJson(text, "save.json");
        // Even ids with malformed bytes must give a document that parses, since one refused string
        // would cost the player the whole file.
        ASSERT_TRUE(read.ok) << read.error;
        // Valid ids come back unchanged. In malformed ones the original bytes are lost and the
        // replacement characters remain.
        EXPECT_EQ(read.record.props.broughtPropsId, std::vector<std::string>{c.readBack});
    }
}

TEST(SavedDataTest, RoundTrip) {
    SavedData record = FilledRecord();
    // The largest and smallest counts that load without clamping. The two ids keep them apart
    // under one category, and neither is the shared NO_AD key, whose id is empty.
    record.inventory.SetCount(SavedDataTUType(SavedDataTUCategory::NO_AD, "big"), kMaxSavedCount);
    record.inventory.SetCount(SavedDataTUType(SavedDataTUCategory::NO_AD, "small"), -kMaxSavedCount);
    const std::string text = SavedDataToJson(record);
    const SavedDataReadResult read = SavedDataFromJson(text, "save.json");
    ASSERT_TRUE(read.ok) << read.error;
    ExpectSameRecord(read.record, record);
    // Keys read back are new objects: the shared keys find them by value.
    EXPECT_EQ(read.record.inventory.GetCount(SavedDataTUType::CURRENCY), 1250);
    EXPECT_EQ(read.record.inventory.GetCount(SavedDataTUType::LEVEL_IDX), 7);
    EXPECT_EQ(read.record.inventory.GetCount(SavedDataTUType::BEST_SCORE_DEFAULT), 42);
    EXPECT_EQ(read.record.inventory.GetCount(SavedDataTUType(SavedDataTUCategory::NO_AD, "small")),
              -kMaxSavedCount);
    // Written again, it is the same text.
    SavedData again = read.record;
    // Equal text shows that the order of the keys survives reading as well, so loading and saving
    // an unchanged record does not alter its file.
    EXPECT_EQ(SavedDataToJson(again), text);
}

TEST(SavedDataTest, MissingMembersKeepTheBaseAndUnknownOnesAreSkipped) {
    // The base differs from a default record in its coins, vibration and props, so a value kept
    // from the base can be told from one filled in by default.
    SavedData base;
    base.vibrationEnabled = false;  // as fresh data on Android
    base.inventory.SetCount(SavedDataTUType::CURRENCY, 9);
    base.props.broughtPropsId = {"Base"};

    struct Case {
        const char* text;
        int64_t coins;
        bool vibration;
        bool audio;
        size_t props;
        std::string skinsCurrent;
    };
    // An inventory in the document replaces the base's as a whole, so an empty object turns 9
    // coins into 0. Other objects are merged member by member: an empty "props" keeps the base's
    // one entry, and only an explicit empty list removes it. A key without an id gets the empty
    // one, so type 0 alone is still CURRENCY and loads as 4.
    const Case cases[] = {
        {"{}", 9, false, true, 1, ""},
        {R"({"audioEnabled":false,"nextVersionThing":{"a":[1,2]}})", 9, false, false, 1, ""},
        {R"({"inventory":{},"props":{}})", 0, false, true, 1,
         ""},  // an empty inventory object is an empty map
        {R"({"inventory":{"keys":[{"type":0}],"values":[4],"extra":1},"vibrationEnabled":true})", 4, true,
         true, 1, ""},
        {R"({"playerSkins":{"currentId":"Skin_A"},"props":{"broughtPropsId":[]}})", 9, false, true, 0,
         "Skin_A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SavedDataReadResult read = SavedDataFromJson(c.text, "save.json", base);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.record.inventory.GetCount(SavedDataTUType::CURRENCY), c.coins);
        EXPECT_EQ(read.record.vibrationEnabled, c.vibration);
        EXPECT_EQ(read.record.audioEnabled, c.audio);
        EXPECT_EQ(read.record.props.broughtPropsId.size(), c.props);
        EXPECT_EQ(read.record.playerSkins.currentId, c.skinsCurrent);
    }
    // A list entry that lacks a member gets the member's fresh value.
    const SavedDataReadResult read = SavedDataFromJson(
        R"({"categories":{"customizablesList":[{"id":"A"},{"unlocked":true}]}})", "save.json");
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.record.categories.customizablesList,
              (std::vector<CategoryData>{{"A", false}, {"", true}}));
}

// Counts a player may have typed into the file: each one outside its range (coins, level and best score from
// 0, every count within 2^53 - 1 of 0) is loaded clamped, with one warning naming its key; the rest of the
// record loads as written, and the record writes out in the usual shape and reads back without a warning.
TEST(SavedDataTest, HandEditedCountsLoadClampedWithOneWarningEach) {
    const std::string max = "9007199254740991";
    // Builds the full warning from the key's name, the count as typed, the lower limit and the
    // count that was kept. The upper limit is the same for all keys.
    const auto warning = [&](const std::string& key, const std::string& count, const std::string& min,
                             const std::string& kept) {
        return "save.json: the saved count of " + key + " is " + count + ", outside " + min + " to " + max +
               ": loaded as " + kept;
    };
    // A key that is not one of the shared ones is named by its type number and id.
    const std::string skin = "type 1 id \"Skin_Cat\"";
    const std::string int64Max = "9223372036854775807", int64Min = "-9223372036854775808";
    struct Case {
        std::string values;  // of the keys CURRENCY, LEVEL_IDX, BEST_SCORE_DEFAULT, type 1 "Skin_Cat"
        // In the same order as the values, which is also the order of keyOrder below.
        std::array<int64_t, 4> loaded;
        std::vector<std::string> warnings;
    };
    const int64_t M = kMaxSavedCount;
    // The 64-bit extremes check that clamping works at the ends of the integer type, where
    // negating the smallest value would overflow. 9007199254740992 is one above the limit and
    // loads as 9007199254740991. The second line shows that the level has a minimum of 0 too, and
    // the fourth that two bad counts in one file give two warnings, in key order.
    const Case cases[] = {
        {"-500,3,10,1", {0, 3, 10, 1}, {warning("CURRENCY", "-500", "0", "0")}},
        {"5,-1,10,1", {5, 0, 10, 1}, {warning("LEVEL_IDX", "-1", "0", "0")}},
        {"5," + int64Max + ",10,1", {5, M, 10, 1}, {warning("LEVEL_IDX", int64Max, "0", max)}},
        {int64Min + ",3,9007199254740992,1",
         {0, 3, M, 1},
         {warning("CURRENCY", int64Min, "0", "0"),
          warning("BEST_SCORE_DEFAULT", "9007199254740992", "0", max)}},
        // A key the game does not count with may be negative, not huge.
        {"5,3,10," + int64Min, {5, 3, 10, -M}, {warning(skin, int64Min, "-" + max, "-" + max)}},
        {"5,3,10," + int64Max, {5, 3, 10, M}, {warning(skin, int64Max, "-" + max, max)}},
        // The edges of the ranges are valid.
        {max + ",0,0,-" + max, {M, 0, 0, -M}, {}},
        {"0," + max + "," + max + ",-3", {0, M, M, -3}, {}},
    };
    // Begins both the input and the expected output, so the keys must be written back exactly as
    // they were read.
    const std::string keys =
        R"({"inventory":{"keys":[{"type":0,"id":""},{"type":11,"id":""},{"type":10,"id":""},)"
        R"({"type":1,"id":"Skin_Cat"}],"values":[)";
    const SavedDataTUType keyOrder[] = {SavedDataTUType::CURRENCY, SavedDataTUType::LEVEL_IDX,
                                        SavedDataTUType::BEST_SCORE_DEFAULT,
                                        SavedDataTUType(SavedDataTUCategory::SKIN, "Skin_Cat")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        const std::string text =
            keys + c.values + R"(]},"props":{"broughtPropsId":["Tree"]},"audioEnabled":false})";
        // Created inside the loop, so it holds the messages of this case alone.
        LogCapture log;
        const SavedDataReadResult read = SavedDataFromJson(text, "save.json");
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(log.Texts(LogLevel::Warning), c.warnings);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        std::string counts;
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(read.record.inventory.GetCount(keyOrder[i]), c.loaded[i]) << i;
            // Builds the list of values expected in the written file from the clamped counts, for
            // example "0,3,10,1" for the input "-500,3,10,1".
            counts += (i > 0 ? "," : "") + std::to_string(c.loaded[i]);
        }
        EXPECT_EQ(read.record.props.broughtPropsId, std::vector<std::string>{"Tree"});
        EXPECT_FALSE(read.record.audioEnabled);

        // A copy, because the result is const and writing needs a record it can change.
        SavedData again = read.record;
        const std::string written = SavedDataToJson(again);
        // The input had no skins, categories or vibration; they are written with their default
        // values, in the record's usual member order.
        EXPECT_EQ(written, keys + counts +
                               R"(]},"playerSkins":{"currentId":"","customizablesList":[]},)"
                               R"("props":{"broughtPropsId":["Tree"]},)"
                               R"("categories":{"currentId":"","customizablesList":[]},)"
                               R"("vibrationEnabled":true,"audioEnabled":false})");
        log.Clear();
        // Clamped counts lie inside their ranges, so the warning is given once and not on each
        // later start.
        ASSERT_TRUE(SavedDataFromJson(written, "save.json").ok);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    }
}

// Every way a document is refused, with the message the log gets.
TEST(SavedDataTest, UnusableDocuments) {
    // Starts after the number of keys, which the case that uses it puts in front.
    const std::string mismatch =
        " keys and 1 values after deserialization. Make sure that both key and value types are serializable.";
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"", "save.json: expected JSON: syntax error at line 1, column 1"},
        {R"({"inventory":{"keys":[)", "save.json: expected JSON: syntax error at line 1, column 23"},
        {"{\"audioEnabled\":true}\n{}", "save.json: expected JSON: syntax error at line 2, column 1"},
        {"[]", "save.json: expected an object"},
        {"null", "save.json: expected an object"},
        {R"({"inventory":{"keys":[{"type":0,"id":""},{"type":11,"id":""}],"values":[5]}})",
         "save.json: /inventory: there are 2" + mismatch},
        {R"({"inventory":{"keys":[{"type":0,"id":""},{"type":11,"id":""}],"values":[5,1,2]}})",
         "save.json: /inventory: there are 2 keys and 3 values after deserialization. Make sure that both "
         "key and "
         "value types are serializable."},
        {R"({"inventory":{"keys":[{"type":0,"id":"x"},{"type":1,"id":"x"},{"type":0,"id":"x"}],"values":[1,2,3]}})",
         "save.json: /inventory: key 2 is the same as key 0 after deserialization. Each key may appear only "
         "once."},
        {R"({"inventory":[]})", "save.json: /inventory: expected an object"},
        {R"({"inventory":{"keys":{}}})", "save.json: /inventory/keys: expected an array"},
        {R"({"inventory":{"keys":[7]}})", "save.json: /inventory/keys/0: expected an object"},
        {R"({"inventory":{"keys":[{"type":"0","id":""}],"values":[1]}})",
         "save.json: /inventory/keys/0/type: expected an integer"},
        {R"({"inventory":{"keys":[{"type":4294967296,"id":""}],"values":[1]}})",
         "save.json: /inventory/keys/0/type: expected an integer from -2147483648 to 2147483647"},
        {R"({"inventory":{"keys":[{"type":0,"id":5}],"values":[1]}})",
         "save.json: /inventory/keys/0/id: expected a string"},
        {R"({"inventory":{"keys":[{"type":0,"id":""}],"values":[1.5]}})",
         "save.json: /inventory/values/0: expected an integer"},
        {R"({"inventory":{"keys":[{"type":0,"id":""}],"values":[9223372036854775808]}})",
         "save.json: /inventory/values/0: expected an integer"},
        {R"({"inventory":{"keys":[{"type":0,"id":""}],"values":["12"]}})",
         "save.json: /inventory/values/0: expected an integer"},
        {R"({"playerSkins":{"currentId":null}})", "save.json: /playerSkins/currentId: expected a string"},
        {R"({"playerSkins":{"customizablesList":{}}})",
         "save.json: /playerSkins/customizablesList: expected an array"},
        {R"({"categories":{"customizablesList":[{"id":"A","unlocked":1}]}})",
         "save.json: /categories/customizablesList/0/unlocked: expected true or false"},
        {R"({"props":{"broughtPropsId":["a",2]}})", "save.json: /props/broughtPropsId/1: expected a string"},
        {R"({"props":"Tree"})", "save.json: /props: expected an object"},
        {R"({"vibrationEnabled":"yes"})", "save.json: /vibrationEnabled: expected true or false"},
        {R"({"audioEnabled":0})", "save.json: /audioEnabled: expected true or false"},
        {"{\"props\":{\"broughtPropsId\":[\"\xff\"]}}",
         "save.json: expected JSON: syntax error at line 1, column 30"},
        // A count beyond a double, and text hidden after a NUL byte, are placed like syntax errors.
        {R"({"inventory":{"keys":[{"type":0,"id":""}],"values":[1e309]}})",
         "save.json: expected JSON: number too large at line 1, column 53"},
        {std::string("{\"audioEnabled\":true}\0{\"audioEnabled\":false}", 44),
         "save.json: expected JSON: NUL byte at line 1, column 22"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The second argument labels the messages; no file is opened here.
        const SavedDataReadResult read = SavedDataFromJson(c.text, "save.json");
        EXPECT_FALSE(read.ok);
        // The whole message is compared, since it is what the log shows to explain why a save was
        // set aside.
        EXPECT_EQ(read.error, c.error);
    }
}

}  // namespace
}  // namespace gr
