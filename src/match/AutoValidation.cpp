#include "match/AutoValidation.h"

#include "actors/contestants/Opponent.h"
#include "match/CoreController.h"

namespace gr {

bool AutoValidate(CoreController& controller) {
    if (!controller.def || controller.def->autoValidationDelay <= 0.0f) return false;
    // Only in a round being played, and once: ValidatePlayerPos measures and pins whoever it is given, so a
    // gauge that filled again after the validation would validate the player twice.
    if (!controller.IsState(controller.GS_STARTED) || !controller.PlayerInMatch()) return false;
    Opponent* player = controller.PlayerOpponent.Get();
    if (player == nullptr || player->PositionValidated || player->AutoValidationRatio < 1.0f) return false;
    controller.ValidatePlayerPos();
    return true;
}

}  // namespace gr
