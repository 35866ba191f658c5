/*
 * Opens an SDL window with an OpenGL context, feeds the window's events to an Input, and presents
 * frames. Opening starts the video subsystem, tries a GLES 3.0 context if allowed and falls back
 * to GL 3.3 core; when neither can be had, the caller gets null and an error text. Polling turns
 * mouse, finger and key events into touches, swipes, text and back presses, then starts Input's
 * new frame. The window size kept here follows resize events and scales finger positions. On the
 * off-screen driver, swapping also waits on GL fences so that frames do not queue up without
 * bound.
 */
#include "engine/platform/Window.h"

#include "engine/platform/Input.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

namespace {
// Mesa's libraries unloaded when SDL closes its GL context take their globals with them before
// the leak check runs, which reads as a leak. Sanitized builds keep them loaded for good.
void KeepGlDriversLoaded() {
    // A static initialiser runs once per process, so opening further windows does not load the
    // libraries again.
    static const bool pinned = [] {
        // The results are ignored: a library missing on this machine is simply skipped.
        // RTLD_NODELETE keeps a loaded one mapped even after its last handle is closed.
        for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libGL.so.1", "libOpenGL.so.0",
                                    "libGLX_mesa.so.0", "libglapi.so.0", "libGLdispatch.so.0"})
            dlopen(library, RTLD_NOW | RTLD_NODELETE);
        for (const char* driver : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                   "/usr/lib/aarch64-linux-gnu/dri/swrast_dri.so", "/usr/lib64/dri/swrast_dri.so",
                                   "/usr/lib/dri/swrast_dri.so"})
            if (dlopen(driver, RTLD_NOW | RTLD_NODELETE)) break;
        return true;
    }();
    (void)pinned;
}
}  // namespace
#endif

namespace engine {
namespace {

// Longer than any frame: a stuck driver does not hang the game.
constexpr GLuint64 kFrameWaitNanoseconds = 2'000'000'000;

void* LoadGlFunction(const char* name) { return SDL_GL_GetProcAddress(name); }

// Call this straight after the failing SDL call, since a later one may replace the text
// SDL_GetError returns.
std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

// Writes `direction` only when it returns true. Scancodes name physical key positions, so W, A, S
// and D stay in the same place on other keyboard layouts.
bool SwipeKey(SDL_Scancode key, SwipeDirection& direction) {
    switch (key) {
    case SDL_SCANCODE_LEFT: case SDL_SCANCODE_A: direction = SwipeDirection::Left; return true;
    case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_D: direction = SwipeDirection::Right; return true;
    case SDL_SCANCODE_UP: case SDL_SCANCODE_W: direction = SwipeDirection::Up; return true;
    case SDL_SCANCODE_DOWN: case SDL_SCANCODE_S: direction = SwipeDirection::Down; return true;
    default: return false;
    }
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string* error) {
#if defined(__SANITIZE_ADDRESS__)
    KeepGlDriversLoaded();
#endif
    // Must come before SDL_InitSubSystem, which picks the video driver. The last argument
    // overwrites a value already set, and the variable stays set for the rest of the process.
    if (options.offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Touches are handled as touches; no mouse events synthesised from them (and vice versa).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SdlError("SDL video");
        return nullptr;
    }
    // Created only once the video subsystem is up, because the destructor quits it: each early
    // return below relies on that pairing.
    std::unique_ptr<Window> window(new Window());
    window->offscreen_ = options.offscreen;
    // With no display SDL falls back by itself to its off-screen driver: a window nobody sees,
    // unless that driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    // SDL_GetHint also looks at the environment variable of the same name, so a driver chosen
    // there counts as asked for. The value may be a comma-separated list, hence the substring
    // search.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!options.offscreen && driver && std::strcmp(driver, "offscreen") == 0 &&
        !(asked && std::strstr(asked, "offscreen"))) {
        if (error) *error = "no display to show a window on";
        return nullptr;  // the destructor quits the video subsystem
    }
    std::string esError = "not tried";
    // A failed attempt leaves no window or context behind, so the second one starts from nothing.
    // With tryGles off, esError still reads "not tried" in the combined message.
    if (!options.tryGles || !window->CreateContext(options, true, &esError)) {
        std::string coreError;
        if (!window->CreateContext(options, false, &coreError)) {
            if (error) *error = "no OpenGL ES 3.0 (" + esError + ") nor GL 3.3 core (" + coreError + ")";
            return nullptr;  // the destructor quits the video subsystem
        }
    }
    // Acts on the current context, so it has to follow CreateContext. An interval of 0 swaps
    // without waiting for the display's refresh.
    SDL_GL_SetSwapInterval(options.vsync && !options.offscreen ? 1 : 0);
    // Unflushed, a pbuffer's frames pile up in the driver; flushed but unpaced, a loop that
    // issues faster than the software rasteriser draws still queues dozens of them. A swap
    // chain lets one frame be drawn while the next is issued: so does Swap here.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::strcmp(driver, "offscreen") == 0) {
        auto pacing = std::make_unique<OffscreenPacing>();
        pacing->fenceSync = reinterpret_cast<decltype(pacing->fenceSync)>(SDL_GL_GetProcAddress("glFenceSync"));
        pacing->clientWaitSync =
            reinterpret_cast<decltype(pacing->clientWaitSync)>(SDL_GL_GetProcAddress("glClientWaitSync"));
        pacing->deleteSync = reinterpret_cast<decltype(pacing->deleteSync)>(SDL_GL_GetProcAddress("glDeleteSync"));
        pacing->flush = reinterpret_cast<decltype(pacing->flush)>(SDL_GL_GetProcAddress("glFlush"));
        // All four functions or none: without pacing_, Swap only swaps.
        if (pacing->fenceSync && pacing->clientWaitSync && pacing->deleteSync && pacing->flush)
            window->pacing_ = std::move(pacing);
    }
    // The window may not have the size asked for, so it is read back. These are window units, the
    // ones SDL's mouse events use, not drawable pixels.
    SDL_GetWindowSize(window->window_, &window->width_, &window->height_);
    return window;
}

