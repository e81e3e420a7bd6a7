#pragma once

// Small text helpers the screens share.
//
//   rank->SetText(UIUtil::AddOrdinal(player.Rank()));   // "1st", "22nd", "113th"; "1er", "22e" in French

#include <cstdint>
#include <string>

namespace gr {

class UIUtil {
public:
    // A place in the player's language, through the ordinal keys (TextKeys::rank_1 ...). Places below 1 are
    // not places: the number as it is.
    static std::string AddOrdinal(std::int64_t num);
};

}  // namespace gr
