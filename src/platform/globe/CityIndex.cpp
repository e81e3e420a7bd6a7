#include "platform/globe/CityIndex.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace gr {
namespace {

// The one candidate test; the index and the scan must agree to the last bit.
inline bool InWindow(float latitude, float longitude, glm::vec2 target, float window) {
    return std::abs(latitude - target.x) < window && std::abs(longitude - target.y) < window;
}

// No city can pass: a window that is not positive (NaN included), or a target that is not finite.
inline bool NothingCanPass(glm::vec2 target, float window) {
    return !(window > 0.0f) || !std::isfinite(target.x) || !std::isfinite(target.y);
}

// Cell of a coordinate along one axis; values outside the axis go to its edge cells.
inline int CellOf(float value, double origin, int cells) {
    const double c = std::floor(static_cast<double>(value) + origin);
    return static_cast<int>(std::clamp(c, 0.0, static_cast<double>(cells - 1)));
}

// Cells that can hold a city passing the test on this axis. A pass means the exact difference is below
// the window (float rounding is monotonic), so the city lies strictly inside (t - w, t + w); one cell of
// margin on each side absorbs the rounding of this computation. Clamped the same way cities are.
inline void CellRange(float t, float w, double origin, int cells, int& first, int& last) {
    const double lo = std::floor(static_cast<double>(t) - static_cast<double>(w) + origin) - 1.0;
    const double hi = std::floor(static_cast<double>(t) + static_cast<double>(w) + origin) + 1.0;
    const double maxCell = static_cast<double>(cells - 1);
    first = static_cast<int>(std::clamp(lo, 0.0, maxCell));
    last = static_cast<int>(std::clamp(hi, 0.0, maxCell));
}

constexpr double kLatitudeOrigin = 90.0;
constexpr double kLongitudeOrigin = 180.0;

// Above this share of the catalogue in the reached cells, scanning everything is cheaper than gathering
// and reordering.
constexpr int kScanShareDivisor = 4;
// Up to this many hits a sort puts them in order; beyond, a bit set over the catalogue does.
constexpr size_t kSortLimit = 48;

}  // namespace

CityIndex::CityIndex(std::span<const City> cities) {
    const size_t n = cities.size();
    if (n == 0) return;  // no cells to search
    latitudes.resize(n);
    longitudes.resize(n);
    std::vector<int> cellOfCity(n, -1);
    cellStart.assign(static_cast<size_t>(kRows * kColumns) + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        latitudes[i] = cities[i].latitude;
        longitudes[i] = cities[i].longitude;
        // A city with a coordinate that is not finite never passes the test: it has no cell.
        if (!std::isfinite(latitudes[i]) || !std::isfinite(longitudes[i])) continue;
        const int cell = CellOf(latitudes[i], kLatitudeOrigin, kRows) * kColumns +
                         CellOf(longitudes[i], kLongitudeOrigin, kColumns);
        cellOfCity[i] = cell;
        ++cellStart[static_cast<size_t>(cell) + 1];
    }
    for (size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];

    const size_t placed = static_cast<size_t>(cellStart.back());
    cellLatitudes.resize(placed);
    cellLongitudes.resize(placed);
    cellCities.resize(placed);
    std::vector<int> fill(cellStart.begin(), cellStart.end() - 1);
    for (size_t i = 0; i < n; ++i) {  // catalogue order inside each cell
        if (cellOfCity[i] < 0) continue;
        const size_t slot = static_cast<size_t>(fill[static_cast<size_t>(cellOfCity[i])]++);
        cellLatitudes[slot] = latitudes[i];
        cellLongitudes[slot] = longitudes[i];
        cellCities[slot] = static_cast<int>(i);
    }
}

void CityIndex::ScanCandidates(std::span<const City> cities, glm::vec2 target, float window,
                               std::vector<int>& out) {
    out.clear();
    for (size_t i = 0; i < cities.size(); ++i) {
        if (InWindow(cities[i].latitude, cities[i].longitude, target, window))
            out.push_back(static_cast<int>(i));
    }
}

void CityIndex::ScanPacked(glm::vec2 target, float window, std::vector<int>& out) const {
    for (size_t i = 0; i < latitudes.size(); ++i) {
        if (InWindow(latitudes[i], longitudes[i], target, window)) out.push_back(static_cast<int>(i));
    }
}

void CityIndex::Candidates(glm::vec2 target, float window, std::vector<int>& out) const {
    out.clear();
    if (latitudes.empty() || NothingCanPass(target, window)) return;

    int row0, row1, col0, col1;
    CellRange(target.x, window, kLatitudeOrigin, kRows, row0, row1);
    CellRange(target.y, window, kLongitudeOrigin, kColumns, col0, col1);

    // A row's reached columns are one contiguous run of entries.
    int reached = 0;
    for (int r = row0; r <= row1; ++r) {
        reached += cellStart[static_cast<size_t>(r * kColumns + col1 + 1)] -
                   cellStart[static_cast<size_t>(r * kColumns + col0)];
    }
    if (reached == 0) return;
    if (reached > CityCount() / kScanShareDivisor) {
        ScanPacked(target, window, out);
        return;
    }

    for (int r = row0; r <= row1; ++r) {
        const int end = cellStart[static_cast<size_t>(r * kColumns + col1 + 1)];
        for (int e = cellStart[static_cast<size_t>(r * kColumns + col0)]; e < end; ++e) {
            const size_t s = static_cast<size_t>(e);
            if (InWindow(cellLatitudes[s], cellLongitudes[s], target, window)) out.push_back(cellCities[s]);
        }
    }

    // Back into catalogue order.
    if (out.size() <= kSortLimit) {
        std::sort(out.begin(), out.end());
        return;
    }
    std::vector<uint64_t> bits((latitudes.size() + 63) / 64, 0);
    for (const int i : out) bits[static_cast<size_t>(i) >> 6] |= uint64_t{1} << (i & 63);
    out.clear();
    for (size_t w = 0; w < bits.size(); ++w) {
        for (uint64_t word = bits[w]; word != 0; word &= word - 1) {
            out.push_back(static_cast<int>(w * 64 + static_cast<size_t>(std::countr_zero(word))));
        }
    }
}

}  // namespace gr
