#pragma once

// How a rival finds the cities to draw its guess from: it asks the catalogue for the cities within its
// error window of the target; an empty answer doubles the window and asks again, and after 100 empty
// windows every city of the catalogue is a candidate. So a target far out at sea, or a window of 0, still
// gets a guess. The random pick among the candidates is the AI's (AI::RandomGuess).

#include <span>
#include <vector>

#include <glm/vec2.hpp>

namespace gr {

struct City;
class CityIndex;

// Windows tried before the whole catalogue is taken.
inline constexpr int kGuessWindowAttempts = 100;

// Fills out with the candidates of the first window that holds any and returns that attempt (1 to 101,
// 101 being the whole catalogue), or 0 for an empty catalogue (out empty).
int GuessCandidates(const CityIndex& index, glm::vec2 target, float maxErrorAngle, std::vector<int>& out);
// The same over the plain scan of the catalogue, for checks and comparisons.
int GuessCandidatesScan(std::span<const City> cities, glm::vec2 target, float maxErrorAngle,
                        std::vector<int>& out);

}  // namespace gr
