/*
 * Adds to a running score, then tells subscribers the increment.
 */
#include "actors/ranking/ScoreController.h"

namespace gr {

void ScoreController::IncScore(std::int32_t inc, Object* obj, ScoreType type) {
    Score += inc;
    onScore.Invoke(inc, obj, type);
}

}  // namespace gr
