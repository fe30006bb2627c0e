#pragma once
// The game window with its OpenGL 3.3 core context (SDL2 + libepoxy).
// Window events are handled here: resizes update Screen, focus changes and minimising go
// to Application::NotifyFocus / NotifyPause, closing asks the loop to stop.
#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowOptions {
    std::string title = "bikegame";
    int width = 1280;        // client area (px)
    int height = 720;        // client area (px)
    bool resizable = true;
    bool hidden = false;     // no visible window (screenshots, tests)
    bool fullscreen = false; // desktop-sized borderless
    // OpenIfAvailable calls this once the display is known to be usable, with its DPI, just
    // before creating the window: work that needs only the display can run beside that.
    std::function<void(float dpi)> onDisplayKnown;
};

class Window {
public:
    using EventHandler = std::function<void(const SDL_Event&)>;

    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False with a reason when no window or GL 3.3 context can be made here.
    bool Open(const WindowOptions& options, std::string& reason);
    void Close();
    bool isOpen() const;

    // Drawable size (px).
    int width() const;
    int height() const;
    float dpi() const;          // 96 when the display does not say
    float refreshRate() const;  // Hz; 60 when the display does not say
    std::string videoDriver() const;

    // 0 off, 1 every refresh, 2+ every n-th (the extra waiting is the frame loop's).
    // Returns whether the driver took a swap interval; offscreen drivers do not.
    bool SetVSync(int vSyncCount);
    bool vsyncApplied() const;
    int vSyncCount() const;
    void SwapBuffers();

    // Reads every pending event. Each goes to the UI hook, then to `handler`.
    // Returns false once the window was asked to close.
    bool PumpEvents(const EventHandler& handler = {});
    bool closeRequested() const;
    bool minimised() const;
    // The UI layer's event hook (set by the renderer).
    void SetUiEventHook(EventHandler hook);

    SDL_Window* sdlWindow() const;
    void* glContext() const;

    // Whether a window can be opened here, tried with a small hidden window. Without
    // `allowOffscreen`, SDL's offscreen and dummy drivers count as "no display" unless
    // SDL_VIDEODRIVER asked for them.
    // Opens the window when Available would say yes, in one go: the game's start needs no
    // throw-away probe window before its own. Null with a reason otherwise.
    static std::unique_ptr<Window> OpenIfAvailable(const WindowOptions& options, std::string& reason,
                                                   bool allowOffscreen);
    static bool Available(std::string& reason, bool allowOffscreen);

private:
    // Makes the window and context without touching Screen (probes use it too).
    bool Create(const WindowOptions& options, std::string& reason);
    void HandleWindowEvent(const SDL_Event& event);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
