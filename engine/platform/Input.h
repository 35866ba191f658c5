#pragma once
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };
enum class SwipeDirection : std::uint8_t { Left, Right, Up, Down };

// One finger. Positions have their origin at the top left corner, y down: `position` in
// window pixels, `screenPosition` in the 480x800 reference screen the game lays out against.
struct Touch {
    int fingerId = 0;  // the mouse is finger 0
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0.0f};
    Vector2 screenPosition{0.0f};
};

// What the player did, gathered once per frame. Events arrive from the window (mouse, touch,
// keys) or are injected by scripts and tests; either way they are queued and take effect at
// the next NewFrame(), so a frame sees a stable picture. Window::PollEvents calls NewFrame().
class Input {
public:
    static constexpr float kReferenceWidth = 480.0f;
    static constexpr float kReferenceHeight = 800.0f;

    static Input& Current();

    // Window size in pixels, for mapping between window and reference coordinates.
    void SetScreenSize(int widthPixels, int heightPixels);
    Vector2 ToScreen(const Vector2& windowPixels) const;
    Vector2 ToWindow(const Vector2& screenPosition) const;

    // Applies the queued events: fingers that ended last frame are gone, the others turn
    // Stationary unless they move again; last frame's swipes, taps and back presses clear.
    void NewFrame();
    // Forgets every finger, queued event and flag (a new scene, a test).
    void Reset();

    // Injection, in reference-screen coordinates (the coordinates of scripts).
    void InjectTouch(TouchPhase phase, float x, float y, int fingerId = 0);
    void InjectSwipe(SwipeDirection direction);
    void InjectDoubleTap();
    void InjectBack();
    // Typed text (UTF-8); "\b" is a backspace, "\n" the enter key.
    void InjectText(std::string_view utf8);
    void RequestQuit();

    // A text field has the focus: the window then delivers typed text, not key shortcuts.
    void SetTextInputWanted(bool wanted) { textInputWanted_ = wanted; }
    bool textInputWanted() const { return textInputWanted_; }
    const std::string& textTyped() const { return textTyped_; }

    // Window events, in window pixels.
    void QueueTouchPixels(TouchPhase phase, float x, float y, int fingerId);

    // Fingers down (or lifted) this frame, Unity-style: one entry per finger.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(index); }
    const std::vector<Touch>& touches() const { return touches_; }
    // Every touch event of this frame in order, including a press and release in one frame.
    const std::vector<Touch>& touchEvents() const { return touchEvents_; }

    const std::vector<SwipeDirection>& swipes() const { return swipes_; }
    bool Swiped(SwipeDirection direction) const;
    bool doubleTapped() const { return doubleTaps_ > 0; }
    bool backPressed() const { return backPressed_; }
    // The back key's press of this frame, taken by the one handler that answers it: a page opened
    // by that answer sees no press in the same frame, so one press answers one thing.
    bool TakeBack() { return std::exchange(backPressed_, false); }
    bool quitRequested() const { return quitRequested_; }

private:
    enum class Kind : std::uint8_t { Touch, Swipe, DoubleTap, Back, Text };
    struct Event {
        Kind kind;
        Touch touch;
        SwipeDirection swipe;
        std::string text;
    };
    void Apply(const Event& event);

    Vector2 windowSize_{kReferenceWidth, kReferenceHeight};
    std::vector<Event> queue_;
    std::vector<Touch> touches_;
    std::vector<Touch> touchEvents_;
    std::vector<SwipeDirection> swipes_;
    int doubleTaps_ = 0;
    bool backPressed_ = false;
    bool quitRequested_ = false;
    bool textInputWanted_ = false;
    std::string textTyped_;
};

}  // namespace engine
