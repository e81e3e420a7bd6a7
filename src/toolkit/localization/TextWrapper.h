#pragma once

// One string written to every text widget on an object and below it, so a screen sets "the title" without
// knowing how many labels draw it (a shadow, an outline copy...).
//
//   auto* title = go->AddComponent<TextWrapper>();   // finds the active Text components at creation
//   title->SetText("Victory!");
//
// The widgets are found once (active ones only) and not searched again; with autoFind off, fill uiTexts.
// Our UI base has one kind of text widget, so there is no separate list of rich texts.

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Text.h"

namespace gr {

class TextWrapper : public Component {
public:
    bool autoFind = true;
    std::vector<Ref<Text>> uiTexts;
    bool autoFindDone = false;

    const std::string& GetText() const { return text; }
    void SetText(std::string value);
    void AutoFind();
    // The widget a colour goes to, or nullptr.
    Text* FirstText();

protected:
    void Awake() override { AutoFind(); }

private:
    std::string text;
};

}  // namespace gr
