#pragma once

// The in-match HUD's automatic validation, looked at once a frame: in a round being played, once the
// player's gauge is full (AutoValidationRatio >= 1, in a game whose autoValidationDelay is above 0), the
// player is validated as if the validate button had been pressed.
//
//   // each frame, after the scene's update (the HUD; the headless runner in its place)
//   if (AutoValidate(controller)) ++autoValidations;

namespace gr {

class CoreController;

// True when it validated the player this call.
bool AutoValidate(CoreController& controller);

}  // namespace gr
