/*
 * Owns an SDL window, its OpenGL 3.3 core context and the event pump. Create does the set-up that
 * can fail and undoes it on each failure; Open also publishes the size and dpi to Screen.
 * PumpEvents then keeps the cached state current, passing size changes to Screen and focus and
 * pause changes to Application. References to SDL's video subsystem tie this together: Create
 * takes one that Close returns, and OpenIfAvailable holds another from its driver check until the
 * window is open.
 */
#include "platform/render/Window.h"

#include <cstdlib>
#include <string_view>

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/render/Screen.h"

namespace engine {

namespace {
constexpr float kDefaultDpi = 96.0f;
constexpr float kDefaultRefresh = 60.0f;

bool IsHeadlessDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// SDL's video subsystem is reference counted; every successful init is paired with a quit.
bool InitVideo(std::string& reason) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        reason = fmt::format("no display available: SDL video could not start ({})", SDL_GetError());
        return false;
    }
    return true;
}

// Once a GL window has worked, video and the GL library stay loaded for the process:
// unloading the driver on every close is slow, and Mesa leaves its allocations unreachable
// once unloaded, which leak checkers then report against the game.
void KeepVideoLoaded() {
    // This reference is never given back, so QuitVideo calls that match their inits cannot bring
    // the count to zero. The flag turns true only once the reference is taken, so a failed attempt
    // is repeated at the next Create.
    static bool kept = false;
    if (kept || SDL_GL_LoadLibrary(nullptr) != 0) return;
    kept = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

void QuitVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }

void RequestCoreContext() {
    // SDL keeps these attributes for the whole process, so values set earlier would otherwise
    // carry over into this context.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene draws into the renderer's own framebuffer; the window only takes colour.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}
}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::uint32_t id = 0;
    int width = 0;
    int height = 0;
    float dpi = kDefaultDpi;
    float refresh = kDefaultRefresh;
    int vSyncCount = -1;  // not set yet
    bool vsyncApplied = false;
    bool closeRequested = false;
    bool minimised = false;
    bool focused = true;
    EventHandler uiHook;
    std::string driver;
};

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options, std::string& reason) {
    if (!Create(options, reason)) return false;
    Screen::SetSize(impl_->width, impl_->height);
    Screen::SetDpi(impl_->dpi);
    // glGetString needs a current context; SDL_GL_CreateContext made the new one current.
    Debug::Log(fmt::format("window {}x{} on '{}', OpenGL {} ({})", impl_->width, impl_->height, impl_->driver,
                           reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                           reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
    return true;
}

bool Window::Create(const WindowOptions& options, std::string& reason) {
    // Allows a second call on the same object. Closing an open window also drops its UI hook,
    // which then has to be set again.
    Close();
    if (!InitVideo(reason)) return false;
    // SDL returns null when no driver is active, and a std::string must not be built from null.
    impl_->driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    RequestCoreContext();
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    // This mode takes the desktop's size, so the requested width and height do not decide the
    // final one.
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!window) {
        // The message is put together before the clean-up, as further SDL calls may replace the
        // last error.
        reason = fmt::format("could not open a window with the '{}' video driver: {}", impl_->driver, SDL_GetError());
        QuitVideo();
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        reason = fmt::format("could not create an OpenGL 3.3 core context with the '{}' video driver: {}",
                             impl_->driver, SDL_GetError());
        SDL_DestroyWindow(window);
        QuitVideo();
        return false;
    }
    // epoxy gives ten times the major version plus the minor one: 3.2 arrives as 32, is refused,
    // and is reported as 32 / 10 and 32 % 10.
    if (epoxy_gl_version() < 33) {
        reason = fmt::format("the OpenGL context is version {}.{}; 3.3 is needed", epoxy_gl_version() / 10,
                             epoxy_gl_version() % 10);
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        QuitVideo();
        return false;
    }
    KeepVideoLoaded();
    // The members are filled only after the last failure exit, so a failed Create leaves the
    // window null and Close has nothing to undo.
    impl_->window = window;
    impl_->context = context;
    impl_->id = SDL_GetWindowID(window);
    impl_->closeRequested = false;
    impl_->minimised = false;
    impl_->focused = true;
    SDL_GL_GetDrawableSize(window, &impl_->width, &impl_->height);

    // SDL gives a negative index on failure; display 0 then stands in.
    int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
    float ddpi = 0.0f;
    // SDL returns 0 for success, and the value itself is checked as well, so a zero dpi also falls
    // back to 96.
    impl_->dpi = SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f ? ddpi : kDefaultDpi;
    SDL_DisplayMode mode{};
    // SDL reports a rate of 0 when it does not know it, which would be useless for pacing frames.
    impl_->refresh = SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                         ? static_cast<float>(mode.refresh_rate)
                         : kDefaultRefresh;
    return true;
}

void Window::Close() {
    // The window pointer doubles as the open flag. Without this check a second Close would give
    // back a video reference that belongs to someone else.
    if (!impl_->window) return;
    SDL_GL_DeleteContext(impl_->context);
    SDL_DestroyWindow(impl_->window);
    impl_->window = nullptr;
    impl_->context = nullptr;
    impl_->uiHook = nullptr;
    // The swap interval belonged to the old context, so the cached count is forgotten and the next
    // SetVSync reaches the driver.
    impl_->vSyncCount = -1;
    QuitVideo();
}

bool Window::isOpen() const { return impl_->window != nullptr; }
int Window::width() const { return impl_->width; }
int Window::height() const { return impl_->height; }
float Window::dpi() const { return impl_->dpi; }
float Window::refreshRate() const { return impl_->refresh; }
std::string Window::videoDriver() const { return impl_->driver; }
bool Window::vsyncApplied() const { return impl_->vsyncApplied; }
int Window::vSyncCount() const { return impl_->vSyncCount; }
bool Window::closeRequested() const { return impl_->closeRequested; }
bool Window::minimised() const { return impl_->minimised; }
SDL_Window* Window::sdlWindow() const { return impl_->window; }
void* Window::glContext() const { return impl_->context; }
void Window::SetUiEventHook(EventHandler hook) { impl_->uiHook = std::move(hook); }

bool Window::SetVSync(int vSyncCount) {
    if (!impl_->window) return false;
    vSyncCount = std::max(vSyncCount, 0);
    // Repeated requests cost no driver call. The initial -1 never equals a clamped count, so the
    // first request always goes through.
    if (vSyncCount == impl_->vSyncCount) return impl_->vsyncApplied;
    impl_->vSyncCount = vSyncCount;
    // Counts above 1 are remembered, but the driver is only asked for an interval of 1:
    // SetVSync(2) stores 2 and requests 1.
    bool ok = SDL_GL_SetSwapInterval(vSyncCount > 0 ? 1 : 0) == 0;
    impl_->vsyncApplied = ok && vSyncCount > 0;
    if (!ok && vSyncCount > 0) {
        Debug::Log(fmt::format("the '{}' video driver has no vsync; the frame loop paces frames itself", impl_->driver));
    }
    return impl_->vsyncApplied;
}

void Window::SwapBuffers() {
    if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

// Updates the window's own state first, then calls the UI hook, then the caller's handler, so both
// see the new state. Once a close is requested the result stays false until Create succeeds again.
bool Window::PumpEvents(const EventHandler& handler) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) impl_->closeRequested = true;
        // Events for other windows do not touch this state, though the hook and the handler still
        // receive them.
        if (event.type == SDL_WINDOWEVENT && event.window.windowID == impl_->id) HandleWindowEvent(event);
        // Phones report backgrounding as these; treat them as minimising.
        if (event.type == SDL_APP_WILLENTERBACKGROUND && !impl_->minimised) {
            impl_->minimised = true;
            Application::NotifyPause(true);
        }
        if (event.type == SDL_APP_DIDENTERFOREGROUND && impl_->minimised) {
            impl_->minimised = false;
            Application::NotifyPause(false);
        }
        if (impl_->uiHook) impl_->uiHook(event);
        if (handler) handler(event);
    }
    return !impl_->closeRequested;
}

