/*
 * Takes a match code, has the ChallengeController judge it and starts the match if it is accepted.
 * A code arrives either typed by the player or through Offer, which only checks it; in both cases
 * Play is what starts it. The last verdict stays in lastProblem, and a refused code turns into a
 * localized message. MatchCodeLine works the other way round, giving the text for the match in
 * play, and needs no popup.
 */
#include "ui/screens/UIChallengeCode.h"

#include "core/TextKeys.h"
#include "meta/app/AppController.h"
#include "meta/challenge/ChallengeController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "toolkit/localization/LocalizationManager.h"
#include "ui/framework/UIBuild.h"
#include "ui/widgets/UIInputBlocker.h"
#include "ui/widgets/UIUtil.h"

namespace gr {
namespace {

// None has no message of its own and shares the fallback with Foreign, so callers test for None
// before asking for a key.
std::string_view ProblemKey(ChallengeCode::Problem problem) {
    switch (problem) {
        case ChallengeCode::Problem::Mistyped:
            return TextKeys::codeMistyped;
        case ChallengeCode::Problem::Stale:
            return TextKeys::codeStale;
        case ChallengeCode::Problem::Foreign:
        case ChallengeCode::Problem::None:
            break;
    }
    return TextKeys::codeForeign;
}

}  // namespace

void UIChallengeCode::Build() {
    using namespace uibuild;
    AddImage(transform(), "Shade", Full(), Palette::Shade)->gameObject()->AddComponent<UIInputBlocker>();
    Transform* area = AddSafeArea(transform())->transform();
    Transform* card =
        AddImage(area, "Card", Box({0.5f, 0.5f}, {0, 100}, {940, 1000}), Palette::Grape)->transform();
    AddLocalizedText(card, "Title", Box({0.5f, 1.0f}, {0, -60}, {860, 150}), TextKeys::codeTitle, 72);
    AddLocalizedText(card, "Hint", Box({0.5f, 1.0f}, {0, -220}, {860, 90}), TextKeys::codeHint, 40);
    GameObject* field =
        AddImage(card, "Input", Box({0.5f, 1.0f}, {0, -330}, {820, 170}), Palette::White)->gameObject();
    auto* in = field->AddComponent<InputField>();
    // Room for a code typed with spaces or dashes between its groups.
    in->characterLimit = 16;
    in->textComponent = AddText(field->transform(), "Text", Full(), "", 84, Palette::Ink);
    input = in;
    message = AddText(card, "Message", Box({0.5f, 1.0f}, {0, -520}, {860, 110}), "", 40, Palette::Sun);
    playButton = AddLocalizedButton(card, "Play", Box({0.5f, 0.0f}, {0, 60}, {560, 190}),
                                    TextKeys::buttonPlay, Palette::Grass, 72);
    closeButton = AddLocalizedButton(area, "Close", Box({0.5f, 0.0f}, {0, 110}, {480, 190}),
                                     TextKeys::buttonClose, Palette::Coral, 56);
    subscriptions.push_back(playButton->onClick.Subscribe([this] { Play(); }));
    subscriptions.push_back(closeButton->onClick.Subscribe([this] { Hide(); }));
}

void UIChallengeCode::Show() {
    // Resets the verdict and the message only; text typed earlier stays in the field.
    UIMenu::Show();
    lastProblem = ChallengeCode::Problem::None;
    if (Text* t = message.Get()) t->text.clear();
    if (InputField* in = input.Get()) in->ActivateInputField();
}

void UIChallengeCode::Offer(std::string_view code) {
    // Has to come first: Show clears the verdict and the message that are set further down.
    Show();
    if (InputField* in = input.Get()) in->SetText(code);
    AppController* app = appController.Get();
    const ChallengeController* challenges =
        app != nullptr ? app->gameObject()->GetComponent<ChallengeController>() : nullptr;
    // Without a controller the code stays in the field unjudged, and lastProblem remains None.
    if (challenges == nullptr) return;
    lastProblem = challenges->Check(code);
    Log::Info("Challenge code {0} offered: {1}", code,
              lastProblem == ChallengeCode::Problem::None ? std::string("ready to play")
                                                          : ChallengeCode::Describe(lastProblem));
    if (lastProblem != ChallengeCode::Problem::None)
        if (Text* t = message.Get()) t->text = UIUtil::Localized(ProblemKey(lastProblem));
}

void UIChallengeCode::Play() {
    AppController* app = appController.Get();
    ChallengeController* challenges =
        app != nullptr ? app->gameObject()->GetComponent<ChallengeController>() : nullptr;
    InputField* in = input.Get();
    if (challenges == nullptr || in == nullptr) return;
    // Reads the field afresh instead of relying on the verdict from Offer, since the player may
    // have edited the code in between.
    lastProblem = challenges->WarmupCode(in->text());
    if (lastProblem != ChallengeCode::Problem::None) {
        if (Text* t = message.Get()) t->text = UIUtil::Localized(ProblemKey(lastProblem));
        return;
    }
    // Reached only with an accepted code. The field stops taking input, then the popup and the
    // menu are hidden, before the match starts.
    in->DeactivateInputField();
    Hide();
    if (UIMenuBase* menu = mainMenu.Get()) menu->Hide();
    // No null check is needed: the controller found above came from this app.
    app->Go();
}

std::string UIChallengeCode::MatchCodeLine(const AppController* app) {
    const ChallengeController* challenges =
        app != nullptr ? app->gameObject()->GetComponent<ChallengeController>() : nullptr;
    if (challenges == nullptr) return std::string();
    const std::string code = challenges->CurrentCode();
    // Tested before the replay question, so that having no code gives an empty line and not the
    // notice that the match has none.
    if (code.empty()) return code;
    LocalizationManager* l10n = LocalizationManager::Instance();
    // A code that would play another match is not offered.
    if (!challenges->CurrentCodeReplays())
        return l10n != nullptr ? l10n->Localize(TextKeys::matchNoCode)
                               : std::string("No code for this match");
    // Without a localization manager the bare code is returned, with no words around it.
    if (l10n != nullptr) return l10n->LocalizeFormat(TextKeys::matchCode, code);
    return code;
}

}  // namespace gr
