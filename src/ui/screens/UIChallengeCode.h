#pragma once

// UIChallengeCode: "Play a code" over the main menu. A field for the ten characters a friend sent, a
// message that says what is wrong with a code that cannot be played (not a code, mistyped, from another
// version of the game), Play and Close. A code that plays starts its match at once.

#include <string>
#include <vector>

#include "meta/challenge/ChallengeCode.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIMenu.h"

namespace gr {

class UIChallengeCode : public UIMenu {
public:
    Ref<InputField> input;
    Ref<Text> message;
    Ref<Button> playButton;
    Ref<Button> closeButton;
    Ref<UIMenuBase> mainMenu;  // hidden when the code's match starts
    ChallengeCode::Problem lastProblem = ChallengeCode::Problem::None;

    void Build();
    void Show() override;
    // Plays the code typed; a code that cannot be played leaves the popup open with its message.
    void Play();
    // Shows the popup with `code` typed in, and at once the message of a code that cannot be played; the
    // player starts it with Play (a link or the command line hands a code over this way).
    void Offer(std::string_view code);

    // "Match code: R8A531YS7W" for the match now played, as the end screens show it; empty without one.
    // A match its code would not replay (drawn from the player's history) says it has none instead.
    static std::string MatchCodeLine(const AppController* app);

private:
    std::vector<Subscription> subscriptions;
};

}  // namespace gr
