#pragma once

// Keeps the TextWrapper on its object in the current language: applied at the first frame and again after
// every change of language, until the component is destroyed.
//
//   go->AddComponent<TextWrapper>();
//   auto* label = go->AddComponent<LocalizedText>("BTN_PLAY");
//   label->ChangeKey("BTN_CONTINUE");   // applied at once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "toolkit/localization/TextWrapper.h"

namespace gr {

class LocalizedText : public Component {
public:
    LocalizedText() = default;
    explicit LocalizedText(std::string key) : key(std::move(key)) {}

    std::string key;
    Ref<TextWrapper> text;

    void ChangeKey(std::string newKey);
    void ApplyLocalization();
    // Writes `content` as it is (no lookup) when a wrapper was found.
    void SetText(const std::string& content);

protected:
    void Awake() override;
    void Start() override;

private:
    Subscription langChanged;
};

}  // namespace gr