bool Window::CreateContext(const WindowOptions& options, bool gles, std::string* error) {
    // Drops whatever an earlier attempt set. The attributes below must be in place before
    // SDL_CreateWindow, because the window's pixel format is chosen from them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        if (error) *error = SdlError("window");
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // The error text is taken before the clean-up, whose own SDL calls could replace it.
        if (error) *error = SdlError("context");
        DestroyContext();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    using GetStringFn = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* version = getString ? getString(GL_VERSION) : nullptr;
    if (!version) {
        if (error) *error = "context without GL_VERSION";
        DestroyContext();
        return false;
    }
    glVersion_ = reinterpret_cast<const char*>(version);
    gles_ = gles;
    return true;
}

// The order matters: deleting the fence needs the context still alive, and the context goes before
// its window. Clearing the pointers makes a second call harmless, as when the destructor runs
// after a failed CreateContext.
void Window::DestroyContext() {
    if (pacing_ && pacing_->inFlight) pacing_->deleteSync(pacing_->inFlight);
    pacing_.reset();
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

Window::~Window() {
    DestroyContext();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// In pixels, which on a high-density display can exceed the window units of width_: a window 400
// wide at double density has a drawable 800 wide.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

GlLoadFunction Window::glLoader() const { return &LoadGlFunction; }

// Maps SDL's finger id to a small number that holds while the finger is down. Numbers start at 1,
// as PollEvents uses 0 for the mouse. The scan goes on past a free slot because the finger may
// already sit in a later one; a new finger then takes the first free slot, so index 1 gives number
// 2.
int Window::FingerNumber(std::int64_t sdlFinger) {
    int free = -1;
    for (int i = 0; i < kMaxFingers; ++i) {
        if (fingers_[i] == sdlFinger) return i + 1;
        if (free < 0 && fingers_[i] == kNoFinger) free = i;
    }
    if (free < 0) return kMaxFingers;  // more fingers than a phone reports: share the last number
    fingers_[free] = sdlFinger;
    return free + 1;
}

void Window::ReleaseFinger(std::int64_t sdlFinger) {
    for (std::int64_t& f : fingers_)
        if (f == sdlFinger) f = kNoFinger;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
    if (!pacing_) return;
    // This fence marks the end of the frame just issued. The wait below is for the previous
    // frame's fence, so when Swap returns, frame 5 may still be drawing but frame 4 is done,
    // unless the wait ran out. The first Swap has nothing to wait for.
    GLsync issued = pacing_->fenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    pacing_->flush();
    if (pacing_->inFlight) {
        // No flush flag is needed, since the Swap that made this fence flushed it. The result is
        // ignored: after two seconds the fence is dropped and the game goes on.
        pacing_->clientWaitSync(pacing_->inFlight, 0, kFrameWaitNanoseconds);
        pacing_->deleteSync(pacing_->inFlight);
    }
    pacing_->inFlight = issued;
}

void Window::PollEvents(Input& input) {
    input.SetScreenSize(width_, height_);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: input.RequestQuit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // Stored at once, so finger events later in this same loop are scaled by the new
                // size.
                width_ = e.window.data1;
                height_ = e.window.data2;
                input.SetScreenSize(width_, height_);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            input.QueueTouchPixels(e.type == SDL_MOUSEBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended,
                                   static_cast<float>(e.button.x), static_cast<float>(e.button.y), 0);
            break;
        case SDL_MOUSEMOTION:
            // Motion counts as a touch only while the left button is held; plain hovering is
            // dropped.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
            input.QueueTouchPixels(TouchPhase::Moved, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), 0);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                              : TouchPhase::Moved;
            // SDL gives finger positions as fractions of the window: 0.5 in a window 400 wide
            // becomes 200. The finger is released only after its Ended touch is queued, so that
            // touch still carries its number.
            input.QueueTouchPixels(phase, e.tfinger.x * width_, e.tfinger.y * height_, FingerNumber(e.tfinger.fingerId));
            if (phase == TouchPhase::Ended) ReleaseFinger(e.tfinger.fingerId);
            break;
        }
        case SDL_TEXTINPUT:
            if (input.textInputWanted()) input.InjectText(e.text.text);
            break;
        case SDL_KEYDOWN: {
            const SDL_Scancode key = e.key.keysym.scancode;
            // Escape and the back key go on to the code below even while a field takes text, so
            // back keeps working.
            if (input.textInputWanted() && key != SDL_SCANCODE_ESCAPE && key != SDL_SCANCODE_AC_BACK) {
                // Backspace and Enter produce no text event, so they are passed on as control
                // characters. This happens before the repeat check, so a held Backspace keeps
                // deleting.
                if (key == SDL_SCANCODE_BACKSPACE) input.InjectText("\b");
                if (key == SDL_SCANCODE_RETURN || key == SDL_SCANCODE_KP_ENTER) input.InjectText("\n");
                break;  // letters arrive as text, not as swipes
            }
            // Outside text entry a held key acts once, however long it is down.
            if (e.key.repeat) break;
            SwipeDirection direction;
            if (key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_AC_BACK) {
                input.InjectBack();
            } else if (key == SDL_SCANCODE_SPACE) {
                input.InjectDoubleTap();
            } else if (SwipeKey(key, direction)) {
                input.InjectSwipe(direction);
            }
            break;
        }
        default: break;
        }
    }
    // The on-screen keyboard (or desktop text events) only while a field wants them.
    if (input.textInputWanted() != (SDL_IsTextInputActive() == SDL_TRUE)) {
        if (input.textInputWanted()) SDL_StartTextInput(); else SDL_StopTextInput();
    }
    // Comes last, once all events of this poll have been handed over.
    input.NewFrame();
}

}  // namespace engine
