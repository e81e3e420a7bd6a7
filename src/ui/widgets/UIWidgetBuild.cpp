/*
 * Assembles animated widgets from plain UI pieces: each function adds the components, wires them
 * together and returns the one the screen drives. The counter writes through a text wrapper, the
 * gauge through a filled image.
 */
#include "ui/widgets/UIWidgetBuild.h"

#include "platform/engine/GameObject.h"
#include "toolkit/localization/TextWrapper.h"
#include "ui/framework/UIBuild.h"

namespace gr::uibuild {

UIIncrementableCounter* AddCounter(Text* label, float incDuration) {
    auto* wrapper = label->gameObject()->AddComponent<TextWrapper>();
    auto* counter = label->gameObject()->AddComponent<UIIncrementableCounter>();
    // The counter writes to the wrapper, not to the label, so both must sit on the label's object
    // before they are joined here.
    counter->text = wrapper;
    counter->incDuration = incDuration;
    return counter;
}

UIIncrementableGauge* AddGaugeBar(Transform* parent, const std::string& name, const RectLayout& layout,
                                  glm::vec4 trackColor, glm::vec4 fillColor, FillMethod method) {
    Image* track = AddImage(parent, name, layout, trackColor);
    track->raycastTarget = false;
    Image* fill = AddImage(track->transform(), "Fill", Full(), fillColor);
    fill->raycastTarget = false;
    fill->type = ImageType::Filled;
    fill->fillMethod = method;
    // The gauge lives on the track but drives its child, so the returned component's object is the
    // whole bar, and moving or hiding it takes the fill along.
    auto* gauge = track->gameObject()->AddComponent<UIIncrementableGauge>();
    gauge->gaugeImage = fill;
    return gauge;
}

Animator* AddAnimator(GameObject* go,
                      std::initializer_list<std::pair<std::string_view, AnimatorParameterType>> parameters) {
    Animator* animator = go->AddComponent<Animator>();
    for (const auto& [name, type] : parameters) animator->AddParameter(std::string(name), type);
    return animator;
}

}  // namespace gr::uibuild
