/*
 * Lets the player go back over the rounds of a match: a card per round, and for the chosen one an
 * arc on the globe between target and guess with the distance above it. Build creates a fixed set
 * of cards once; Open hides the end screen's content and calls Show, which saves the state of
 * camera, globe, ranking panel and player marker, fills the cards and selects the first round.
 * Select borrows the match's own globe and camera, so Hide must run Restore to hand them back as
 * they were. The reports are read from the match controller on each use and not copied.
 */
#include "ui/screens/UIReview.h"

#include <cmath>
#include <cstdio>

#include "actors/contestants/ContestantPalette.h"
#include "actors/contestants/Opponent.h"
#include "actors/globe/Earth.h"
#include "actors/globe/GeoArc.h"
#include "actors/globe/GeoTargetMarker.h"
#include "actors/globe/ParticlesWorldLocal.h"
#include "actors/globe/TrailRendererLocal.h"
#include "core/TextKeys.h"
#include "match/CoreController.h"
#include "match/MatchTemplates.h"
#include "meta/app/AppController.h"
#include "meta/app/DistanceUnits.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "toolkit/localization/LocalizationManager.h"
#include "ui/framework/UIBuild.h"
#include "ui/widgets/UIAlignToWorld.h"
#include "ui/widgets/UIInputBlocker.h"
#include "ui/widgets/UIUtil.h"

