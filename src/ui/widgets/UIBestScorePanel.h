#pragma once

// UIBestScorePanel: the best-score marker on the globe; Setup moves it to a world position and shows
// the score at once.

#include <cstdint>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "ui/widgets/UIIncrementableCounter.h"

namespace gr {

class UIBestScorePanel : public Component {
public:
    Ref<UIIncrementableCounter> scoreCounter;

    void Setup(glm::vec3 worldPosition, std::int64_t score);
};

}  // namespace gr
