#pragma once

// UIAmbiancesProgression: the main menu's road to the next ambiance. The current ambiance's picture, a bar
// of the levels that lead to the next one (a marker with its number at each level between), the next
// ambiance's picture; under the ends, the first level of this ambiance and the first of the next.
//
//   auto* road = UIAmbiancesProgression::Build(menuArea, layout);
//   road->appController = app;
//   road->Refresh();     // on every show; it also follows each change of ambiance by itself
//   road->Victory();     // a level won: the bar fills one more step, and "unlock" shows on the fifth

#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/widgets/UIIncrementableGauge.h"

namespace gr {

class AmbianceController;
class AppController;

class UIAmbiancesProgressionLevel : public Component {
public:
    Ref<Text> levelTxt;
    Ref<RectTransform> rectTransform;
};

class UIAmbiancesProgression : public Component {
public:
    Ref<UIIncrementableGauge> progression;
    Ref<Image> thumbCurrent;
    Ref<Image> thumbAfter;
    Ref<Text> levelStart;
    Ref<Text> levelEnd;
    Ref<RectTransform> levelCont;
    Ref<GameObject> unlockObject;
    Ref<AppController> appController;
    // The ambiances; the scene's single one when not set.
    Ref<AmbianceController> ambiances;
    std::vector<Ref<UIAmbiancesProgressionLevel>> levels;  // the markers, in order

    static UIAmbiancesProgression* Build(Transform* parent, const RectLayout& layout);

    void Refresh();
    void Victory();

protected:
    void Start() override;

private:
    AmbianceController* Ambiances() const;
    Subscription changes;
};

}  // namespace gr
