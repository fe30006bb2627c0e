/*
 * Turns ImGui's draw lists into indexed GL draws. Init builds the program, uploads the font atlas
 * and stores the texture's GL name in the atlas as its ImGui texture id; Draw reads such an id
 * back from each command, so other textures can travel the same way. Draw wraps its work in
 * SavedState and streams the lists one after another through a single pair of buffers. Init needs
 * a current ImGui context, because it takes the atlas from ImGui's IO.
 */
#include "platform/render/UiRenderer.h"

#include <cstddef>

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <imgui.h>

namespace engine {

namespace {
// Locations 0, 1 and 2 must match the attribute indices that SetUpState points into ImDrawVert.
const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The font texture reads as white with coverage in alpha, so a glyph takes the vertex colour and
// the coverage only scales its alpha.
const char* const kFragment = R"(#version 330 core
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// What Draw changes, put back afterwards: the scene's passes and the framebuffer blits after
// the UI expect the state they left.
struct SavedState {
    GLint program, texture, activeTexture, sampler, vao, arrayBuffer;
    // The polygon mode query can write two values, front and back, so it needs room for both.
    GLint viewport[4], scissorBox[4], polygonMode[2];
    GLint blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha, blendEquationRgb, blendEquationAlpha;
    GLboolean blend, cull, depth, stencil, scissor, primitiveRestart;

    void Save() {
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // The texture and sampler queries report the active unit, so unit 0 is selected first,
        // after the caller's own unit has been noted.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        glGetIntegerv(GL_POLYGON_MODE, polygonMode);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquationRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEquationAlpha);
        blend = glIsEnabled(GL_BLEND);
        cull = glIsEnabled(GL_CULL_FACE);
        depth = glIsEnabled(GL_DEPTH_TEST);
        stencil = glIsEnabled(GL_STENCIL_TEST);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        primitiveRestart = glIsEnabled(GL_PRIMITIVE_RESTART);
    }

    static void Enable(GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); }

    void Restore() const {
        glUseProgram(static_cast<GLuint>(program));
        // The texture goes back while unit 0 is still active, as SetUpState left it; only then is
        // the caller's unit selected again. In the other order the texture would land on the wrong
        // unit.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glBindSampler(0, static_cast<GLuint>(sampler));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glBindVertexArray(static_cast<GLuint>(vao));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glBlendEquationSeparate(static_cast<GLenum>(blendEquationRgb), static_cast<GLenum>(blendEquationAlpha));
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
        Enable(GL_BLEND, blend);
        Enable(GL_CULL_FACE, cull);
        Enable(GL_DEPTH_TEST, depth);
        Enable(GL_STENCIL_TEST, stencil);
        Enable(GL_SCISSOR_TEST, scissor);
        Enable(GL_PRIMITIVE_RESTART, primitiveRestart);
        // The core profile accepts only GL_FRONT_AND_BACK here, so the first saved mode serves
        // both faces.
        glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(polygonMode[0]));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    }
};
}  // namespace

UiRenderer::~UiRenderer() { Shutdown(); }

bool UiRenderer::Init(const std::filesystem::path& binaryFile, std::string& error) {
    // Lets Init be called again without leaking the earlier objects. If the build below fails, no
    // texture or buffer exists yet and ready_ stays false.
    Shutdown();
    if (!program_.Build(kVertex, kFragment, binaryFile, error)) return false;
    program_.Use();
    program_.Set("uTexture", 0);

    ImGuiIO& io = ImGui::GetIO();
    io.BackendRendererName = "bikegame_gl33";
    // Draw lists past 64K vertices keep 16-bit indices and say where their vertices start.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;

    GLint previousTexture = 0, previousAlignment = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &previousAlignment);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Alpha rows are packed at one byte a pixel. With GL's default alignment of 4, a row 510
    // pixels wide would be read as 512 bytes and each following row would slip by two more.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    if (io.Fonts->TexPixelsRGBA32) {
        // Someone wrote colours into the atlas: upload them as they are.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    } else {
        // Glyph coverage alone, read as white with that alpha: what ImGui's RGBA copy holds.
        io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        // A one-channel texture normally samples as (r, 0, 0, 1). The swizzle makes a coverage of
        // 0.5 read as (1, 1, 1, 0.5), so the same shader serves both upload formats.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, previousAlignment);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    // The GL name travels in a pointer-sized id, and Draw casts it back before binding.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontTexture_)));

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    ready_ = true;
    return true;
}

