#pragma once

// UIReview: the rounds of the match just ended, opened from the end screens. One row per round: the place
// asked, where the player's marker stood, how far that was (in the player's unit), the band it fell in and
// who went out. Tapping a row turns the globe to that round: the great-circle arc from the place to the
// guess, ringed at both ends, with the distance written over its middle. The figures are the match's own
// round reports, taken when each round was ranked. Back (or the back key) gives the end screen back as it
// was left.
//
//   review->Open(victoryContent);   // the end screen's content group, hidden while the review shows

#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>

#include "actors/camera/CamController.h"
#include "match/MatchRecords.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/framework/UIMenu.h"

namespace gr {

class CoreController;
class GeoArc;
class UIAlignToWorldTarget;

class UIReview : public UIMenu {
public:
    static constexpr int kMaxRows = 6;  // the longest level has six rounds

    struct Row {
        Ref<Button> button;
        Ref<Image> background;
        Ref<Text> number;
        Ref<Text> target;
        Ref<Text> guess;
        Ref<Text> distance;
        Ref<Text> band;
        Ref<Text> eliminated;
    };

    Ref<Button> backButton;
    Ref<RectTransform> list;  // the rows' panel, sized to the rounds played
    std::vector<Row> rows;
    Ref<GameObject> arcLabel;  // the distance over the arc's middle
    Ref<Text> arcLabelText;
    Ref<UIAlignToWorldTarget> arcLabelAlign;
    Ref<GameObject> ranking;  // the live ranking panel, put away while the review shows
    Ref<GeoArc> arc;
    int selected = -1;

    void Build();
    // Shows the review, hiding `endScreenContent` until Back.
    void Open(CanvasGroup* endScreenContent);
    // Shows round `index` (a row) on the globe.
    void Select(int index);
    void Show() override;
    void Hide() override;

    const std::vector<RoundReport>& Reports() const;
    // "48.9°N 2.4°E": the guess as the row writes it.
    static std::string CoordText(glm::vec2 coord);

private:
    CoreController* Core() const;
    void Fill();
    void Restore();

    std::vector<Subscription> clicks;
    Ref<CanvasGroup> covered;
    bool rankingWasActive = false;
    bool cameraSaved = false;
    CamController::State cameraState = CamController::State::WARMUP;
    float cameraDeathDist = 0.0f;
    // The player's figure floating at the globe's front (a won match) would stand over the arc and trace
    // the globe's turn: put away with its trail and particles while the review shows.
    std::vector<Ref<GameObject>> hiddenFigure;
    bool globeSaved = false;
    glm::quat globeRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace gr
