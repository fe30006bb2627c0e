#pragma once
// Draws each engine frame into the window: the 3D scene, then the overlays (HUD, UI),
// then presents. Only windowed runs add it; headless runs never touch OpenGL.
// It owns the window so that GL objects are freed while their context still exists.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/render/RenderStats.h"

namespace engine {

class Window;

class RenderModule : public EngineModule {
public:
    // `window` must be open. Check ready() afterwards: false when GL setup failed.
    // `programFolder`, when set, keeps the driver binaries of the programs the first frame
    // needs, so a later start skips compiling them.
    explicit RenderModule(std::unique_ptr<Window> window, const std::filesystem::path& programFolder = {});
    ~RenderModule() override;

    void Render() override;

    bool ready() const;
    const std::string& error() const;
    Window& window();
    long long framesRendered() const;
    // Whether what the 3D scene needs (programs, framebuffers, the driver's compiled
    // variants) has been built: by the warm-up in the frames after the first, or by drawing it.
    bool sceneWarmedUp() const;
    const RenderStats& stats() const;
    // Whether the UI's program came from a kept driver binary rather than a compile.
    bool uiProgramFromBinary() const;

    // On (the default), every frame goes through the renderer's own framebuffer and stays
    // readable. Off, frames without the 3D scene are drawn straight into the window, which
    // saves a copy per frame (and the driver's first compile of it), and cannot be read back.
    void SetFramesReadable(bool readable);

    // RGBA bytes of the last rendered frame, top row first.
    bool ReadFrame(std::vector<unsigned char>& rgba, int& width, int& height) const;
    // Writes the last rendered frame as a PNG. False with a reason on failure.
    bool SaveScreenshot(const std::string& path, std::string& error) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
