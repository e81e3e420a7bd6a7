// Fuzz target for the city catalogue: any bytes must parse without a crash into cities with sane
// coordinates, and the grid index built over them must agree with the plain scan.
#include "platform/globe/CityCatalog.h"
#include "platform/globe/CityIndex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const gr::CityCatalog catalog = gr::CityCatalog::Parse(text);

    int lastSkipped = -1;
    for (const gr::CityCatalog::SkippedRecord& s : catalog.skipped) {
        if (s.index <= lastSkipped || s.reason.empty()) std::abort();
        lastSkipped = s.index;
    }
    for (const gr::City& c : catalog.cities) {
        if (!(c.latitude >= -90.0f && c.latitude <= 90.0f)) std::abort();
        if (!(c.longitude >= -180.0f && c.longitude <= 180.0f)) std::abort();
        if (c.countryIndex != -1) std::abort();
    }

    const gr::CityIndex index(catalog.cities);
    std::vector<int> indexed, scanned;
    const float windows[] = {0.0f, 0.5f, 3.0f, 40.0f, 400.0f};
    for (size_t i = 0; i < catalog.cities.size() && i < 4; ++i) {
        for (const float w : windows) {
            const glm::vec2 target = catalog.cities[i].Coordinates() + glm::vec2(0.25f, -0.25f);
            index.Candidates(target, w, indexed);
            gr::CityIndex::ScanCandidates(catalog.cities, target, w, scanned);
            if (indexed != scanned) std::abort();
        }
    }
    return 0;
}
