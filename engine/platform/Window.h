#pragma once
#include "engine/render/GlApi.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class Input;

struct WindowOptions {
    std::string title = "Zorbavel";
    int width = 480;  // portrait, like the phone
    int height = 800;
    bool resizable = true;
    bool vsync = true;
    bool tryGles = true;  // OpenGL ES 3.0 first; false asks for desktop GL 3.3 core straight away
    // No display needed: SDL's off-screen video driver with a hidden window (Mesa llvmpipe
    // in CI). Frames are read back with RenderSystem::ReadPixels before Swap.
    bool offscreen = false;
};

// An SDL2 window with its GL context: OpenGL ES 3.0 if the driver offers it, else desktop
// GL 3.3 core. One window per process; it must outlive everything that draws with GL.
class Window {
public:
    // Null (with the reason in `error`) when no window or no suitable GL context can be made.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Moves pending SDL events into `input` (mouse as finger 0, touches, keys, quit, resizes),
    // then starts the input's new frame.
    void PollEvents(Input& input);
    void Swap();

    int width() const { return width_; }  // window coordinates
    int height() const { return height_; }
    int drawableWidth() const;  // pixels of the default framebuffer
    int drawableHeight() const;

    bool isGles() const { return gles_; }
    bool offscreen() const { return offscreen_; }
    const std::string& glVersion() const { return glVersion_; }  // GL_VERSION of the context
    // Finds GL functions of this context (SDL_GL_GetProcAddress).
    GlLoadFunction glLoader() const;

private:
    Window() = default;
    bool CreateContext(const WindowOptions& options, bool gles, std::string* error);
    void DestroyContext();
    // SDL finger ids are arbitrary; the game sees small numbers from 1 (0 is the mouse).
    int FingerNumber(std::int64_t sdlFinger);
    void ReleaseFinger(std::int64_t sdlFinger);

    static constexpr int kMaxFingers = 10;
    static constexpr std::int64_t kNoFinger = std::numeric_limits<std::int64_t>::min();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool offscreen_ = false;
    int width_ = 0;
    int height_ = 0;
    std::string glVersion_;
    // SDL's off-screen driver: a pbuffer, whose swap neither flushes nor waits for anything.
    struct OffscreenPacing {
        GLsync (*fenceSync)(GLenum, GLbitfield) = nullptr;
        GLenum (*clientWaitSync)(GLsync, GLbitfield, GLuint64) = nullptr;
        void (*deleteSync)(GLsync) = nullptr;
        void (*flush)() = nullptr;
        GLsync inFlight = nullptr;
    };
    std::unique_ptr<OffscreenPacing> pacing_;
    std::int64_t fingers_[kMaxFingers] = {kNoFinger, kNoFinger, kNoFinger, kNoFinger, kNoFinger,
                                          kNoFinger, kNoFinger, kNoFinger, kNoFinger, kNoFinger};
};

}  // namespace engine
