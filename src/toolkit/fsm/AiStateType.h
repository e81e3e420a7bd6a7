#pragma once

#include "toolkit/fsm/StateBase.h"

namespace gr {

// A state of an AI brain.
class AiStateType : public StateBase<AiStateType> {};

}  // namespace gr
