#pragma once

// Button: raises onClick when pressed and released over it while interactable.
//
//   auto* play = go->AddComponent<Button>();
//   Subscription s = play->onClick.Subscribe([this] { Go(); });

#include "platform/engine/Event.h"
#include "platform/ui/Selectable.h"

namespace gr {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    void OnPointerClick(const PointerEventData& data) override;
};

}  // namespace gr
