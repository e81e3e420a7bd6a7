#pragma once

// A plain score counter with an event, independent of the ranking. Nothing in the match calls it; an
// interface element may be bound to it.

#include <cstdint>

#include "platform/engine/Event.h"

namespace gr {

class Object;

enum class ScoreType { DEFAULT_SCORE = 0 };

class ScoreController {
public:
    std::int64_t Score = 0;
    // The increment, the object that scored (may be null) and the kind of score.
    Event<std::int32_t, Object*, ScoreType> onScore;

    void Setup() { Score = 0; }
    void Reset() { Score = 0; }
    void IncScore(std::int32_t inc, Object* obj, ScoreType type = ScoreType::DEFAULT_SCORE);
};

}  // namespace gr
