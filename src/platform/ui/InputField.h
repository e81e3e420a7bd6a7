#pragma once

// InputField: a one-line editable text. A click (or ActivateInputField) gives it the focus; while focused,
// typed text is appended and Backspace removes the last character; Submit, a press elsewhere, or
// DeactivateInputField end the edit and raise onEndEdit with the text.
//
// Text is sanitised whatever its origin (keyboard, paste, SetText): control characters are dropped,
// malformed UTF-8 becomes U+FFFD, and characterLimit (in characters, 0 = none) is enforced by keeping the
// first characters that fit.

#include <string>
#include <string_view>

#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Selectable.h"

namespace gr {

class Text;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public ITextInputHandler {
public:
    int characterLimit = 0;
    Ref<Text> textComponent;   // shows the text
    Ref<Graphic> placeholder;  // enabled while the text is empty
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return value; }
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    bool isFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();

    // Editing; ignored unless focused and interactable.
    void InsertText(std::string_view utf8);
    void Backspace();
    void Submit();

    void OnPointerClick(const PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view utf8) override { InsertText(utf8); }
    void OnBackspace() override { Backspace(); }
    void OnSubmit() override { Submit(); }

    void Awake() override;
    void OnDisable() override;

private:
    void Assign(std::string text, bool notify);
    std::string Sanitise(std::string_view text, std::size_t maxCodepoints) const;
    void UpdateLabel();

    std::string value;
    bool focused = false;
};

}  // namespace gr