namespace gr {
namespace {

// Two columns of round cards, the first round top left: big enough for a thumb on any screen, and low enough
// to leave the globe's front in view above them.
constexpr int kColumns = 2;
constexpr float kCardHeight = 190.0f;
constexpr float kCardGap = 8.0f;
constexpr float kListTop = 70.0f;  // the hint over the cards

// Rounds up to whole lines, so an odd last card still gets its own: 5 cards make 3 lines and 70 +
// 198 * 3 + 10 = 674.
float ListHeight(int cards) {
    const int lines = (cards + kColumns - 1) / kColumns;
    return kListTop + (kCardHeight + kCardGap) * static_cast<float>(lines) + 10.0f;
}

constexpr glm::vec4 kRowColor{0.13f, 0.14f, 0.22f, 0.92f};
constexpr glm::vec4 kSelectedColor{0.16f, 0.42f, 0.75f, 0.95f};
constexpr glm::vec4 kFaint{0.78f, 0.80f, 0.88f, 1.0f};

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// A row's text: left or right aligned, shrinking to its box rather than overflowing it.
Text* AddRowText(Transform* row, const std::string& name, const RectLayout& layout, int size, glm::vec4 color,
                 TextAnchor alignment) {
    Text* t = uibuild::AddText(row, name, layout, "", size, color, alignment);
    // With wrapping off the text stays on one line, so a long one can only fit by shrinking.
    t->wrap = false;
    t->bestFit = true;
    // Whole-number division, rounding down: size 44 may shrink to 29 and size 28 to 18.
    t->bestFitMinSize = size * 2 / 3;
    t->bestFitMaxSize = size;
    return t;
}

}  // namespace

// Has to run once before the first Show: rows and clicks are appended to, and Fill expects
// kMaxRows rows to exist.
void UIReview::Build() {
    using namespace uibuild;
    // The whole screen keeps touches off the globe: the review moves it, a finger does not.
    AddImage(transform(), "Blocker", Full(), {0.0f, 0.0f, 0.0f, 0.0f})
        ->gameObject()
        ->AddComponent<UIInputBlocker>();
    Transform* area = AddSafeArea(transform())->transform();
    backButton = AddLocalizedButton(area, "Back", Box({0.0f, 1.0f}, {30, -20}, {300, 220}),
                                    TextKeys::buttonBack, Palette::Coral, 56);
    // Under the coin counter's row.
    AddLocalizedText(area, "Title", Band(1.0f, -250, 100, 40), TextKeys::reviewTitle, 72, Palette::Sun);

    // The distance over the arc: its anchor follows the arc's middle on screen (projected every frame), the
    // box sits a little above it so that a short arc stays in sight.
    RectTransform* anchor = AddRect(transform(), "ArcLabel", Box({0.5f, 0.5f}, {0, 0}, {0, 0}));
    Image* label =
        AddImage(anchor->transform(), "Box", Box({0.5f, 0.5f}, {0, 110}, {400, 100}), Palette::Ink);
    // The label travels over the screen with the arc, so it must not catch clicks meant for a card
    // below it.
    label->raycastTarget = false;
    arcLabelText = AddText(label->transform(), "Distance", Full(), "", 60, Palette::Sun);
    Image* stem = AddImage(anchor->transform(), "Stem", Box({0.5f, 0.5f}, {0, 35}, {6, 50}), Palette::Ink);
    stem->raycastTarget = false;
    // The target stays unset here, since no arc exists yet; Select supplies it and only then shows
    // the label.
    arcLabelAlign = anchor->gameObject()->AddComponent<UIAlignToWorldTarget>();
    arcLabelAlign->rectTransform = anchor;
    arcLabelAlign->keepAligned = true;
    arcLabel = anchor->gameObject();
    arcLabel->SetActive(false);

    Image* panel = AddImage(area, "Rounds", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, ListHeight(kMaxRows)}},
                            {0.05f, 0.06f, 0.12f, 0.80f});
    // With the pivot on the bottom edge, a change of height in Fill moves only the top edge and
    // the panel stays at the foot of the screen.
    panel->rectTransform()->SetPivot({0.5f, 0.0f});
    list = panel->rectTransform();
    AddLocalizedText(panel->transform(), "Hint", Band(1.0f, -8, 56, 20), TextKeys::reviewHint, 34, kFaint);
    // Cards fill the grid line by line. The fourth, i = 3, starts at half the width (x0 = 0.5) and
    // one line down, at y = -70 - 198 = -268.
    for (int i = 0; i < kMaxRows; ++i) {
        Row row;
        const float x0 = static_cast<float>(i % kColumns) / kColumns;
        const float y = -kListTop - (kCardHeight + kCardGap) * static_cast<float>(i / kColumns);
        Button* button = AddButton(panel->transform(), "Round" + std::to_string(i + 1),
                                   {{x0, 1}, {x0 + 1.0f / kColumns, 1}, {0, 1}, {10, y}, {-20, kCardHeight}},
                                   "", kRowColor, 40);
        row.button = button;
        row.background = button->GetComponent<Image>();
        Transform* r = button->transform();
        // Three lines: the round and its place; the distance and its band; the guess and who went out.
        row.number = AddRowText(r, "Number", Box({0.0f, 1.0f}, {12, -8}, {50, 60}), 44, Palette::Sun,
                                TextAnchor::MiddleCenter);
        row.target = AddRowText(r, "Target", {{0, 1}, {1, 1}, {0, 1}, {66, -8}, {-80, 60}}, 38,
                                Palette::White, TextAnchor::MiddleLeft);
        row.distance = AddRowText(r, "Distance", {{0, 0.5f}, {0.55f, 0.5f}, {0, 0.5f}, {16, -2}, {-16, 56}},
                                  42, Palette::Sun, TextAnchor::MiddleLeft);
        row.band = AddRowText(r, "Band", {{0.55f, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-14, -2}, {-14, 56}}, 32,
                              Palette::White, TextAnchor::MiddleRight);
        row.guess = AddRowText(r, "Guess", {{0, 0}, {0.5f, 0}, {0, 0}, {16, 10}, {-16, 44}}, 28, kFaint,
                               TextAnchor::MiddleLeft);
        row.eliminated = AddRowText(r, "Eliminated", {{0.5f, 0}, {1, 0}, {1, 0}, {-14, 10}, {-14, 44}}, 28,
                                    Palette::Coral, TextAnchor::MiddleRight);
        // The label's child the button builder added stays empty: the row writes its own parts.
        clicks.push_back(button->onClick.Subscribe([this, i] { Select(i); }));
        // Appending in loop order keeps a card's index in rows equal to the `i` its click passes
        // to Select.
        rows.push_back(row);
    }
    clicks.push_back(backButton->onClick.Subscribe([this] {
        OnInteraction("Back");
        Hide();
    }));
}

// Null without an app controller or a current match; the callers check for it and then show an
// empty review.
CoreController* UIReview::Core() const {
    return appController ? appController->coreGame.Get() : nullptr;
}

// The static empty list gives callers a valid reference even when there is no match.
const std::vector<RoundReport>& UIReview::Reports() const {
    static const std::vector<RoundReport> none;
    const CoreController* core = Core();
    return core ? core->RoundReports() : none;
}

// Takes latitude in x and longitude in y, and turns the sign into a letter: (-33.87, 151.21)
// becomes "33.9°S 151.2°E". Zero counts as north and east.
std::string UIReview::CoordText(glm::vec2 coord) {
    char text[48];
    std::snprintf(text, sizeof text, "%.1f°%c %.1f°%c", std::abs(coord.x), coord.x < 0.0f ? 'S' : 'N',
                  std::abs(coord.y), coord.y < 0.0f ? 'W' : 'E');
    return text;
}

