#pragma once

#include "platform/globe/City.h"
#include "platform/globe/CityIndex.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace gr {

// The city catalogue the AI draws its guesses from. One shared instance (Instance()); the catalogue is
// read from the data folder on first access and kept for the life of the program. Its own instances are
// for tests and tools that point cityCatalogFileName elsewhere before the first access.
//
// Damaged records are skipped with the warning "City record {0} skipped: {1}" (index from 0 in the file,
// reason); after kMaxRecordWarnings such lines one more line gives the count of the others. A catalogue
// that cannot be read is an error, leaves Cities() empty and is not retried.
class CitiesProvider {
public:
    static constexpr int kMaxRecordWarnings = 20;

    std::string cityCatalogFileName = "Geodata/cities10.json";

    static CitiesProvider& Instance();

    // Loads on first access.
    const std::vector<City>& Cities();
    // False until loaded, and when the catalogue could not be read.
    bool HasCatalogue();

    // Cities i with |latitude_i - target.x| < window and |longitude_i - target.y| < window (no wrap at
    // +-180), in catalogue order; out is replaced. Indexed: the same list as ScanCandidates, faster.
    void Candidates(glm::vec2 target, float window, std::vector<int>& out);
    void ScanCandidates(glm::vec2 target, float window, std::vector<int>& out);

    const CityIndex& Index();

private:
    bool loaded = false;
    bool hasCatalogue = false;
    bool indexed = false;
    std::vector<City> cities;
    CityIndex index;

    void Load();
};

}  // namespace gr
