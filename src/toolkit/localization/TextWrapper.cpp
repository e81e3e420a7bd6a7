/*
 * Stores one string and copies it to the referenced widgets, skipping those that no longer exist.
 * SetText and FirstText run the search themselves, so they work before Awake too.
 */
#include "toolkit/localization/TextWrapper.h"

#include <utility>

#include "platform/engine/GameObject.h"

namespace gr {

void TextWrapper::AutoFind() {
    if (!autoFind || autoFindDone) return;
    // Appended after entries already put in uiTexts by hand.
    for (Text* found : GetComponentsInChildren<Text>(false)) uiTexts.emplace_back(found);
    autoFindDone = true;
}

void TextWrapper::SetText(std::string value) {
    text = std::move(value);
    AutoFind();
    for (const Ref<Text>& widget : uiTexts)
        if (Text* t = widget.Get()) t->text = text;
}

Text* TextWrapper::FirstText() {
    AutoFind();
    for (const Ref<Text>& widget : uiTexts)
        if (Text* t = widget.Get()) return t;
    return nullptr;
}

}  // namespace gr
