#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace gr {

// A saved generator: its complete internal state as bytes (see RandomExtensions::Save / Restore).
struct RandomState {
    std::vector<std::uint8_t> State;

    RandomState() = default;
    explicit RandomState(std::vector<std::uint8_t> state) : State(std::move(state)) {}
};

}  // namespace gr