// Makes the end screen invisible and untouchable through its canvas group without deactivating it.
// The group is remembered in `covered` so that Restore can bring it back; null is accepted and
// covers nothing.
void UIReview::Open(CanvasGroup* endScreenContent) {
    covered = endScreenContent;
    if (CanvasGroup* g = covered.Get()) {
        g->alpha = 0.0f;
        g->blocksRaycasts = false;
        g->interactable = false;
    }
    Show();
}

void UIReview::Show() {
    UIMenu::Show();
    if (GameObject* panel = ranking.Get()) {
        // Remembered so that a panel already hidden before the review stays hidden after it.
        rankingWasActive = panel->activeSelf();
        panel->SetActive(false);
    }
    CoreController* core = Core();
    // Saved before the first Select, whose DeathCam call would otherwise change the camera before
    // its state was kept.
    if (CamController* camera = core ? core->cam.Get() : nullptr) {
        cameraSaved = true;
        cameraState = camera->currentState;
        cameraDeathDist = camera->deathDist;
    }
    // The globe's rotation is saved for the same reason: following an arc turns it.
    if (Earth* earth = core ? core->CurrentEarth.Get() : nullptr) {
        globeSaved = true;
        globeRotation = earth->transform()->localRotation();
    }
    hiddenFigure.clear();
    if (const Opponent* player = core ? core->PlayerOpponent.Get() : nullptr) {
        // Only a marker that is still floating gets hidden. Its own object goes in first, because
        // Restore looks for the GeoTargetMarker on the front entry; the trail and particles are
        // separate objects and are hidden one by one.
        if (GeoTargetMarker* marker = player->marker.Get(); marker && marker->Floating()) {
            marker->Reset();
            hiddenFigure.push_back(marker->gameObject());
            if (marker->trailRenderer) hiddenFigure.push_back(marker->trailRenderer->gameObject());
            if (marker->particles) hiddenFigure.push_back(marker->particles->gameObject());
            for (const Ref<GameObject>& go : hiddenFigure) go->SetActive(false);
        }
    }
    // Forgets the choice of an earlier visit, so Select does not repaint a card from the last
    // match.
    selected = -1;
    Fill();
    if (!Reports().empty()) Select(0);
}

// Writes the reports into the cards made by Build and resets their colour. Rounds beyond kMaxRows
// are not listed, and spare cards are switched off.
void UIReview::Fill() {
    const std::vector<RoundReport>& reports = Reports();
    const CoreController* core = Core();
    const int shown = std::min<int>(static_cast<int>(reports.size()), kMaxRows);
    // Shrinks the panel to the cards in use: 3 rounds take 2 lines, giving a height of 70 + 396 +
    // 10 = 476.
    if (RectTransform* panel = list.Get()) panel->SetSizeDelta({panel->sizeDelta().x, ListHeight(shown)});
    for (int i = 0; i < kMaxRows; ++i) {
        Row& row = rows[static_cast<size_t>(i)];
        row.button->gameObject()->SetActive(i < shown);
        if (i >= shown) continue;
        const RoundReport& r = reports[static_cast<size_t>(i)];
        // roundIndex counts from zero, the card from one.
        row.number->text = std::to_string(r.roundIndex + 1);
        row.target->text =
            r.target && !r.target->displayName.empty() ? UIUtil::Localized(r.target->displayName) : "";
        // A round without a guess shows a dash here and for the distance, as there is nothing to
        // measure.
        row.guess->text = r.playerGuessed ? CoordText(r.playerGuess) : "-";
        row.distance->text = r.playerGuessed ? DistanceText(r.playerDistance) : "-";
        row.band->text = "";
        // The band stays blank when the index is negative or past the end of the match's distance
        // steps; the check also guards the lookup below.
        if (core && core->def && r.bandIndex >= 0 &&
            r.bandIndex < static_cast<int>(core->def->distancesSteps.size())) {
            const DistanceStep& step = core->def->distancesSteps[static_cast<size_t>(r.bandIndex)];
            row.band->text = step.messageLoc.empty() ? "" : UIUtil::Localized(step.messageLoc);
            // An enabled ContestantPalette replaces the step's own colour. Select makes the same
            // choice for the arc, so the arc and the band text match.
            row.band->color = ContestantPalette::Enabled()
                                  ? ContestantPalette::Band(static_cast<size_t>(r.bandIndex))
                                  : step.messageColor;
        }
        // The last round shows the final battle text even if its report lists eliminated names.
        if (r.lastRound) {
            row.eliminated->text = UIUtil::Localized(TextKeys::reviewFinalBattle);
        } else if (!r.eliminated.empty()) {
            LocalizationManager* l10n = LocalizationManager::Instance();
            // Without a localization manager the bare names are shown, joined by commas.
            row.eliminated->text =
                l10n ? l10n->LocalizeFormat(TextKeys::reviewEliminated, Joined(r.eliminated))
                     : Joined(r.eliminated);
        } else {
            row.eliminated->text = "";
        }
        row.background->color = kRowColor;
    }
}

