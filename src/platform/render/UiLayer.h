#pragma once
// The ImGui context, its SDL2 and OpenGL 3 backends, and the per-frame run of overlays.
#include <string>

namespace engine {

class Window;

class UiLayer {
public:
    UiLayer() = default;
    ~UiLayer();
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;

    bool Init(Window& window, std::string& error);
    void Shutdown();
    // NewFrame, every overlay, Render, draw into the bound framebuffer.
    void Frame();

private:
    Window* window_ = nullptr;
    bool ready_ = false;
};

}  // namespace engine
