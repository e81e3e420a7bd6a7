#pragma once

namespace gr {

// One weighted entry of a draw pool. Entries with a weight of 0 or less are never drawn; the game derives its
// own pool entries (categories, difficulties) from this.
template <typename T>
struct RandomPoolElement {
    using ElementType = T;

    T element{};
    int weight = 1;
};

}  // namespace gr
