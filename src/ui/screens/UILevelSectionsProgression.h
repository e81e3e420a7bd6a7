#pragma once

// UILevelSectionsProgression: the HUD's strip of the level's rounds. A cell with the level being played,
// then one cell per round (done ones green, the current one gold, popping as it completes); the last
// round's cell carries the next level's number: winning it is reaching that level.
//
//   auto* strip = UILevelSectionsProgression::Build(hudArea, uibuild::Band(1.0f, -124, 60, 30));
//   strip->Setup(app);        // once: refreshes on every round completed and section change
//   strip->InitSections();    // when a match is shown: the cells of the current level
//
// Each cell (UISection) carries the animation booleans "Current" and "Complete"; its look follows them.

#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gr {

class AppController;
class UITriggerTween;

class UISection : public Component {
public:
    static constexpr std::string_view CurrentAnim = "Current";
    static constexpr std::string_view CompleteAnim = "Complete";

    Ref<Animator> anim;
    Ref<Text> levelTxt;
    Ref<GameObject> levelCont;
    Ref<Image> background;
    Ref<UITriggerTween> pop;

    // Shows levelCont with the level number.
    void SetLevel(long long level);
    void SetState(bool current, bool complete);
    bool Current() const { return anim && anim->GetBool(CurrentAnim); }
    bool Complete() const { return anim && anim->GetBool(CompleteAnim); }
};

class UILevelSectionsProgression : public Component {
public:
    Ref<UISection> startSection;
    Ref<RectTransform> sectionsCont;
    std::vector<Ref<UISection>> sections;  // one per round
    Ref<AppController> appController;

    static UILevelSectionsProgression* Build(Transform* parent, const RectLayout& layout);

    void Setup(AppController* app);
    void InitSections();
    // Cell i: "Current" when i is the round under way, "Complete" when before it, or it when
    // `currentComplete`.
    void Refresh(bool currentComplete);

private:
    UISection* AddCell(Transform* parent, float x, float width, bool level);
    std::vector<Subscription> subscriptions;
};

}  // namespace gr
