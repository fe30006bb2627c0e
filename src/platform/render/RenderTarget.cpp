/*
 * Owns the off-screen buffers a frame is drawn into before it is copied to the window. A
 * single-sampled colour buffer holds the finished image; the 3D scene adds depth and, where the
 * driver allows it, a multisampled framebuffer. For each frame the order is Ensure, EnsureScene if
 * a scene is drawn, Bind, the drawing, Resolve, then BlitToWindow; Read can fetch the image
 * afterwards. Every step, including destruction of a built target, needs the GL context current.
 */
#include "platform/render/RenderTarget.h"

#include <algorithm>
#include <cstring>

#include <epoxy/gl.h>

namespace engine {

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (msColor_) glDeleteRenderbuffers(1, &msColor_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed names mark the buffers as absent, so a second Release does nothing. failedSamples_ is
    // left alone: a sample count the driver refused is not tried again after a resize.
    msFbo_ = msColor_ = msDepth_ = fbo_ = color_ = depth_ = 0;
    width_ = height_ = samples_ = 0;
    sceneReady_ = multisampledBound_ = false;
}

namespace {
// Creates a new renderbuffer and overwrites `rb`, without attaching it. A sample count of 0 means
// ordinary storage.
void Storage(GLuint& rb, GLenum format, int samples, int width, int height) {
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 0) {
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    } else {
        glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

// Tests whichever framebuffer is bound, so it has to run before the caller unbinds.
bool Complete() { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

// Returns 0 for "no multisampling". With a driver limit of 8, a request for 4 stays 4, 16 becomes
// 8, and 1 or 0 becomes 0.
int SupportedSamples(int samples) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = samples > 1 ? std::min(samples, static_cast<int>(maxSamples)) : 0;
    return samples < 2 ? 0 : samples;
}
}  // namespace

bool RenderTarget::Ensure(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // The usual case on each frame: an unchanged size keeps all buffers, including the scene's.
    if (fbo_ && width == width_ && height == height_) return true;
    // A new size drops the scene buffers as well, so EnsureScene must run again before a scene is
    // drawn.
    Release();
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // Colour alone is enough for frames without a scene; depth waits for EnsureScene.
    Storage(color_, GL_RGBA8, 0, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    bool ok = Complete();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) Release();
    return ok;
}

bool RenderTarget::BuildMultisampled(int samples) {
    glGenFramebuffers(1, &msFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    Storage(msColor_, GL_RGBA8, samples, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    // Depth uses the same sample count as colour, since a framebuffer with mixed counts is
    // incomplete.
    Storage(msDepth_, GL_DEPTH24_STENCIL8, samples, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    bool ok = Complete();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        // Cleans up only the multisampled half; the resolved buffer stays usable for the fallback
        // in EnsureScene.
        glDeleteFramebuffers(1, &msFbo_);
        glDeleteRenderbuffers(1, &msColor_);
        glDeleteRenderbuffers(1, &msDepth_);
        msFbo_ = msColor_ = msDepth_ = 0;
    }
    return ok;
}

bool RenderTarget::EnsureScene(int samples) {
    if (!fbo_) return false;
    samples = SupportedSamples(samples);
    // If 4 samples failed once, later requests for 4 become 0 here and match samples_ = 0 below,
    // so the failing build is not repeated every frame.
    if (samples == failedSamples_) samples = 0;
    if (sceneReady_ && samples == samples_) return true;
    if (sceneReady_) {
        // The sample count changed: start again from the resolved buffer.
        int width = width_, height = height_;
        // Release zeroes width_ and height_, which is why they were copied first.
        Release();
        if (!Ensure(width, height)) return false;
    }
    if (samples && BuildMultisampled(samples)) {
        samples_ = samples;
        sceneReady_ = true;
        return true;
    }
    // Without multisampling the scene draws straight into the resolved buffer.
    if (samples) failedSamples_ = samples;
    samples_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    Storage(depth_, GL_DEPTH24_STENCIL8, 0, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    sceneReady_ = Complete();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return sceneReady_;
}

void RenderTarget::Bind(bool scene) {
    // Remembered because Resolve must know which framebuffer the frame went into. Frames without a
    // scene use the resolved buffer even when a multisampled one exists.
    multisampledBound_ = scene && sceneReady_ && samples_;
    glBindFramebuffer(GL_FRAMEBUFFER, multisampledBound_ ? msFbo_ : fbo_);
    glViewport(0, 0, width_, height_);
}

void RenderTarget::Resolve() const {
    // Without multisampling the frame is already in fbo_, so there is nothing to copy.
    if (!multisampledBound_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    // Blitting to a single-sampled buffer merges each pixel's samples. Source and destination
    // rectangles must be the same size for this.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void RenderTarget::BlitToWindow() const {
    // Takes the image from fbo_, so after a multisampled frame Resolve has to come first or the
    // window shows older contents.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool RenderTarget::Read(std::vector<unsigned char>& rgba, int& width, int& height) const {
    if (!fbo_) return false;
    width = width_;
    height = height_;
    auto rowBytes = static_cast<std::size_t>(width_) * 4;
    rgba.assign(rowBytes * static_cast<std::size_t>(height_), 0);
    // Reads the resolved buffer rather than the window, whose contents are undefined after a swap.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Rows are packed without padding, matching rowBytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The window shows the frame opaque whatever alpha blending left behind.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    // GL rows start at the bottom; images start at the top.
    std::vector<unsigned char> row(rowBytes);
    // Swaps rows from the outside in. With height 5, rows 0 and 4 and then 1 and 3 trade places,
    // and the middle row stays.
    for (int y = 0; y < height_ / 2; ++y) {
        unsigned char* a = rgba.data() + static_cast<std::size_t>(y) * rowBytes;
        unsigned char* b = rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * rowBytes;
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    return true;
}

}  // namespace engine
