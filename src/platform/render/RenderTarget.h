#pragma once
// The frame is drawn off the window into a framebuffer (multisampled when asked), then
// resolved and copied to the window. The resolved copy stays readable after the swap, so
// screenshots do not depend on what the window system keeps. Needs a current GL context.
#include <vector>

namespace engine {

class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Rebuilds the buffers when the size or sample count changed. False on an incomplete framebuffer.
    bool Ensure(int width, int height, int samples);
    void Bind() const;
    // Multisampled colour to the resolved buffer.
    void Resolve() const;
    void BlitToWindow() const;
    // RGBA bytes of the resolved frame, top row first.
    bool Read(std::vector<unsigned char>& rgba, int& width, int& height) const;

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    void Release();
    int width_ = 0;
    int height_ = 0;
    int samples_ = 0;
    unsigned int msFbo_ = 0;
    unsigned int msColor_ = 0;
    unsigned int msDepth_ = 0;
    unsigned int fbo_ = 0;
    unsigned int color_ = 0;
    unsigned int depth_ = 0;
};

}  // namespace engine
