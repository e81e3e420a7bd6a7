/*
 * Moves the marker, then sets its counter, if any, through Init, so nothing counts up.
 */
#include "ui/widgets/UIBestScorePanel.h"

#include "platform/engine/GameObject.h"

namespace gr {

void UIBestScorePanel::Setup(glm::vec3 worldPosition, std::int64_t score) {
    transform()->SetPosition(worldPosition);
    if (UIIncrementableCounter* counter = scoreCounter.Get()) counter->Init(score);
}

}  // namespace gr
