/*
 * Passes each input event to two listeners in turn: the UI's current pointer dispatch, then the
 * joystick's finger. The finger gets every event, even one the UI has used or one without a UI to
 * take it.
 */
#include "app/AppPointer.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/PointerInput.h"

namespace gr {

void AppPointer::Feed(const InputEvent& event) {
    FeedUi(event);
    finger->Feed(event);
}

void AppPointer::FeedUi(const InputEvent& event) {
    PointerInput* ui = PointerInput::Current();
    if (ui == nullptr) return;
    // Event positions count from the top-left corner; the conversion needs the screen height,
    // which the finger holds.
    const glm::vec2 at = ScreenPointFromTopLeft({event.x, event.y}, finger->ScreenHeight());
    switch (event.type) {
        case InputEventType::MouseDown:
            // Button 0 alone presses and releases; a mouse move is passed on whatever is held.
            if (event.button == 0) ui->PointerDown(kMousePointerId, at);
            break;
        case InputEventType::MouseUp:
            if (event.button == 0) ui->PointerUp(kMousePointerId, at);
            break;
        case InputEventType::MouseMove:
            ui->PointerMove(kMousePointerId, at);
            break;
        case InputEventType::TouchBegin:
            ui->PointerDown(event.pointerId, at);
            break;
        case InputEventType::TouchMove:
            ui->PointerMove(event.pointerId, at);
            break;
        case InputEventType::TouchEnd:
            ui->PointerUp(event.pointerId, at);
            break;
        case InputEventType::TouchCancel:
            ui->PointerCancel(event.pointerId);
            break;
        default:
            break;
    }
}

}  // namespace gr
