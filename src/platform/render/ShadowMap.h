#pragma once
// Depth texture the directional light renders into. Needs a current GL context.

namespace engine {

class ShadowMap {
public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    // (Re)creates the texture when the size changed. False on an incomplete framebuffer.
    bool Ensure(int size);
    void BindForWriting() const;
    void BindTexture(int unit) const;
    int size() const { return size_; }

private:
    void Release();
    int size_ = 0;
    unsigned int fbo_ = 0;
    unsigned int texture_ = 0;
};

}  // namespace engine
