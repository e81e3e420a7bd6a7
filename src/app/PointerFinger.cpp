/*
 * Turns a stream of mouse and touch events into one finger whose phase holds steady for a frame.
 * Feed starts a press from whichever source comes first, then passes on moves and releases that
 * Owns matches to that source. These handlers change phase and position, and EndFrame moves the
 * state on once the frame has read it. The order therefore matters: feed the events, run the
 * frame, then call EndFrame.
 */
#include "app/PointerFinger.h"

namespace gr {

bool PointerFinger::Owns(const InputEvent& event) const {
    switch (event.type) {
        case InputEventType::MouseDown:
        case InputEventType::MouseUp:
            return source == Source::Mouse && event.button == 0;
        case InputEventType::MouseMove:
            return source == Source::Mouse;
        case InputEventType::TouchMove:
        case InputEventType::TouchEnd:
        case InputEventType::TouchCancel:
            return source == Source::Touch && event.pointerId == touchId;
        default:
            return false;
    }
}

void PointerFinger::Feed(const InputEvent& event) {
    switch (event.type) {
        case InputEventType::MouseDown:
            if (event.button == 0) Press(Source::Mouse, 0, ToTouch(event));
            return;
        case InputEventType::TouchBegin:
            Press(Source::Touch, event.pointerId, ToTouch(event));
            return;
        default:
            break;
    }
    // Presses have returned by now, so what remains must belong to the finger that is down. With
    // touch 3 held, a TouchMove from touch 5 or a MouseMove stops here.
    if (!down || !Owns(event)) return;
    switch (event.type) {
        case InputEventType::MouseMove:
        case InputEventType::TouchMove:
            Drag(ToTouch(event));
            break;
        case InputEventType::MouseUp:
        case InputEventType::TouchEnd:
            Release(ToTouch(event));
            break;
        case InputEventType::TouchCancel:
            Cancel();
            break;
        default:
            break;
    }
}

void PointerFinger::Press(Source from, int pointerId, glm::vec2 at) {
    if (down) return;  // a second button or finger is not the finger
    down = true;
    phase = TouchPhase::Began;
    position = at;
    // Starting both positions equal means a held press reads as Stationary, not as a move from an
    // older touch.
    lastFramePosition = at;
    releaseAfterBegan = false;
    source = from;
    touchId = pointerId;
}

void PointerFinger::Drag(glm::vec2 at) {
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled || releaseAfterBegan) return;
    position = at;
    // The frame it began reports Began wherever it went since.
    if (phase != TouchPhase::Began)
        phase = position == lastFramePosition ? TouchPhase::Stationary : TouchPhase::Moved;
}

void PointerFinger::Release(glm::vec2 at) {
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled || releaseAfterBegan) return;
    // Ending at once would overwrite Began before the frame saw it, so the release point is parked
    // for EndFrame.
    if (phase == TouchPhase::Began) {
        releaseAfterBegan = true;
        releasePosition = at;
        return;
    }
    position = at;
    phase = TouchPhase::Ended;
}

void PointerFinger::Cancel() {
    if (!down) return;
    // A cancel overrides a parked release: the frame sees Canceled, not Ended.
    releaseAfterBegan = false;
    phase = TouchPhase::Canceled;
}

void PointerFinger::EndFrame() {
    if (!down) return;
    // This test comes before the parked release below. In the other order, an Ended set there
    // would be cleared in the same call and no frame would see it.
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        down = false;
        source = Source::None;
        return;
    }
    if (releaseAfterBegan) {
        releaseAfterBegan = false;
        position = releasePosition;
        phase = TouchPhase::Ended;
        return;
    }
    lastFramePosition = position;
    phase = TouchPhase::Stationary;
}

}  // namespace gr
