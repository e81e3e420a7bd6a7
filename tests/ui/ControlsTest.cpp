/*
 * Drives toggles and text fields through simulated pointer and keyboard calls on a PointerInput,
 * then checks their state, the graphics they show and the exact list of events they raise. Taps
 * are given in canvas coordinates and pass through Screen() first, so hit testing takes part in
 * them. Handlers append to string logs, and comparing a whole log proves the order of events as
 * well as the absence of extra ones. InputFieldTest builds on ControlsTest and adds a field, its
 * two texts and a button to press elsewhere.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "platform/engine/Utf8.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerInput.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace gr::testing {
namespace {

class ControlsTest : public UiTest {
protected:
    ControlsTest() { input = scene.CreateObject("EventSystem")->AddComponent<PointerInput>(); }

    // The mark lies over the box as its child, so it is taken out of raycasts and the tap hits the
    // box that carries the toggle. The handler copies the name but holds the log by reference, so
    // the log must outlive the last value change.
    Toggle* AddToggle(std::string name, glm::vec2 position, std::vector<std::string>& log) {
        Image* box = AddImage(canvasObject->transform(), name, position, {80, 80});
        Image* mark = AddImage(box->transform(), name + "Mark", {0, 0}, {60, 60});
        mark->raycastTarget = false;
        Toggle* toggle = box->gameObject()->AddComponent<Toggle>();
        toggle->graphic = mark;
        toggle->onValueChanged += [&log, name](bool on) { log.push_back(name + (on ? " on" : " off")); };
        return toggle;
    }
    // Down and up share one point with no move between them, so this counts as a click and not a
    // drag.
    void Tap(glm::vec2 canvasPoint) {
        input->PointerDown(0, Screen(canvasPoint));
        input->PointerUp(0, Screen(canvasPoint));
    }

    PointerInput* input = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(ControlsTest, ToggleFlipsOnClickAndShowsItsMark) {
    Log log;
    Toggle* sound = AddToggle("Sound", {0, 0}, log);
    ASSERT_TRUE(sound->isOn());
    Tap({0, 0});
    EXPECT_FALSE(sound->isOn());
    EXPECT_FALSE(sound->graphic->enabled());
    Tap({0, 0});
    EXPECT_TRUE(sound->graphic->enabled());
    sound->SetIsOnWithoutNotify(false);  // shows the saved state without echoing it
    EXPECT_FALSE(sound->graphic->enabled());
    sound->SetIsOn(false);  // unchanged: no event
    sound->interactable = false;
    Tap({0, 0});
    EXPECT_FALSE(sound->isOn());
    // Only the first two taps are logged; the quiet set, the unchanged set and the tap on a
    // non-interactable toggle add nothing.
    EXPECT_EQ(log, (Log{"Sound off", "Sound on"}));
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    Log log;
    ToggleGroup* group = canvasObject->AddComponent<ToggleGroup>();
    Toggle* easy = AddToggle("Easy", {-200, 0}, log);
    Toggle* hard = AddToggle("Hard", {200, 0}, log);
    easy->SetGroup(group);
    hard->SetGroup(group);  // joins on: it becomes the choice, quietly
    EXPECT_FALSE(easy->isOn());
    EXPECT_TRUE(hard->isOn());

    Tap({-200, 0});
    EXPECT_TRUE(easy->isOn());
    EXPECT_FALSE(hard->isOn());
    Tap({-200, 0});  // the chosen one cannot be switched off
    EXPECT_TRUE(easy->isOn());
    // The group switches the old choice off before the new one reports on. Joining the group and
    // the refused tap leave no entry.
    EXPECT_EQ(log, (Log{"Hard off", "Easy on"}));
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{easy});

    group->allowSwitchOff = true;
    Tap({-200, 0});
    EXPECT_FALSE(group->AnyTogglesOn());

    // The group must drop a destroyed toggle from its list, or it would keep a dangling pointer;
    // only Easy remains.
    Object::DestroyImmediate(hard->gameObject());
    EXPECT_EQ(group->toggles().size(), 1u);
}

class InputFieldTest : public ControlsTest {
protected:
    // Neither text takes raycasts, so a tap at the centre hits the box with the field. The
    // handlers are attached after the text is set, so both logs start empty.
    InputFieldTest() {
        Image* box = AddImage(canvasObject->transform(), "Name", {0, 0}, {400, 80});
        GameObject* labelObject = AddRect(box->transform(), "Label", RectLayout::Stretch())->gameObject();
        label = labelObject->AddComponent<Text>();
        label->raycastTarget = false;
        GameObject* hintObject = AddRect(box->transform(), "Hint", RectLayout::Stretch())->gameObject();
        hint = hintObject->AddComponent<Text>();
        hint->raycastTarget = false;
        field = box->gameObject()->AddComponent<InputField>();
        field->textComponent = label;
        field->placeholder = hint;
        field->SetTextWithoutNotify("");
        field->onValueChanged += [this](const std::string& s) { changes.push_back(s); };
        field->onEndEdit += [this](const std::string& s) { ends.push_back(s); };
        ok = AddButton(canvasObject->transform(), "Ok", {0, -300}, {200, 100});
    }

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    Button* ok = nullptr;
    Log changes, ends;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndEndsOnSubmit) {
    input->TextEntered("ignored");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(hint->enabled());

    Tap({0, 0});
    ASSERT_TRUE(field->isFocused());
    input->TextEntered("Zo");
    input->TextEntered("\xC3\xAB");  // e with diaeresis, two bytes
    EXPECT_EQ(field->text(), "Zo\xC3\xAB");
    EXPECT_EQ(label->text, field->text());
    EXPECT_FALSE(hint->enabled());
    input->BackspacePressed();  // removes the whole character, not one byte of it
    EXPECT_EQ(field->text(), "Zo");
    input->SubmitPressed();
    EXPECT_FALSE(field->isFocused());
    input->TextEntered("x");
    EXPECT_EQ(field->text(), "Zo");
    // Two entries and one backspace make three changes; submitting, and typing without focus, make
    // none.
    EXPECT_EQ(changes, (Log{"Zo", "Zo\xC3\xAB", "Zo"}));
    EXPECT_EQ(ends, Log{"Zo"});
}

TEST_F(InputFieldTest, PressingElsewhereEndsTheEdit) {
    Tap({0, 0});
    input->TextEntered("abc");
    Tap({0, -300});  // on the Ok button
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, Log{"abc"});
    Tap({0, 0});
    Tap({0, 0});  // a second tap on the focused field keeps editing
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(ends, Log{"abc"});
    field->gameObject()->SetActive(false);  // hidden while editing: the edit ends
    // The second "abc" shows that an end is reported even though nothing was typed since the field
    // regained focus.
    EXPECT_EQ(ends, (Log{"abc", "abc"}));
}

TEST_F(InputFieldTest, InputIsSanitisedAndLimited) {
    field->characterLimit = 5;
    field->ActivateInputField();
    EXPECT_EQ(input->selectedObject(), field->gameObject());
    // The limit counts characters, not bytes: the five kept here take six bytes, and a cut at five
    // bytes would lose the "o".
    input->TextEntered("h\xC3\xA9llo w\xC3\xB6rld");  // too long: the first five characters stay
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    input->TextEntered("!");
    EXPECT_EQ(field->text(), "h\xC3\xA9llo");
    input->BackspacePressed();
    input->BackspacePressed();
    // Two backspaces leave three characters, so there is room for two more, and the dropped
    // control characters must not use it up. The literal is split because "\x07a" would be read as
    // one hex escape.
    input->TextEntered(
        "\n\t\x07"
        "a\xFF");  // control characters dropped, a bad byte replaced
    EXPECT_EQ(field->text(),
              "h\xC3\xA9l"
              "a\xEF\xBF\xBD");
    EXPECT_EQ(utf8::Length(field->text()), 5u);

    // SetText filters and limits as typing does: only the escape byte goes, and the printable rest
    // is cut to five characters.
    field->SetText("\x1B[2Jclear");
    EXPECT_EQ(field->text(), "[2Jcl");
    field->interactable = false;
    input->BackspacePressed();
    EXPECT_EQ(field->text(), "[2Jcl");
}

}  // namespace
}  // namespace gr::testing
