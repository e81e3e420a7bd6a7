/*
 * Feeds CityCatalog::Parse with text held in memory and checks both of its results: the cities it
 * keeps and the records it skips, with index and reason. A record has eight fields split by '$',
 * in the order name, province, country code, population, x, y, z, city class, and '|' separates
 * records. Parse turns the x, y, z point into latitude and longitude in degrees. The tests cover
 * good fields, damaged records, the ends of the text and the reading of decimals. They share no
 * state, so their order does not matter.
 */
#include "platform/globe/CityCatalog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace gr {
namespace {

// The longitude follows atan2(-x, z). For "East", x = -5000000 and z = 0 give atan2(1, 0) = 90;
// for "SouthWest", x = s and z = -s give -135. Flipping the sign of x would swap east and west in
// the whole catalogue. The last record also pins two tolerances: blanks around a number and a line
// end after the last field are accepted.
TEST(CityCatalog, ReadsEveryFieldAndDerivesCoordinates) {
    // Points chosen so that latitude and longitude are known by hand: (0,0,1) is (0, 0); (0,1,0) the north
    // pole; (-1,0,0) is (0, 90E); y = sin 30 with z = cos 30 is (30, 0); (s,0,-s) is (0, 135W); a point of
    // length 2 is normalised first.
    const std::string text =
        "Quito$Pichincha$EC$1399814$0$0$5000000$3|"
        "North$$XX$15000$0$5000000$0$0|"
        "East$Prov$XX$100000$-5000000$0$0$1|"
        "Thirty$P$XX$20000$0$2500000$4330127.0189$0|"
        "SouthWest$P$XX$20000$3535533.9$-0$-3535533.9$2|"
        "Long$P$XX$+20000$0$0$1e7$0|"
        "S\xC3\xA3o Paulo$S\xC3\xA3o Paulo$BR$10021295$ 2 $0$5000000$ 2 \n";
    const CityCatalog catalog = CityCatalog::Parse(text);
    // The streamed reason is evaluated only when the assertion fails, so skipped[0] is never read
    // from an empty list.
    ASSERT_TRUE(catalog.skipped.empty()) << catalog.skipped[0].reason;
    // This has to be an ASSERT: the loop below indexes cities by position and would read past the
    // end if a record were lost.
    ASSERT_EQ(catalog.cities.size(), 7u);

    struct Expected {
        const char* name;
        const char* province;
        int population;
        int cityClass;
        float latitude;
        float longitude;
    };
    const Expected expected[] = {
        {"Quito", "Pichincha", 1399814, 3, 0.0f, 0.0f},
        {"North", "", 15000, 0, 90.0f, 0.0f},
        {"East", "Prov", 100000, 1, 0.0f, 90.0f},
        {"Thirty", "P", 20000, 0, 30.0f, 0.0f},
        {"SouthWest", "P", 20000, 2, 0.0f, -135.0f},
        {"Long", "P", 20000, 0, 0.0f, 0.0f},
        {"S\xC3\xA3o Paulo", "S\xC3\xA3o Paulo", 10021295, 2, 0.0f, 0.0f},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(expected[i].name);
        const City& c = catalog.cities[i];
        EXPECT_EQ(c.name, expected[i].name);
        EXPECT_EQ(c.province, expected[i].province);
        // Parse leaves the country unresolved at -1 even though these records carry a code such as
        // "EC".
        EXPECT_EQ(c.countryIndex, -1);
        EXPECT_EQ(c.population, expected[i].population);
        EXPECT_EQ(c.cityClass, expected[i].cityClass);
        EXPECT_NEAR(c.latitude, expected[i].latitude, 1e-4f);
        EXPECT_NEAR(c.longitude, expected[i].longitude, 1e-4f);
        // Coordinates() puts latitude in x and longitude in y, the order in which target
        // coordinates are built throughout these tests.
        EXPECT_FLOAT_EQ(c.Coordinates().x, c.latitude);
        EXPECT_FLOAT_EQ(c.Coordinates().y, c.longitude);
    }
    // The point is kept as written (divided by the scale), not normalised.
    EXPECT_FLOAT_EQ(catalog.cities[5].point.z, 2.0f);
    // The scale is 5000000, so the field " 2 " becomes 4e-7. For "Long" above, 1e7 / 5000000 = 2,
    // which shows that normalising affects the angles but not the stored point.
    EXPECT_FLOAT_EQ(catalog.cities[6].point.x, 2.0f / 5000000.0f);
}

// A damaged record must cost only itself. Good records stand on both sides of each bad one, so a
// parser that lost its place after an error would also lose or spoil a neighbour. The expected
// reasons are compared word for word, which makes their wording part of the contract.
TEST(CityCatalog, SkipsDamagedRecordsNamingTheirIndex) {
    const std::string good = "Good$P$XX$15000$0$0$5000000$0";
    struct Case {
        std::string record;
        std::string reason;
    };
    const std::vector<Case> damaged = {
        {"Paris$IDF$FR$abc$0$0$5000000$0", "population \"abc\" is not an integer"},
        {"Paris$IDF$FR$$0$0$5000000$0", "population \"\" is not an integer"},
        {"Paris$IDF$FR$99999999999$0$0$5000000$0", "population \"99999999999\" is not an integer"},
        {"Paris$IDF$FR$12.5$0$0$5000000$0", "population \"12.5\" is not an integer"},
        {"Paris$IDF$FR$15000$0$0$5000000", "expected 8 fields, found 7"},
        {"Paris$I$DF$FR$15000$0$0$5000000$0", "expected 8 fields, found 9"},
        {"", "expected 8 fields, found 1"},
        {"Paris$IDF$FR$15000$12,5$0$5000000$0", "x \"12,5\" is not a number"},
        {"Paris$IDF$FR$15000$0$$5000000$0", "y \"\" is not a number"},
        {"Paris$IDF$FR$15000$0$0$nan$0", "z \"nan\" is not a number"},
        {"Paris$IDF$FR$15000$inf$0$1$0", "x \"inf\" is not a number"},
        {"Paris$IDF$FR$15000$0$1e999$1$0", "y \"1e999\" is not a number"},
        {"Paris$IDF$FR$15000$0$0$1e$0", "z \"1e\" is not a number"},
        {"Paris$IDF$FR$15000$0$0$--1$0", "z \"--1\" is not a number"},
        {"Paris$IDF$FR$15000$0$0$.$0", "z \".\" is not a number"},
        {"Paris$IDF$FR$15000$0$0$5000000$1.5", "city class \"1.5\" is not an integer"},
        {"Paris$IDF$FR$15000$0$0$5000000$", "city class \"\" is not an integer"},
        {"Paris$IDF$FR$15000$0$0$0$0", "point has no direction"},
        {"Paris$IDF$FR$15000$0$0$1e-300$0", "point has no direction"},
        // Control bytes and long fields are shown shortened and printable.
        {"Paris$IDF$FR$1\x01"
         "2$0$0$5000000$0",
         "population \"1?2\" is not an integer"},
        {"Paris$IDF$FR$15000$0$0$5000000$" + std::string(40, '7'),
         "city class \"" + std::string(32, '7') + "...\" is not an integer"},
        // Names that are not text: a stray byte, a cut sequence, an overlong form, a surrogate.
        {"Par\xe9s$IDF$FR$15000$0$0$5000000$0", "name \"Par?s\" is not UTF-8 text"},
        {"Paris\xc3$IDF$FR$15000$0$0$5000000$0", "name \"Paris?\" is not UTF-8 text"},
        {"\xc0\xafParis$IDF$FR$15000$0$0$5000000$0", "name \"??Paris\" is not UTF-8 text"},
        {"Paris$\xed\xa0\x80$FR$15000$0$0$5000000$0", "province \"???\" is not UTF-8 text"},
        {"Paris\xff$IDF$FR$15000$0$0$5000000$0", "name \"Paris?\" is not UTF-8 text"},
    };
    // good, bad 0, good, bad 1, good, ...: bad record k sits at index 2k + 1.
    std::string text = good;
    // With two damaged records the text would be good|bad0|good|bad1|good, so there is one more
    // good record than bad ones. Putting '|' before each added record avoids a trailing separator.
    for (const Case& c : damaged) text += "|" + c.record + "|" + good;

    const CityCatalog catalog = CityCatalog::Parse(text);
    EXPECT_EQ(catalog.cities.size(), damaged.size() + 1);
    // The loop below reads skipped[k] for each damaged record, so a short list must stop the test
    // here.
    ASSERT_EQ(catalog.skipped.size(), damaged.size());
    for (size_t k = 0; k < damaged.size(); ++k) {
        SCOPED_TRACE(damaged[k].record);
        // The index counts all records, kept or skipped: for k = 1 it is 3, after good, bad0 and
        // good.
        EXPECT_EQ(catalog.skipped[k].index, static_cast<int>(2 * k + 1));
        EXPECT_EQ(catalog.skipped[k].reason, damaged[k].reason);
    }
    for (const City& c : catalog.cities) EXPECT_EQ(c.name, "Good");
}

// Text after the last '|' that is empty or only white space does not count as a record, so a
// catalogue may end with a separator and a line break. An empty record between two separators does
// count and is skipped, which is why good||good gives two cities and one skip.
TEST(CityCatalog, EndsAndEmptyTexts) {
    const std::string good = "Good$P$XX$15000$0$0$5000000$0";
    struct Case {
        std::string text;
        size_t cities;
        size_t skipped;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"  \n", 0, 0},
        {good, 1, 0},
        {good + "|", 1, 0},
        {good + "|\r\n", 1, 0},
        {good + "|" + good, 2, 0},
        {"|", 0, 1},  // an empty first record is a damaged record, not an end
        {good + "||" + good, 2, 1},
        {good + "|garbage", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CityCatalog catalog = CityCatalog::Parse(c.text);
        EXPECT_EQ(catalog.cities.size(), c.cities);
        EXPECT_EQ(catalog.skipped.size(), c.skipped);
    }
}

// The forms include a missing digit before or after the point, signs, exponents, leading zeros,
// more digits than a double can hold, and a value below the normal double range.
TEST(CityCatalog, DecimalNumbersMatchTheStandardReader) {
    // The catalogue's own number reader against strtod (the C locale is in force in tests).
    const char* numbers[] = {"0",
                             "-0",
                             "5000000",
                             "-4999999",
                             "0.1",
                             "1234.5678",
                             ".5",
                             "5.",
                             "+3.25",
                             "1e6",
                             "2.5E+3",
                             "-7.5e-2",
                             "00012",
                             "0.000000001",
                             "12345678901234567890123",
                             "3.14159265358979323846264",
                             "4999999.99999999999999",
                             "1e-320"};
    for (const char* number : numbers) {
        SCOPED_TRACE(number);
        // The number goes into the x field. Setting y and z to 1 keeps the point's length above
        // zero, so that x values of 0 and -0 are not refused for having no direction.
        const std::string text = std::string("N$P$XX$15000$") + number + "$1$1$0";
        const CityCatalog catalog = CityCatalog::Parse(text);
        ASSERT_EQ(catalog.cities.size(), 1u);
        const float expected = static_cast<float>(std::strtod(number, nullptr) / 5000000.0);
        // The comparison allows a few units in the last place and treats 0 and -0 as equal. For
        // "1e-320" the division by 5000000 underflows, so the expected value is 0.
        EXPECT_FLOAT_EQ(catalog.cities[0].point.x, expected);
    }
}

}  // namespace
}  // namespace gr
