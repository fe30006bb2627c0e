#pragma once
// The frame is drawn off the window into a framebuffer, then copied to the window. The
// scene's buffers (depth, and the multisampled pair when asked) are made the first time a
// frame draws the 3D scene: frames of UI alone need neither. The resolved copy stays readable
// after the swap, so screenshots do not depend on what the window system keeps. Needs a
// current GL context.
#include <vector>

namespace engine {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // The resolved colour buffer; everything is rebuilt when the size changed. False on an
    // incomplete framebuffer.
    bool Ensure(int width, int height);
    // The scene's depth, multisampled when `samples` >= 2 and the driver allows it, else on the
    // resolved buffer (a multisample count that failed once is not tried again). Call after Ensure.
    bool EnsureScene(int samples);
    // The scene's framebuffer, or the resolved one for a frame without the 3D scene.
    void Bind(bool scene);
    // Multisampled colour to the resolved buffer, when the bound framebuffer was multisampled.
    void Resolve() const;
    void BlitToWindow() const;
    // RGBA bytes of the resolved frame, top row first.
    bool Read(std::vector<unsigned char>& rgba, int& width, int& height) const;

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    bool sceneReady() const { return sceneReady_; }

private:
    void Release();
    bool BuildMultisampled(int samples);
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    int failedSamples_ = 0;
    bool sceneReady_ = false;
    bool multisampledBound_ = false;
    unsigned int msFbo_ = 0;
    unsigned int msColor_ = 0;
    unsigned int msDepth_ = 0;
    unsigned int fbo_ = 0;
    unsigned int color_ = 0;
    unsigned int depth_ = 0;
};

}  // namespace engine
