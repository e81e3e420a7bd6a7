#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerInput.h"

namespace gr::testing {
namespace {

// Records what a pointer does to an object.
class Probe : public Component,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler,
              public IBeginDragHandler,
              public IDragHandler,
              public IEndDragHandler {
public:
    explicit Probe(std::vector<std::string>* log) : log(log) {}
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    void OnBeginDrag(const PointerEventData&) override { Note("begin"); }
    void OnDrag(const PointerEventData& d) override { Note("drag " + std::to_string(int(d.delta.x))); }
    void OnEndDrag(const PointerEventData&) override { Note("end"); }

private:
    void Note(const std::string& what) { log->push_back(name() + " " + what); }
    std::vector<std::string>* log;
};

class PointerTest : public UiTest {
protected:
    PointerTest() {
        input = scene.CreateObject("EventSystem")->AddComponent<PointerInput>();
        play = AddButton(canvasObject->transform(), "Play", {0, 0}, {200, 100});
        shop = AddButton(canvasObject->transform(), "Shop", {0, -300}, {200, 100});
        play->onClick += [this] { clicks.push_back("Play"); };
        shop->onClick += [this] { clicks.push_back("Shop"); };
    }
    void Tap(int id, glm::vec2 canvasPoint) {
        input->PointerDown(id, Screen(canvasPoint));
        input->PointerUp(id, Screen(canvasPoint));
    }

    PointerInput* input = nullptr;
    Button* play = nullptr;
    Button* shop = nullptr;
    std::vector<std::string> clicks;
};

using Log = std::vector<std::string>;

TEST_F(PointerTest, ClickOnlyWhenDownAndUpOnTheSameButton) {
    struct Case {
        const char* name;
        glm::vec2 down, up;
        Log expected;
    };
    const Case cases[] = {
        {"tap on play", {0, 0}, {0, 0}, {"told Play", "Play"}},
        {"slide within play", {-90, -40}, {90, 40}, {"told Play", "Play"}},
        {"press play, release outside", {0, 0}, {0, 300}, {}},
        {"press outside, release on play", {0, 300}, {0, 0}, {}},
        {"press play, release on shop", {0, 0}, {0, -300}, {}},
        {"press shop, release on shop", {0, -300}, {10, -310}, {"told Shop", "Shop"}},
    };
    // The input's notice of each click, in the same list: it comes before the button acts, and only for a
    // click.
    const Subscription told =
        input->onClick.Subscribe([this](GameObject& g) { clicks.push_back("told " + g.name()); });
    for (const Case& c : cases) {
        clicks.clear();
        input->PointerDown(0, Screen(c.down));
        input->PointerMove(0, Screen((c.down + c.up) * 0.5f));
        input->PointerUp(0, Screen(c.up));
        EXPECT_EQ(clicks, c.expected) << c.name;
    }
}

TEST_F(PointerTest, PressedStateLastsFromDownToUp) {
    input->PointerDown(3, Screen({0, 0}));
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Pressed);
    EXPECT_EQ(play->targetGraphic->tint, play->colors.pressedColor);
    input->PointerMove(3, Screen({0, 300}));  // slid off: no longer shown pressed
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Normal);
    input->PointerMove(3, Screen({0, 10}));
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Pressed);
    input->PointerUp(3, Screen({0, 10}));
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Normal);  // a lifted finger hovers nothing
    EXPECT_EQ(clicks, Log{"Play"});
}

TEST_F(PointerTest, MouseHoverHighlights) {
    input->PointerMove(kMousePointerId, Screen({0, 0}));
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Highlighted);
    input->PointerDown(kMousePointerId, Screen({0, 0}));
    input->PointerUp(kMousePointerId, Screen({0, 0}));
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Highlighted);  // the mouse is still there
    EXPECT_TRUE(input->IsPointerOverUI(kMousePointerId));
    input->PointerMove(kMousePointerId, Screen({0, 300}));
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Normal);
    EXPECT_EQ(clicks, Log{"Play"});
}

TEST_F(PointerTest, EventsBubbleToTheNearestHandler) {
    // A label inside the button takes the hit; the button above it handles the click.
    Image* label = AddImage(play->transform(), "Label", {0, 0}, {100, 40});
    Tap(0, {0, 0});
    EXPECT_EQ(input->Pointer(0), nullptr);  // a finger is forgotten once up
    EXPECT_EQ(clicks, Log{"Play"});
    EXPECT_EQ(RaycastAll(scene, Screen({0, 0})).front().graphic, label);
}