void UiRenderer::Shutdown() {
    // Makes a repeated call, or the destructor after an explicit Shutdown, do nothing.
    if (!ready_) return;
    glDeleteTextures(1, &fontTexture_);
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &indices_);
    glDeleteVertexArrays(1, &vao_);
    fontTexture_ = vertices_ = indices_ = vao_ = 0;
    // The atlas can outlive this renderer, so its id must not keep naming a deleted texture. GetIO
    // needs a context, hence the check.
    if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
    ready_ = false;
}

// Sets everything a draw command relies on, so Draw can call it again halfway when a command asks
// for a reset.
void UiRenderer::SetUpState(const ImDrawData& data, int width, int height) {
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own source factor of one so that it accumulates as coverage: 0.5 over 0.5
    // gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    // With restart on, an ordinary vertex index equal to the restart index would cut a triangle
    // short.
    glDisable(GL_PRIMITIVE_RESTART);
    glEnable(GL_SCISSOR_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glViewport(0, 0, width, height);

    // Display space (top-left origin, y down) onto clip space.
    const float left = data.DisplayPos.x, right = data.DisplayPos.x + data.DisplaySize.x;
    const float top = data.DisplayPos.y, bottom = data.DisplayPos.y + data.DisplaySize.y;
    // Column-major, so the last row written here is the translation. For a 1280x720 display at (0,
    // 0), x = 1280 maps to 2 - 1 = 1, y = 0 maps to 1 and y = 720 maps to -2 + 1 = -1, which puts
    // the top of the UI at the top of clip space.
    const float projection[16] = {
        2.0f / (right - left), 0.0f, 0.0f, 0.0f,
        0.0f, 2.0f / (top - bottom), 0.0f, 0.0f,
        0.0f, 0.0f, -1.0f, 0.0f,
        (right + left) / (left - right), (top + bottom) / (bottom - top), 0.0f, 1.0f,
    };
    program_.Use();
    program_.Set("uProjection", glm::make_mat4(projection));
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, 0);

    glBindVertexArray(vao_);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this bind has to
    // come first. Draw can then refill the same buffer without setting the pointers again.
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // Colours are four bytes, normalised so that 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
}

void UiRenderer::Draw(const ImDrawData* data) {
    if (!ready_ || !data) return;
    const int width = static_cast<int>(data->DisplaySize.x * data->FramebufferScale.x);
    const int height = static_cast<int>(data->DisplaySize.y * data->FramebufferScale.y);
    // Leaves before any state is saved or changed, and keeps a zero-sized display away from the
    // divisions in SetUpState.
    if (width <= 0 || height <= 0 || data->CmdListsCount == 0) return;

    SavedState saved;
    saved.Save();
    SetUpState(*data, width, height);
    const ImVec2 offset = data->DisplayPos, scale = data->FramebufferScale;
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        // Giving the buffer a new store for each list lets the driver avoid waiting for draws that
        // still read the previous one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // This is a marker value and not a real function, so it must be caught before the
                // call below.
                if (cmd.UserCallback == ImDrawCallback_ResetRenderState) {
                    SetUpState(*data, width, height);
                } else {
                    // Later commands inherit whatever GL state the callback leaves, until a reset
                    // marker comes.
                    cmd.UserCallback(list, &cmd);
                }
                continue;
            }
            // The clip rectangle in framebuffer pixels, bottom-left origin.
            const float minX = (cmd.ClipRect.x - offset.x) * scale.x, minY = (cmd.ClipRect.y - offset.y) * scale.y;
            const float maxX = (cmd.ClipRect.z - offset.x) * scale.x, maxY = (cmd.ClipRect.w - offset.y) * scale.y;
            // Nothing would show, and glScissor rejects a negative width or height.
            if (maxX <= minX || maxY <= minY) continue;
            // GL counts rows from the bottom: at a height of 720, a clip from y = 100 to y = 300
            // becomes a scissor box starting at 420 and 200 high.
            glScissor(static_cast<int>(minX), static_cast<int>(static_cast<float>(height) - maxY),
                      static_cast<int>(maxX - minX), static_cast<int>(maxY - minY));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.GetTexID())));
            // GL adds VtxOffset to each index, so index 5 with an offset of 70000 reads vertex
            // 70005, beyond the reach of 16 bits. IdxOffset counts indices and has to become
            // bytes: 300 two-byte indices are 600.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                                     reinterpret_cast<void*>(static_cast<std::intptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))),
                                     static_cast<GLint>(cmd.VtxOffset));
        }
    }
    // The VAO keeps the element buffer binding; unbinding the VAO first leaves it alone.
    saved.Restore();
}

}  // namespace engine
