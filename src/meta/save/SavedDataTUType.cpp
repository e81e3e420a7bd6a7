#include "meta/save/SavedDataTUType.h"

namespace gr {

const SavedDataTUType SavedDataTUType::CURRENCY{SavedDataTUCategory::CURRENCY};
const SavedDataTUType SavedDataTUType::BEST_SCORE_DEFAULT{SavedDataTUCategory::BEST_SCORE_DEFAULT};
const SavedDataTUType SavedDataTUType::NO_AD{SavedDataTUCategory::NO_AD};
const SavedDataTUType SavedDataTUType::LEVEL_IDX{SavedDataTUCategory::PLAYER_LEVEL};

}  // namespace gr
