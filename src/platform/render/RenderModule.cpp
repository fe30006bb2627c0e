#include "platform/render/RenderModule.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/render/Camera.h"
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
    int warmStage = 0;
    bool framesReadable = true;
    bool lastFrameReadable = false;

    bool EnsureTarget(int width, int height, bool scene);
    void WarmUpStep();
};

namespace {
enum WarmStage { kWarmPrograms, kWarmTarget, kWarmDraws, kWarmDone };
}  // namespace

bool RenderModule::Impl::EnsureTarget(int width, int height, bool scene) {
    if (target.Ensure(width, height) && (!scene || target.EnsureScene(RenderSettings::antiAliasing))) return true;
    if (!targetFailed) Debug::LogError("the renderer could not create its framebuffer");
    targetFailed = true;
    return false;
}

// The first frame shows what the player first sees with only what it needs; what the 3D
// scene needs is built and run once in the frames after it, a stage a frame, while they show
// no scene (the splash), so the first frame of a ride does not pay for it.
void RenderModule::Impl::WarmUpStep() {
    switch (warmStage) {
        case kWarmPrograms:
            scene.EnsurePrograms();
            break;
        case kWarmTarget:
            if (EnsureTarget(window->width(), window->height(), true)) {
                target.Bind(true);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                target.Resolve();
                target.BlitToWindow();
            }
            break;
        case kWarmDraws:
            if (scene.programsReady() && target.sceneReady()) {
                scene.WarmShadowPass();
                target.Bind(true);
                scene.WarmMainPass();
                target.Resolve();
            }
            break;
        default:
            return;
    }
    ++warmStage;
}

RenderModule::RenderModule(std::unique_ptr<Window> window, const std::filesystem::path& programFolder)
    : impl_(std::make_unique<Impl>()) {
    impl_->window = std::move(window);
    const std::filesystem::path uiProgram = programFolder.empty() ? programFolder : programFolder / "ui-program.bin";
    if (!impl_->window || !impl_->window->isOpen()) {
        impl_->error = "the renderer needs an open window";
    } else if (!impl_->ui.Init(*impl_->window, uiProgram, impl_->error)) {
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
    // Before this frame draws, so what the warm-up leaves in the buffers is drawn over.
    if (m.frames > 0 && m.warmStage != kWarmDone && !Camera::main()) m.WarmUpStep();
    m.scene.Prepare(width, height);
    const bool scene = m.scene.drawsScene();
    // A frame that draws the scene has done all the warm-up would.
    if (scene) m.warmStage = kWarmDone;
    const bool direct = !scene && !m.framesReadable;
    if (direct) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    } else {
        if (!m.EnsureTarget(width, height, scene)) return;
        m.targetFailed = false;
        m.target.Bind(scene);
    }
    m.scene.DrawMain();
    m.ui.Frame();
    m.scene.Count(m.ui.triangles(), m.ui.drawCalls());
    if (!direct) {
        m.target.Resolve();
        m.target.BlitToWindow();
    }
    // Some swaps do not flush (SDL's offscreen window): without it the software driver would
    // keep every frame drawn straight into the window queued.
    glFlush();
    m.window->SwapBuffers();
    m.lastFrameReadable = !direct;
    ++m.frames;
}

void RenderModule::SetFramesReadable(bool readable) { impl_->framesReadable = readable; }

bool RenderModule::ready() const { return impl_->ready; }
const std::string& RenderModule::error() const { return impl_->error; }
Window& RenderModule::window() { return *impl_->window; }
long long RenderModule::framesRendered() const { return impl_->frames; }
bool RenderModule::sceneWarmedUp() const {
    return impl_->warmStage == kWarmDone && impl_->scene.programsReady() && impl_->target.sceneReady();
}
const RenderStats& RenderModule::stats() const { return impl_->scene.stats(); }
bool RenderModule::uiProgramFromBinary() const { return impl_->ui.programFromBinary(); }

bool RenderModule::ReadFrame(std::vector<unsigned char>& rgba, int& width, int& height) const {
    if (!impl_->ready || impl_->frames == 0 || !impl_->lastFrameReadable) return false;
    return impl_->target.Read(rgba, width, height);
}

bool RenderModule::SaveScreenshot(const std::string& path, std::string& error) const {
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    if (!ReadFrame(rgba, width, height)) {
        if (!impl_->ready) {
            error = "the renderer is not running: " + impl_->error;
        } else {
            error = impl_->frames == 0 ? "no frame has been rendered yet" : "the last frame was drawn straight to the window";
        }
        return false;
    }
    return PngFile::Write(path, rgba, width, height, error);
}

}  // namespace engine
