// Input gathered per frame: injected events, and SDL events turned into fingers, swipes and keys.
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "tests/engine/GlDriversLoaded.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::Input;
using engine::SwipeDirection;
using engine::TouchPhase;
using engine::Vector2;

// The fixture's 960 x 1600 screen makes each injected unit two pixels. Began at (100, 200)
// therefore reads back unchanged as screenPosition and as (200, 400) in position.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { input.SetScreenSize(960, 1600); }  // twice the reference screen
    Input input;
};

TEST_F(InputTest, FingerGoesFromBeganThroughMovedAndStationaryToEndedThenLeaves) {
    input.InjectTouch(TouchPhase::Began, 100, 200);
    EXPECT_EQ(input.touchCount(), 0) << "queued until the next frame";
    input.NewFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).screenPosition, Vector2(100, 200));
    EXPECT_EQ(input.GetTouch(0).position, Vector2(200, 400));

    input.InjectTouch(TouchPhase::Moved, 120, 200);
    input.NewFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).screenPosition, Vector2(120, 200));
    // Nothing was injected for this frame, so a finger that is still down turns from Moved to
    // Stationary by itself.
    input.NewFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.InjectTouch(TouchPhase::Ended, 130, 210);
    // A lifted finger stays listed for the one frame that reports Ended, so game code can react to
    // it; the NewFrame after that drops it.
    input.NewFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.NewFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameKeepsBothEventsAndTheFingersApart) {
    input.InjectTouch(TouchPhase::Began, 10, 10);
    input.InjectTouch(TouchPhase::Began, 300, 700, 2);
    // Given without an id, like the first Began, so it lifts that same finger and leaves finger 2
    // down.
    input.InjectTouch(TouchPhase::Ended, 10, 10);
    input.InjectTouch(TouchPhase::Moved, 50, 50, 7);  // a finger never pressed is ignored
    input.NewFrame();
    // Four injections leave three events, because the move of the unpressed finger 7 is dropped.
    ASSERT_EQ(input.touchEvents().size(), 3u);
    EXPECT_EQ(input.touchEvents()[0].phase, TouchPhase::Began);
    EXPECT_EQ(input.touchEvents()[2].phase, TouchPhase::Ended);
    ASSERT_EQ(input.touchCount(), 2);
    // A touch holds only its finger's latest phase, so a tap that starts and ends within one frame
    // shows as Ended here. Its Began can be seen in touchEvents alone.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).fingerId, 2);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    input.NewFrame();
    // Finger 2 moves from index 1 to index 0 once the first finger leaves. An index is good for
    // one frame only; follow a finger by its fingerId.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 2);
    // The list holds what arrived for this frame, so a finger that is merely held adds nothing to
    // it.
    EXPECT_TRUE(input.touchEvents().empty());
}

TEST_F(InputTest, GesturesAndTheBackKeyLastOneFrame) {
    input.InjectSwipe(SwipeDirection::Left);
    input.InjectSwipe(SwipeDirection::Up);
    input.InjectDoubleTap();
    input.InjectBack();
    input.NewFrame();
    EXPECT_TRUE(input.Swiped(SwipeDirection::Left));
    EXPECT_TRUE(input.Swiped(SwipeDirection::Up));
    EXPECT_FALSE(input.Swiped(SwipeDirection::Right));
    EXPECT_TRUE(input.doubleTapped());
    EXPECT_TRUE(input.backPressed());
    // With nothing queued, this frame must clear the swipes, the double tap and the back key.
    input.NewFrame();
    EXPECT_TRUE(input.swipes().empty());
    EXPECT_FALSE(input.doubleTapped());
    EXPECT_FALSE(input.backPressed());
}

TEST(WindowInputTest, SdlEventsBecomeFingersSwipesTapsBackAndQuit) {
    rendertest::KeepGlDriversLoaded();
    engine::WindowOptions options;
    options.offscreen = true;
    // Half of 480 x 800 on each side, so here a window pixel is two screen units, the reverse of
    // the fixture's scale.
    options.width = 240;
    options.height = 400;
    std::string error;
    auto window = engine::Window::Open(options, &error);
    ASSERT_TRUE(window) << error;
    Input input;

    auto key = [](SDL_Scancode code) {
        // Zeroed so that the fields left unset, such as the key's repeat flag, hold no garbage.
        // SDL_PushEvent copies the event into its queue, so a local one will do.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    };
    const struct {
        SDL_Scancode key;
        SwipeDirection swipe;
    } swipes[] = {{SDL_SCANCODE_LEFT, SwipeDirection::Left}, {SDL_SCANCODE_A, SwipeDirection::Left},
                  {SDL_SCANCODE_RIGHT, SwipeDirection::Right}, {SDL_SCANCODE_D, SwipeDirection::Right},
                  {SDL_SCANCODE_UP, SwipeDirection::Up}, {SDL_SCANCODE_W, SwipeDirection::Up},
                  {SDL_SCANCODE_DOWN, SwipeDirection::Down}, {SDL_SCANCODE_S, SwipeDirection::Down}};
    for (const auto& s : swipes) {
        key(s.key);
        window->PollEvents(input);
        // PollEvents also starts the input's new frame: no NewFrame is called here, yet the swipe
        // of the previous key is gone. The assertion also guards the index below.
        ASSERT_EQ(input.swipes().size(), 1u) << SDL_GetScancodeName(s.key);
        EXPECT_EQ(input.swipes()[0], s.swipe) << SDL_GetScancodeName(s.key);
    }
    key(SDL_SCANCODE_SPACE);
    window->PollEvents(input);
    EXPECT_TRUE(input.doubleTapped());
    for (SDL_Scancode back : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        key(back);
        window->PollEvents(input);
        EXPECT_TRUE(input.backPressed()) << SDL_GetScancodeName(back);
    }

    // Mouse coordinates are window pixels, the opposite of InjectTouch, which takes screen units.
    // The left button acts as finger 0, and (60, 100) doubles to (120, 200) in screenPosition.
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 60;
    press.button.y = 100;
    SDL_PushEvent(&press);
    window->PollEvents(input);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vector2(60, 100));
    EXPECT_EQ(input.GetTouch(0).screenPosition, Vector2(120, 200));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    window->PollEvents(input);
    EXPECT_TRUE(input.quitRequested());
}

}  // namespace
