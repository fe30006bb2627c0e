#pragma once
// Draws ImGui's draw lists with OpenGL 3.3: one textured, vertex-coloured, alpha-blended
// program, the font atlas as its texture. Its program can come from a kept driver binary,
// which spares the first frame the driver's first GLSL compile. Needs a current GL context.
#include <filesystem>
#include <string>

#include "platform/render/GlProgram.h"

struct ImDrawData;

namespace engine {

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Builds the program (through `binaryFile` when not empty), the buffers and the texture of
    // the current ImGui context's font atlas. False with a reason on failure.
    bool Init(const std::filesystem::path& binaryFile, std::string& error);
    void Shutdown();
    // Into the bound framebuffer; the GL state it changes is put back afterwards.
    void Draw(const ImDrawData* data);
    bool programFromBinary() const { return program_.fromBinary(); }

private:
    void SetUpState(const ImDrawData& data, int width, int height);

    GlProgram program_;
    unsigned int vao_ = 0, vertices_ = 0, indices_ = 0, fontTexture_ = 0;
    bool ready_ = false;
};

}  // namespace engine
