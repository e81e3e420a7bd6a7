#pragma once

// How an ad ended, as the toolkit's ad facade reports it to the code that asked for it.

#include <functional>

namespace gr {

enum class AdResult { Finished = 0, Skipped = 1, Failed = 2 };

// Called once per show request; an empty one is allowed and simply not called.
using AdCallback = std::function<void(AdResult)>;

}  // namespace gr
