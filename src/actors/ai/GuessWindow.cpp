/*
 * Collects the catalogue indices of cities near a target, doubling the search window until
 * something turns up. The indexed and the plain search differ only in the query they pass to the
 * shared loop.
 */
#include "actors/ai/GuessWindow.h"

#include "platform/globe/City.h"
#include "platform/globe/CityIndex.h"

namespace gr {
namespace {

template <typename Query>
int WidenUntilFound(int cityCount, float maxErrorAngle, std::vector<int>& out, Query&& query) {
    out.clear();
    if (cityCount == 0) return 0;
    // A window of 6 is tried as 6, 12, 24 and so on; the number of the first attempt with hits is
    // returned.
    float window = maxErrorAngle;
    for (int attempt = 1; attempt <= kGuessWindowAttempts; ++attempt) {
        query(window, out);
        if (!out.empty()) return attempt;
        window *= 2.0f;  // exact: e * 2^(k-1), up to overflow to infinity
    }
    // Nothing was found, so every city becomes a candidate. The result is one above the attempt
    // limit, which tells callers this case apart.
    out.resize(static_cast<size_t>(cityCount));
    for (int i = 0; i < cityCount; ++i) out[static_cast<size_t>(i)] = i;
    return kGuessWindowAttempts + 1;
}

}  // namespace

int GuessCandidates(const CityIndex& index, glm::vec2 target, float maxErrorAngle, std::vector<int>& out) {
    return WidenUntilFound(index.CityCount(), maxErrorAngle, out, [&](float window, std::vector<int>& hits) {
        index.Candidates(target, window, hits);
    });
}

int GuessCandidatesScan(std::span<const City> cities, glm::vec2 target, float maxErrorAngle,
                        std::vector<int>& out) {
    return WidenUntilFound(static_cast<int>(cities.size()), maxErrorAngle, out,
                           [&](float window, std::vector<int>& hits) {
                               CityIndex::ScanCandidates(cities, target, window, hits);
                           });
}

}  // namespace gr
