/*
 * Keeps the edited string and the focus of a one-line text box. New text is cleaned by Sanitise
 * and stored by Assign, which refreshes the label and raises onValueChanged only when the value
 * really differs. Focus and PointerInput's selection drive each other: gaining one asks for the
 * other, and the focused flag stops these calls from going round in circles.
 */
#include "platform/ui/InputField.h"

#include <limits>

#include "platform/engine/Utf8.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Text.h"

namespace gr {

std::string InputField::Sanitise(std::string_view text, std::size_t maxCodepoints) const {
    std::string out;
    std::size_t count = 0;
    // Dropped characters do not count towards the limit: with a maximum of 2, "a", tab, "b", "c"
    // gives "ab".
    for (std::size_t i = 0; i < text.size() && count < maxCodepoints;) {
        const char32_t c = utf8::Next(text, i);
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) continue;  // one line, nothing invisible
        utf8::Append(out, c);
        ++count;
    }
    return out;
}

void InputField::Assign(std::string text, bool notify) {
    // Setting the same text again raises no event, so a listener that writes the value back does
    // not loop.
    if (text == value) return;
    value = std::move(text);
    // The label is refreshed first, so listeners find it in step with the value.
    UpdateLabel();
    if (notify) onValueChanged.Invoke(value);
}

void InputField::SetText(std::string_view text) {
    const std::size_t limit = characterLimit > 0 ? static_cast<std::size_t>(characterLimit)
                                                 : std::numeric_limits<std::size_t>::max();
    Assign(Sanitise(text, limit), true);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    const std::size_t limit = characterLimit > 0 ? static_cast<std::size_t>(characterLimit)
                                                 : std::numeric_limits<std::size_t>::max();
    Assign(Sanitise(text, limit), false);
}

void InputField::ActivateInputField() {
    if (focused || !IsInteractable()) return;
    // Set before SetSelected, whose OnSelect callback comes straight back here and must find the
    // field focused.
    focused = true;
    // Keyboard text goes to the selected object.
    if (PointerInput* input = PointerInput::Current()) input->SetSelected(gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    focused = false;
    // When the selection has already moved to another object, as during OnDeselect, it must not be
    // cleared here.
    if (PointerInput* input = PointerInput::Current(); input && input->selectedObject() == gameObject())
        input->SetSelected(nullptr);
    onEndEdit.Invoke(value);
}

void InputField::InsertText(std::string_view utf8) {
    if (!focused || !IsInteractable()) return;
    std::size_t room = std::numeric_limits<std::size_t>::max();
    if (characterLimit > 0) {
        const std::size_t used = utf8::Length(value);
        const auto limit = static_cast<std::size_t>(characterLimit);
        // The sizes are unsigned, so 10 - 12 would wrap to a huge number; text already over a
        // lowered limit gets no room instead.
        room = used >= limit ? 0 : limit - used;
    }
    const std::string added = Sanitise(utf8, room);
    if (!added.empty()) Assign(value + added, true);
}

void InputField::Backspace() {
    if (!focused || !IsInteractable() || value.empty()) return;
    // Cuts at a character boundary, so a character of several bytes goes as a whole.
    Assign(value.substr(0, utf8::PreviousBoundary(value, value.size())), true);
}

void InputField::Submit() {
    if (focused) DeactivateInputField();
}

void InputField::OnPointerClick(const PointerEventData&) {
    ActivateInputField();
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::Awake() {
    Selectable::Awake();
    UpdateLabel();
}

void InputField::OnDisable() {
    // Ends a running edit, so onEndEdit is raised for a field that is disabled while focused.
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.Get()) label->text = value;
    if (Graphic* hint = placeholder.Get()) hint->SetEnabled(value.empty());
}

}  // namespace gr