void Window::HandleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            impl_->closeRequested = true;
            break;
        // SDL sends this for resizes by the user and by the program alike, whereas
        // SDL_WINDOWEVENT_RESIZED covers only outside ones.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            SDL_GL_GetDrawableSize(impl_->window, &impl_->width, &impl_->height);
            Screen::SetSize(impl_->width, impl_->height);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST: {
            bool focused = event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
            // Create starts with focused set to true, so a first gain is not announced; only a
            // change is.
            if (focused != impl_->focused) {
                impl_->focused = focused;
                Application::NotifyFocus(focused);
            }
            break;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
            // Minimising and backgrounding share this flag, so if both events arrive, Application
            // hears of one pause.
            if (!impl_->minimised) {
                impl_->minimised = true;
                Application::NotifyPause(true);
            }
            break;
        // Each of these can end the minimised state. Clearing the flag on the first keeps the
        // others from announcing a second resume.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            if (impl_->minimised) {
                impl_->minimised = false;
                Application::NotifyPause(false);
            }
            break;
        default:
            break;
    }
}

namespace {
// False with a reason when SDL only found a driver that shows nothing and none was asked for.
// Video must be initialised.
bool DriverUsable(std::string& reason, bool allowOffscreen) {
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as not set.
    bool askedFor = asked && *asked;
    // With 'dummy' active, either allowOffscreen or a set variable is enough to pass; a driver
    // that is not headless passes without them.
    const bool usable = !IsHeadlessDriver(driver) || allowOffscreen || askedFor;
    if (!usable) reason = fmt::format("no display available (SDL fell back to its '{}' video driver)", driver);
    return usable;
}

bool DisplayDriverUsable(std::string& reason, bool allowOffscreen) {
    if (!InitVideo(reason)) return false;
    const bool usable = DriverUsable(reason, allowOffscreen);
    QuitVideo();
    return usable;
}
}  // namespace

std::unique_ptr<Window> Window::OpenIfAvailable(const WindowOptions& options, std::string& reason, bool allowOffscreen) {
    // Video stays up from the check to the window, so the display is connected to once.
    if (!InitVideo(reason)) return nullptr;
    std::unique_ptr<Window> window;
    if (DriverUsable(reason, allowOffscreen)) {
        if (options.onDisplayKnown) {
            float ddpi = 0.0f;
            // Runs before the window exists, so work that depends on the dpi can start alongside
            // the window's creation. It asks about display 0, while Create asks about the display
            // the window landed on, so the two values can differ.
            options.onDisplayKnown(SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f ? ddpi : kDefaultDpi);
        }
        window = std::make_unique<Window>();
        if (!window->Open(options, reason)) window.reset();
    }
    // An open window holds its own reference, so returning this one does not stop video under it.
    QuitVideo();
    return window;
}

bool Window::Available(std::string& reason, bool allowOffscreen) {
    if (!DisplayDriverUsable(reason, allowOffscreen)) return false;
    // A usable driver does not prove that OpenGL 3.3 works, so a small hidden window is really
    // made. Calling Create and not Open leaves Screen untouched, and the destructor closes the
    // probe.
    Window probe;
    WindowOptions options;
    options.width = 64;
    options.height = 64;
    options.hidden = true;
    options.resizable = false;
    return probe.Create(options, reason);
}

}  // namespace engine
