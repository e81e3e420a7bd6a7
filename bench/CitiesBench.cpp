// City catalogue: reading the file vs parsing it, and the AI's candidate search, indexed vs plain scan.
#include "actors/ai/GuessWindow.h"
#include "platform/engine/Resources.h"
#include "platform/globe/CitiesProvider.h"
#include "platform/globe/CityCatalog.h"
#include "platform/globe/CityIndex.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace gr {
namespace {

// The file is read on the first call and kept for the rest of the run. A failed read gives an
// empty text instead of stopping here.
const std::string& CatalogueText() {
    static const std::string text = Resources::ReadText(CitiesProvider().cityCatalogFileName).value_or("");
    return text;
}

// Parsed once from the shared text, so the search benchmarks use the same cities and pay no
// parsing time after the first call.
const std::vector<City>& Catalogue() {
    static const std::vector<City> cities = CityCatalog::Parse(CatalogueText()).cities;
    return cities;
}

// The argument Catalogue() is finished before the index is, and statics are destroyed in reverse
// order, so the cities outlive the index whether or not it refers to them.
const CityIndex& Index() {
    static const CityIndex index(Catalogue());
    return index;
}

void BM_CatalogueReadFile(benchmark::State& state) {
    const std::string fileName = CitiesProvider().cityCatalogFileName;
    for (auto _ : state) {
        std::optional<std::string> text = Resources::ReadText(fileName);
        benchmark::DoNotOptimize(text);
    }
    // CatalogueText() is first needed after the timed loop, so reading the shared copy adds
    // nothing to the measurement. Its size stands for the bytes read in one pass.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(CatalogueText().size()));
}
BENCHMARK(BM_CatalogueReadFile)->Unit(benchmark::kMillisecond);

void BM_CatalogueParse(benchmark::State& state) {
    // Fetched ahead of the loop so that a first read of the file is not timed as parsing.
    const std::string& text = CatalogueText();
    size_t cities = 0;
    for (auto _ : state) {
        CityCatalog catalog = CityCatalog::Parse(text);
        cities = catalog.cities.size();
        benchmark::DoNotOptimize(catalog);
    }
    state.counters["cities"] = static_cast<double>(cities);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CatalogueParse)->Unit(benchmark::kMillisecond);

// What CitiesProvider does on first access: read, parse, release the text.
void BM_CatalogueLoad(benchmark::State& state) {
    for (auto _ : state) {
        // A provider built inside the loop makes every access a first one; one kept across passes
        // would already have its cities.
        CitiesProvider provider;
        benchmark::DoNotOptimize(provider.Cities().data());
    }
}
BENCHMARK(BM_CatalogueLoad)->Unit(benchmark::kMillisecond);

void BM_CatalogueBuildIndex(benchmark::State& state) {
    const std::vector<City>& cities = Catalogue();
    for (auto _ : state) {
        CityIndex index(cities);
        benchmark::DoNotOptimize(index);
    }
}
BENCHMARK(BM_CatalogueBuildIndex)->Unit(benchmark::kMillisecond);

// The AI's guess at its worst: a window of 0 never grows, so all 100 windowed attempts come back empty
// before the whole catalogue is taken.
void BM_GuessWindowZero_Scan(benchmark::State& state) {
    const std::vector<City>& cities = Catalogue();
    // Kept outside the loop so that later passes reuse its capacity and the timing shows the
    // search more than the allocation.
    std::vector<int> out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GuessCandidatesScan(cities, {48.85f, 2.35f}, 0.0f, out));
    }
}
BENCHMARK(BM_GuessWindowZero_Scan)->Unit(benchmark::kMicrosecond);

void BM_GuessWindowZero_Indexed(benchmark::State& state) {
    const CityIndex& index = Index();
    std::vector<int> out;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GuessCandidates(index, {48.85f, 2.35f}, 0.0f, out));
    }
}
BENCHMARK(BM_GuessWindowZero_Indexed)->Unit(benchmark::kMicrosecond);

// A tiny positive window over the emptiest ocean (near 48.9S 123.4W): about 98 attempts, each one a real
// search, the last ones wide.
constexpr glm::vec2 kOcean{-48.9f, -123.4f};
// Attempt k searches 2^(k-93) degrees: attempt 93 reaches 1 degree and attempt 98 reaches 32. The
// power of two is well inside the normal float range, so doubling it loses nothing.
const float kTinyWindow = std::ldexp(1.0f, -92);

void BM_GuessTinyWindowOcean_Scan(benchmark::State& state) {
    const std::vector<City>& cities = Catalogue();
    std::vector<int> out;
    int attempt = 0;
    for (auto _ : state) {
        attempt = GuessCandidatesScan(cities, kOcean, kTinyWindow, out);
        benchmark::DoNotOptimize(out.data());
    }
    // The inputs do not change between passes, so the last attempt stands for them all. The
    // indexed twin reports the same two counters, which lets the results be compared as well as
    // the times.
    state.counters["attempts"] = attempt;
    state.counters["candidates"] = static_cast<double>(out.size());
}
BENCHMARK(BM_GuessTinyWindowOcean_Scan)->Unit(benchmark::kMicrosecond);

void BM_GuessTinyWindowOcean_Indexed(benchmark::State& state) {
    const CityIndex& index = Index();
    std::vector<int> out;
    int attempt = 0;
    for (auto _ : state) {
        attempt = GuessCandidates(index, kOcean, kTinyWindow, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["attempts"] = attempt;
    state.counters["candidates"] = static_cast<double>(out.size());
}
BENCHMARK(BM_GuessTinyWindowOcean_Indexed)->Unit(benchmark::kMicrosecond);

// An ordinary round: targets at real cities, window e (degrees) as the AI's ranks give it.
template <bool kIndexed>
void BM_GuessAtCities(benchmark::State& state) {
    const std::vector<City>& cities = Catalogue();
    const CityIndex& index = Index();
    const float e = static_cast<float>(state.range(0));
    std::vector<int> out;
    size_t next = 0, total = 0;
    for (auto _ : state) {
        // The offset is 0.5 degrees long (0.3 and 0.4 at right angles), so the target lies near a
        // city but not on it.
        const glm::vec2 target = cities[next].Coordinates() + glm::vec2(0.3f, -0.4f);
        // 7919 is prime, so the walk visits every city before repeating unless the catalogue size
        // is a multiple of it. With 10,000 cities it goes 0, 7919, 5838, 3757, which spreads
        // neighbouring passes over the list.
        next = (next + 7919) % cities.size();
        // Chosen at compile time, so the loop carries no extra branch and both variants share the
        // same target sequence.
        if constexpr (kIndexed) {
            GuessCandidates(index, target, e, out);
        } else {
            GuessCandidatesScan(cities, target, e, out);
        }
        total += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    // An average per guess. The library picks the number of iterations, so the two variants may
    // average over different lengths of the same sequence.
    state.counters["candidates"] = static_cast<double>(total) / static_cast<double>(state.iterations());
}
BENCHMARK_TEMPLATE(BM_GuessAtCities, false)
    ->Name("BM_GuessAtCities_Scan")
    ->Arg(2)
    ->Arg(6)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_GuessAtCities, true)
    ->Name("BM_GuessAtCities_Indexed")
    ->Arg(2)
    ->Arg(6)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gr
