#include "platform/render/RenderModule.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/render/PngFile.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/UiLayer.h"
#include "platform/render/Window.h"

namespace engine {

struct RenderModule::Impl {
    std::unique_ptr<Window> window;
    // Declared after the window: destroyed first, while the GL context lives.
    RenderTarget target;
    SceneRenderer scene;
    UiLayer ui;
    bool ready = false;
    bool targetFailed = false;
    std::string error;
    long long frames = 0;
};

RenderModule::RenderModule(std::unique_ptr<Window> window) : impl_(std::make_unique<Impl>()) {
    impl_->window = std::move(window);
    if (!impl_->window || !impl_->window->isOpen()) {
        impl_->error = "the renderer needs an open window";
    } else if (!impl_->scene.Init(impl_->error)) {
        impl_->error = "scene shaders: " + impl_->error;
    } else if (!impl_->ui.Init(*impl_->window, impl_->error)) {
        impl_->error = "UI: " + impl_->error;
    } else {
        impl_->ready = true;
    }
    if (!impl_->ready) Debug::LogError(fmt::format("renderer not started: {}", impl_->error));
}

RenderModule::~RenderModule() {
    // GL objects go before the context; Impl declares the window first so it closes last.
    impl_->ui.Shutdown();
}

void RenderModule::Render() {
    Impl& m = *impl_;
    if (!m.ready || !m.window->isOpen() || m.window->minimised()) return;
    int width = m.window->width(), height = m.window->height();
    if (width <= 0 || height <= 0) return;
    if (!m.target.Ensure(width, height, RenderSettings::antiAliasing)) {
        // Fall back to no multisampling once before giving up on the frame.
        if (!m.target.Ensure(width, height, 0)) {
            if (!m.targetFailed) Debug::LogError("the renderer could not create its framebuffer");
            m.targetFailed = true;
            return;
        }
    }
    m.scene.Prepare(width, height);
    m.target.Bind();
    m.scene.DrawMain();
    m.ui.Frame();
    m.scene.Count(m.ui.triangles(), m.ui.drawCalls());
    m.target.Resolve();
    m.target.BlitToWindow();
    m.window->SwapBuffers();
    ++m.frames;
}

bool RenderModule::ready() const { return impl_->ready; }
const std::string& RenderModule::error() const { return impl_->error; }
Window& RenderModule::window() { return *impl_->window; }
long long RenderModule::framesRendered() const { return impl_->frames; }
const RenderStats& RenderModule::stats() const { return impl_->scene.stats(); }

bool RenderModule::ReadFrame(std::vector<unsigned char>& rgba, int& width, int& height) const {
    if (!impl_->ready || impl_->frames == 0) return false;
    return impl_->target.Read(rgba, width, height);
}

bool RenderModule::SaveScreenshot(const std::string& path, std::string& error) const {
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    if (!ReadFrame(rgba, width, height)) {
        error = impl_->ready ? "no frame has been rendered yet" : "the renderer is not running: " + impl_->error;
        return false;
    }
    return PngFile::Write(path, rgba, width, height, error);
}

}  // namespace engine