TEST_F(PointerTest, NonInteractableButtonsSwallowTouchesWithoutClicking) {
    play->interactable = false;
    Tap(0, {0, 0});
    shop->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap(0, {0, -300});
    EXPECT_EQ(clicks, Log{});
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Disabled);
    EXPECT_TRUE(input->IsPointerOverUI(Screen({0, 0})));  // still UI: the game must not take the touch
}

TEST_F(PointerTest, IsPointerOverUITellsButtonsFromTheGlobe) {
    EXPECT_TRUE(input->IsPointerOverUI(Screen({0, 0})));
    EXPECT_FALSE(input->IsPointerOverUI(Screen({0, 500})));
    input->PointerDown(1, Screen({0, -300}));
    input->PointerDown(2, Screen({0, 500}));
    EXPECT_TRUE(input->IsPointerOverUI(1));
    EXPECT_FALSE(input->IsPointerOverUI(2));
    input->PointerUp(1, Screen({0, -300}));
    EXPECT_FALSE(input->IsPointerOverUI(1));
    EXPECT_FALSE(input->IsPointerOverUI(7));  // never seen
}

TEST_F(PointerTest, FingersArePressedIndependently) {
    input->PointerDown(0, Screen({0, 0}));
    input->PointerDown(1, Screen({0, -300}));
    input->PointerUp(1, Screen({0, -300}));
    input->PointerUp(0, Screen({0, 0}));
    EXPECT_EQ(clicks, (Log{"Shop", "Play"}));
}

TEST_F(PointerTest, LostReleaseAndCancelNeverClick) {
    input->PointerDown(0, Screen({0, 0}));
    input->PointerCancel(0);
    EXPECT_EQ(play->currentSelectionState(), SelectionState::Normal);
    input->PointerUp(0, Screen({0, 0}));  // an up after the cancel is ignored
    EXPECT_EQ(clicks, Log{});

    // A second down on a finger that is down: the first press is dropped, the second one clicks once.
    input->PointerDown(0, Screen({0, -300}));
    input->PointerDown(0, Screen({0, 0}));
    input->PointerUp(0, Screen({0, 0}));
    EXPECT_EQ(clicks, Log{"Play"});
}

TEST_F(PointerTest, ButtonDestroyedWhilePressedIsForgotten) {
    input->PointerDown(0, Screen({0, 0}));
    Object::Destroy(play->gameObject());
    scene.FlushDestroyed();
    input->PointerUp(0, Screen({0, 0}));
    EXPECT_EQ(clicks, Log{});
}

TEST_F(PointerTest, DraggingAListCancelsTheClickOnItsItem) {
    Log log;
    GameObject* list = AddRect(canvasObject->transform(), "List", Box({0, 400}, {600, 400}))->gameObject();
    list->AddComponent<Probe>(&log);
    Button* item = AddButton(list->transform(), "Item", {0, 0}, {200, 100});
    item->onClick += [this] { clicks.push_back("Item"); };

    input->PointerDown(0, Screen({0, 400}));
    input->PointerMove(0, Screen({4, 400}));   // under the threshold: no drag yet
    input->PointerMove(0, Screen({30, 400}));  // a drag: the item's press is cancelled
    input->PointerMove(0, Screen({40, 400}));
    input->PointerUp(0, Screen({40, 400}));  // still over the item, but no click
    EXPECT_EQ(clicks, Log{});
    EXPECT_EQ(log, (Log{"List begin", "List drag 26", "List drag 10", "List end"}));
    EXPECT_EQ(item->currentSelectionState(), SelectionState::Normal);

    // A plain tap on the item still clicks, and the list sees nothing of it.
    log.clear();
    Tap(0, {0, 400});
    EXPECT_EQ(clicks, Log{"Item"});
    EXPECT_EQ(log, Log{});
}

TEST_F(PointerTest, DownUpAndClickGoWhereThePressWent) {
    Log log;
    GameObject* knob = AddImage(canvasObject->transform(), "Knob", {0, 600}, {100, 100})->gameObject();
    knob->AddComponent<Probe>(&log);
    input->PointerDown(0, Screen({0, 600}));
    input->PointerUp(0, Screen({0, 0}));  // released over the play button: the knob still gets its up
    Tap(0, {0, 600});
    EXPECT_EQ(log, (Log{"Knob down", "Knob up", "Knob down", "Knob up", "Knob click"}));
    EXPECT_EQ(clicks, Log{});
}

}  // namespace
}  // namespace gr::testing
