/*
 * Checks how the cities provider loads its catalogue, reports bad records and answers candidate
 * queries. Three tests use their own provider on a redirected data folder and set the file name
 * before the first Cities() call, because that call does the loading. The last one goes through
 * the shared instance and checks rules over the whole real catalogue. Log captures are opened
 * before loading, so the expected messages, or their absence, can be counted.
 */
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/globe/CitiesProvider.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace gr {
namespace {

// Points the data folder elsewhere for one test.
class DataDirScope {
public:
    explicit DataDirScope(const std::string& dir) { Resources::SetDataDir(dir); }
    // Sets a fixed value instead of the folder in force before, so these scopes must not be
    // nested.
    ~DataDirScope() { Resources::SetDataDir(""); }
};

TEST(CitiesProvider, DamagedRecordsAreSkippedWithTheirIndex) {
    DataDirScope dir("tests/globe/fixtures");
    CitiesProvider provider;
    provider.cityCatalogFileName = "Geodata/cities-damaged.json";
    LogCapture capture;
    const std::vector<City>& cities = provider.Cities();
    ASSERT_TRUE(provider.HasCatalogue());
    ASSERT_EQ(cities.size(), 3u);
    EXPECT_EQ(cities[0].name, "Lima");
    EXPECT_NEAR(cities[0].latitude, -12.043f, 0.01f);
    EXPECT_NEAR(cities[0].longitude, -77.028f, 0.01f);
    EXPECT_EQ(cities[1].name, "Quito");
    EXPECT_EQ(cities[1].province, "Pichincha");
    EXPECT_EQ(cities[2].name, "Equator");
    // Indexes count every record, kept or skipped, so the numbers point at places in the file and
    // not in the resulting list.
    EXPECT_EQ(capture.Texts(LogLevel::Warning),
              (std::vector<std::string>{"City record 1 skipped: expected 8 fields, found 7",
                                        "City record 2 skipped: population \"12a\" is not an integer",
                                        "City record 4 skipped: x \"4.5.6\" is not a number"}));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);

    // Loaded once and kept: a second access reads nothing and logs nothing.
    capture.Clear();
    // Comparing addresses shows that the same vector is handed out again, so references taken
    // earlier stay usable.
    EXPECT_EQ(&provider.Cities(), &cities);
    EXPECT_EQ(provider.Cities().size(), 3u);
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(CitiesProvider, ManyDamagedRecordsDoNotFloodTheLog) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gr-cities-flood";
    std::filesystem::create_directories(dir / "Geodata");
    {
        // The inner block closes the stream, which flushes the file to disk before the provider
        // reads it.
        std::ofstream out(dir / "Geodata" / "flood.json", std::ios::binary);
        // Records are split by | and fields by $. This one has all eight fields and is record 0,
        // so the first bad one is record 1.
        out << "Good$P$XX$15000$0$0$5000000$0";
        for (int i = 0; i < 25; ++i) out << "|bad";
    }
    DataDirScope scope(dir.string());
    CitiesProvider provider;
    provider.cityCatalogFileName = "Geodata/flood.json";
    LogCapture capture;
    EXPECT_EQ(provider.Cities().size(), 1u);
    const std::vector<std::string> warnings = capture.Texts(LogLevel::Warning);
    // With 25 bad records and a limit of 20, there are 20 single warnings and one summary for the
    // other 5, 21 in all. A wrong count must stop the test here, since warnings[19] is read below.
    ASSERT_EQ(warnings.size(), static_cast<size_t>(CitiesProvider::kMaxRecordWarnings) + 1);
    EXPECT_EQ(warnings.front(), "City record 1 skipped: expected 8 fields, found 1");
    EXPECT_EQ(warnings[19], "City record 20 skipped: expected 8 fields, found 1");
    EXPECT_EQ(warnings.back(), "5 more damaged city records skipped");
    std::filesystem::remove_all(dir);
}

TEST(CitiesProvider, MissingCatalogueLeavesNoListAndNoCandidates) {
    DataDirScope dir("tests/globe/fixtures");
    CitiesProvider provider;
    provider.cityCatalogFileName = "Geodata/none.json";
    LogCapture capture;
    EXPECT_TRUE(provider.Cities().empty());
    EXPECT_FALSE(provider.HasCatalogue());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    // Filled beforehand, so the check below proves that the call clears old results even without a
    // catalogue. The infinite window rules out distance as the reason for an empty answer.
    std::vector<int> out = {1, 2};
    provider.Candidates({0.0f, 0.0f}, std::numeric_limits<float>::infinity(), out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);  // not retried
}

TEST(CitiesProvider, RealCatalogue) {
    LogCapture capture;
    CitiesProvider& provider = CitiesProvider::Instance();
    EXPECT_EQ(provider.cityCatalogFileName, "Geodata/cities10.json");
    const std::vector<City>& cities = provider.Cities();
    EXPECT_TRUE(capture.Lines().empty());
    ASSERT_GE(cities.size(), 24000u);
    ASSERT_LE(cities.size(), 25000u);
    EXPECT_EQ(&CitiesProvider::Instance(), &provider);

    int capitals = 0;
    for (size_t i = 0; i < cities.size(); ++i) {
        const City& c = cities[i];
        // The checks in this loop are fatal, so a broken catalogue stops at the first bad city
        // instead of reporting thousands.
        ASSERT_FALSE(c.name.empty()) << i;
        ASSERT_GE(c.population, 15000) << c.name;
        ASSERT_GE(c.latitude, -90.0f) << c.name;
        ASSERT_LE(c.latitude, 90.0f) << c.name;
        ASSERT_GE(c.longitude, -180.0f) << c.name;
        ASSERT_LE(c.longitude, 180.0f) << c.name;
        ASSERT_NEAR(glm::length(c.point), 1.0f, 1e-5f) << c.name;
        ASSERT_EQ(c.countryIndex, -1);
        ASSERT_GE(c.cityClass, 0);
        ASSERT_LE(c.cityClass, 3);
        // Class 3 marks capitals and carries no population condition, so a small capital still
        // belongs here. The other classes follow size: 2 needs at least 1,000,000 people, 1 at
        // least 100,000, and 0 has fewer than that.
        if (c.cityClass == 3) ++capitals;
        if (c.cityClass == 2) {
            ASSERT_GE(c.population, 1000000) << c.name;
        }
        if (c.cityClass == 1) {
            ASSERT_GE(c.population, 100000) << c.name;
        }
        if (c.cityClass == 0) {
            ASSERT_LT(c.population, 100000) << c.name;
        }
        // Equal populations may stand next to each other; only an increase breaks the order.
        if (i > 0) {
            ASSERT_GE(cities[i - 1].population, c.population) << "largest first, at " << c.name;
        }
    }
    EXPECT_GT(capitals, 150);
    EXPECT_LT(capitals, 250);

    // Well-known places, both hemispheres and both sides of the date line.
    struct Known {
        const char* name;
        const char* province;
        float latitude;
        float longitude;
        int cityClass;
    };
    const Known known[] = {
        {"Paris", "\xC3\x8Ele-de-France", 48.853f, 2.349f, 3},
        {"Sydney", "New South Wales", -33.868f, 151.207f, 2},
        {"Suva", "Central", -18.142f, 178.442f, 3},
        {"Honolulu", "Hawaii", 21.307f, -157.858f, 1},
        {"Ushuaia", "Tierra del Fuego", -54.810f, -68.316f, 0},
    };
    for (const Known& k : known) {
        SCOPED_TRACE(k.name);
        const City* found = nullptr;
        for (const City& c : cities) {
            // The name alone could match several cities, so the province must match too. Both are
            // compared byte for byte, so the accented province above is spelled out in UTF-8.
            if (c.name == k.name && c.province == k.province) found = &c;
        }
        // Must be fatal, because the lines below dereference the pointer.
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(found->latitude, k.latitude, 0.01f);
        EXPECT_NEAR(found->longitude, k.longitude, 0.01f);
        EXPECT_EQ(found->cityClass, k.cityClass);
    }

    // The shared instance answers the AI's questions with the same lists as the scan.
    std::vector<int> indexed, scanned;
    provider.Candidates({48.85f, 2.35f}, 0.5f, indexed);
    provider.ScanCandidates({48.85f, 2.35f}, 0.5f, scanned);
    // Vector equality covers order as well, so the index must return candidates in the same
    // sequence as the scan.
    EXPECT_EQ(indexed, scanned);
    // Two empty lists would also be equal, so this makes sure the comparison had something to
    // compare.
    EXPECT_FALSE(indexed.empty());
}

}  // namespace
}  // namespace gr
