#pragma once
// The ImGui context, its SDL2 backend and renderer, and the per-frame run of overlays.
#include <filesystem>
#include <string>

#include "platform/render/UiFonts.h"
#include "platform/render/UiRenderer.h"

namespace engine {

class Window;

class UiLayer {
public:
    UiLayer() = default;
    ~UiLayer();
    UiLayer(const UiLayer&) = delete;
    UiLayer& operator=(const UiLayer&) = delete;

    // `programBinary`: where the UI program's driver binary is kept (empty: always compiled).
    bool Init(Window& window, const std::filesystem::path& programBinary, std::string& error);
    void Shutdown();
    // NewFrame, every overlay, Render, draw into the bound framebuffer.
    void Frame();
    bool programFromBinary() const { return renderer_.programFromBinary(); }
    // What the last Frame drew.
    int drawCalls() const { return drawCalls_; }
    long long triangles() const { return triangles_; }

private:
    Window* window_ = nullptr;
    UiFontAtlas fonts_;
    UiRenderer renderer_;
    bool ready_ = false;
    int drawCalls_ = 0;
    long long triangles_ = 0;
};

}  // namespace engine
