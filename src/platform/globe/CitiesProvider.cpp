/*
 * Reads the city catalogue on first use and answers later queries from memory. Queries pass
 * through Cities() or Index(), which load the list and build the index at most once per instance.
 * Plain flags without a lock guard both steps, so the first access must finish before other
 * threads use the instance.
 */
#include "platform/globe/CitiesProvider.h"

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/globe/CityCatalog.h"

namespace gr {

CitiesProvider& CitiesProvider::Instance() {
    static CitiesProvider instance;
    return instance;
}

void CitiesProvider::Load() {
    // Set before the read, so a failure also counts as loaded and later calls get the empty list
    // without touching the file again.
    loaded = true;
    std::string error;
    std::optional<std::string> text = Resources::ReadText(cityCatalogFileName, &error);
    if (!text) {
        Log::Error("City catalogue {0} could not be read: {1}", cityCatalogFileName, error);
        return;
    }
    CityCatalog catalog = CityCatalog::Parse(*text);
    text.reset();  // the list is all that is kept

    const int skipped = static_cast<int>(catalog.skipped.size());
    for (int i = 0; i < skipped && i < kMaxRecordWarnings; ++i) {
        Log::Warning("City record {0} skipped: {1}", catalog.skipped[static_cast<size_t>(i)].index,
                     catalog.skipped[static_cast<size_t>(i)].reason);
    }
    // With 25 damaged records the loop logs 20 and this line reports the other 5.
    if (skipped > kMaxRecordWarnings) {
        Log::Warning("{0} more damaged city records skipped", skipped - kMaxRecordWarnings);
    }
    cities = std::move(catalog.cities);
    hasCatalogue = true;
}

const std::vector<City>& CitiesProvider::Cities() {
    if (!loaded) Load();
    return cities;
}

bool CitiesProvider::HasCatalogue() {
    if (!loaded) Load();
    return hasCatalogue;
}

const CityIndex& CitiesProvider::Index() {
    if (!indexed) {
        // Cities() loads first if needed; the index refers to cities by their position in that
        // list.
        index = CityIndex(Cities());
        indexed = true;
    }
    return index;
}

void CitiesProvider::Candidates(glm::vec2 target, float window, std::vector<int>& out) {
    Index().Candidates(target, window, out);
}

void CitiesProvider::ScanCandidates(glm::vec2 target, float window, std::vector<int>& out) {
    CityIndex::ScanCandidates(Cities(), target, window, out);
}

}  // namespace gr
