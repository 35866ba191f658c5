/*
 * Collects player input in a queue and turns it into one steady picture per frame. Window events
 * and injected ones all become queue entries; NewFrame clears what belonged to the last frame,
 * then applies the entries in order. Touches are kept twice: as one current state per finger, and
 * as the full list of this frame's events.
 */
#include "engine/platform/Input.h"

#include <algorithm>

namespace engine {

Input& Input::Current() {
    static Input input;
    return input;
}

void Input::SetScreenSize(int widthPixels, int heightPixels) {
    // At least 1 each way, because ToScreen divides by this size.
    windowSize_ = Vector2(std::max(widthPixels, 1), std::max(heightPixels, 1));
}

Vector2 Input::ToScreen(const Vector2& p) const {
    // In a 960x1600 window, pixel (480, 800) becomes (240, 400).
    return p * Vector2(kReferenceWidth, kReferenceHeight) / windowSize_;
}

Vector2 Input::ToWindow(const Vector2& p) const {
    return p * windowSize_ / Vector2(kReferenceWidth, kReferenceHeight);
}

void Input::NewFrame() {
    // Lifted fingers must go before the next line overwrites the phases that mark them.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
    touchEvents_.clear();
    swipes_.clear();
    doubleTaps_ = 0;
    backPressed_ = false;
    textTyped_.clear();
    for (const Event& event : queue_) Apply(event);
    queue_.clear();
}

// The window size is kept, so coordinates still map correctly afterwards.
void Input::Reset() {
    queue_.clear();
    touches_.clear();
    touchEvents_.clear();
    swipes_.clear();
    doubleTaps_ = 0;
    backPressed_ = false;
    quitRequested_ = false;
    textInputWanted_ = false;
    textTyped_.clear();
}

void Input::Apply(const Event& event) {
    switch (event.kind) {
    case Kind::Swipe: swipes_.push_back(event.swipe); return;
    case Kind::DoubleTap: ++doubleTaps_; return;
    case Kind::Back: backPressed_ = true; return;
    case Kind::Text: textTyped_ += event.text; return;
    case Kind::Touch: break;
    }
    const Touch& e = event.touch;
    auto finger = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.fingerId; });
    if (e.phase == TouchPhase::Began) {
        if (finger == touches_.end()) {
            touches_.push_back(e);
        } else {
            *finger = e;  // a press without the release before it: start over
        }
    } else {
        if (finger == touches_.end()) return;  // moves or releases of a finger never pressed
        // A finger that began this frame keeps reporting Began until it moves on next frame.
        const bool beganNow = finger->phase == TouchPhase::Began && e.phase == TouchPhase::Moved;
        finger->position = e.position;
        finger->screenPosition = e.screenPosition;
        // A press and release in one frame leaves the finger at Ended; its Began shows only in
        // touchEvents_.
        if (!beganNow) finger->phase = e.phase;
    }
    touchEvents_.push_back(e);
}

void Input::QueueTouchPixels(TouchPhase phase, float x, float y, int fingerId) {
    Event event{Kind::Touch, {}, SwipeDirection::Left, {}};
    event.touch.fingerId = fingerId;
    event.touch.phase = phase;
    event.touch.position = Vector2(x, y);
    // Mapped with the window size at queueing time; a later resize does not change events already
    // waiting.
    event.touch.screenPosition = ToScreen(event.touch.position);
    queue_.push_back(event);
}

void Input::InjectTouch(TouchPhase phase, float x, float y, int fingerId) {
    const Vector2 window = ToWindow(Vector2(x, y));
    QueueTouchPixels(phase, window.x, window.y, fingerId);
    queue_.back().touch.screenPosition = Vector2(x, y);  // exact, whatever the rounding of the mapping
}

void Input::InjectSwipe(SwipeDirection direction) { queue_.push_back({Kind::Swipe, {}, direction, {}}); }
void Input::InjectDoubleTap() { queue_.push_back({Kind::DoubleTap, {}, SwipeDirection::Left, {}}); }
void Input::InjectBack() { queue_.push_back({Kind::Back, {}, SwipeDirection::Left, {}}); }
void Input::InjectText(std::string_view utf8) {
    queue_.push_back({Kind::Text, {}, SwipeDirection::Left, std::string(utf8)});
}
// Takes effect at once, not through the queue, and lasts until Reset.
void Input::RequestQuit() { quitRequested_ = true; }

bool Input::Swiped(SwipeDirection direction) const {
    return std::find(swipes_.begin(), swipes_.end(), direction) != swipes_.end();
}

}  // namespace engine
