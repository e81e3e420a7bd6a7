#pragma once

#include <functional>

#include "toolkit/fsm/IInputsListener.h"
#include "toolkit/fsm/StateBase.h"

namespace gr {

// A state of the match. While it is current, the input router sends touch input to whatever
// getInputsListenerFunc returns; an empty function (or a null result) means the state takes no input.
class GameStateType : public StateBase<GameStateType> {
public:
    std::function<IInputsListener*()> getInputsListenerFunc;
};

}  // namespace gr