// Ignores an index with no report or no card. Choosing the current card again is allowed and
// simply rebuilds its arc.
void UIReview::Select(int index) {
    const std::vector<RoundReport>& reports = Reports();
    if (index < 0 || index >= static_cast<int>(reports.size()) || index >= kMaxRows) return;
    const RoundReport& r = reports[static_cast<size_t>(index)];
    // The old card is repainted before the new one, so choosing the same card twice leaves it
    // highlighted.
    if (selected >= 0) rows[static_cast<size_t>(selected)].background->color = kRowColor;
    selected = index;
    rows[static_cast<size_t>(index)].background->color = kSelectedColor;
    // Only one arc exists at a time. The old one and its label go before the check below, so a
    // round without a guess does not keep the previous round's arc on the globe.
    if (GeoArc* old = arc.Get()) Object::Destroy(old->gameObject());
    arc = nullptr;
    if (arcLabel) arcLabel->SetActive(false);
    CoreController* core = Core();
    Earth* earth = core ? core->CurrentEarth.Get() : nullptr;
    // Without a globe or a guess there is no arc to draw; the card is still highlighted.
    if (earth == nullptr || !r.playerGuessed) return;

    // The colour used when the round has no valid distance band.
    glm::vec4 color = uibuild::Palette::Sun;
    if (core->def && r.bandIndex >= 0 && r.bandIndex < static_cast<int>(core->def->distancesSteps.size()))
        color = ContestantPalette::Enabled()
                    ? ContestantPalette::Band(static_cast<size_t>(r.bandIndex))
                    : core->def->distancesSteps[static_cast<size_t>(r.bandIndex)].messageColor;
    GeoArc* made = GeoArc::Create(*earth, r.targetCoord, r.playerGuess, kMatchEarthRadius, color);
    arc = made;
    // Follows the middle of the arc rather than either end, to keep both target and guess around
    // the centre of the view.
    earth->Follow(made->middle.Get());
    // Wider for a longer arc, as at a round's end.
    if (CamController* camera = core->cam.Get()) camera->DeathCam(r.playerDistance);
    if (Text* t = arcLabelText.Get()) t->text = DistanceText(r.playerDistance);
    // The label gets its new anchor before it is shown, so it is never displayed aligned to the
    // previous round's arc.
    if (UIAlignToWorldTarget* align = arcLabelAlign.Get()) align->target = made->labelAnchor;
    if (arcLabel) arcLabel->SetActive(true);
}

// Undoes what Open, Show and Select changed. Each part is checked for null, since the match or its
// objects may be gone by now.
void UIReview::Restore() {
    if (GeoArc* old = arc.Get()) Object::Destroy(old->gameObject());
    arc = nullptr;
    if (arcLabel) arcLabel->SetActive(false);
    CoreController* core = Core();
    if (Earth* earth = core ? core->CurrentEarth.Get() : nullptr) {
        // Following has to stop before the saved rotation is written, or it could turn the globe
        // away again.
        earth->StopFollow();
        if (globeSaved) earth->transform()->SetLocalRotation(globeRotation);
    }
    if (CamController* camera = core ? core->cam.Get() : nullptr; camera && cameraSaved) {
        camera->currentState = cameraState;
        camera->deathDist = cameraDeathDist;
    }
    // The saved values are used up; without this a later Restore could apply them to another
    // match.
    cameraSaved = globeSaved = false;
    for (const Ref<GameObject>& go : hiddenFigure)
        if (go) go->SetActive(true);
    // Reset comes after the objects are active again. The front entry is the marker's own object,
    // as stored by Show, and the reference is tested because the object may have been destroyed in
    // the meantime.
    if (!hiddenFigure.empty())
        if (auto* marker =
                hiddenFigure.front() ? hiddenFigure.front()->GetComponent<GeoTargetMarker>() : nullptr)
            marker->Reset();
    hiddenFigure.clear();
    if (GameObject* panel = ranking.Get()) panel->SetActive(rankingWasActive);
    // Sets full visibility and input rather than saved values, so the covered group is expected to
    // have been fully shown before Open.
    if (CanvasGroup* g = covered.Get()) {
        g->alpha = 1.0f;
        g->blocksRaycasts = true;
        g->interactable = true;
    }
    covered = nullptr;
}

void UIReview::Hide() {
    // Restore runs only for an open review. On a closed one it would switch the ranking panel to
    // the state remembered from an earlier visit.
    if (IsShown()) Restore();
    UIMenu::Hide();
}

}  // namespace gr
