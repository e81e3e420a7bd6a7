#pragma once

#include "platform/globe/City.h"

#include <glm/vec2.hpp>

#include <span>
#include <vector>

namespace gr {

// Finds the cities near a point: city i is a candidate for the target t and the window w when
// |latitude_i - t.x| < w and |longitude_i - t.y| < w, in single precision and with no wrap of the
// longitude at +-180. Candidates come out in catalogue order.
//
// ScanCandidates is the plain test of every city. CityIndex gives exactly the same lists faster: the
// cities sit in 1-degree cells (row-major, latitude rows), a query tests only the rows and columns its
// window can reach, and the hits are put back into catalogue order. A window that reaches a large part of
// the catalogue falls back to a scan of packed coordinates.
class CityIndex {
public:
    CityIndex() = default;
    explicit CityIndex(std::span<const City> cities);

    // Replaces out with the candidates.
    void Candidates(glm::vec2 target, float window, std::vector<int>& out) const;
    static void ScanCandidates(std::span<const City> cities, glm::vec2 target, float window,
                               std::vector<int>& out);

    int CityCount() const { return static_cast<int>(latitudes.size()); }

    static constexpr int kRows = 180;     // latitude cells of 1 degree, row 0 from -90
    static constexpr int kColumns = 360;  // longitude cells of 1 degree, column 0 from -180

private:
    // Catalogue order.
    std::vector<float> latitudes;
    std::vector<float> longitudes;
    // Cell order: cellStart[c] .. cellStart[c + 1] are the entries of cell c, in catalogue order.
    std::vector<int> cellStart;
    std::vector<float> cellLatitudes;
    std::vector<float> cellLongitudes;
    std::vector<int> cellCities;

    void ScanPacked(glm::vec2 target, float window, std::vector<int>& out) const;
};

}  // namespace gr
