#pragma once
// The ImGui context, its SDL2 and OpenGL 3 backends, and the per-frame run of overlays.
#include <string>

#include "platform/render/UiFonts.h"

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
    // What the last Frame drew.
    int drawCalls() const { return drawCalls_; }
    long long triangles() const { return triangles_; }

private:
    Window* window_ = nullptr;
    UiFontAtlas fonts_;
    bool ready_ = false;
    int drawCalls_ = 0;
    long long triangles_ = 0;
};

}  // namespace engine
