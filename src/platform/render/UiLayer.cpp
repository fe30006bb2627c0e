/*
 * Ties the ImGui context, the SDL2 backend and the renderer into one lifetime. Init starts them in
 * that order on top of a font atlas this class owns, and Shutdown takes them down in reverse.
 * Between the two, Frame runs the overlays, draws the result and counts it, while window events
 * reach ImGui through a hook on the window.
 */
#include "platform/render/UiLayer.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "platform/core/Debug.h"
#include "platform/render/Overlay.h"
#include "platform/render/UiFonts.h"
#include "platform/render/Window.h"

namespace engine {

UiLayer::~UiLayer() { Shutdown(); }

bool UiLayer::Init(Window& window, const std::filesystem::path& programBinary, std::string& error) {
    Shutdown();
    IMGUI_CHECKVERSION();
    // Built beside the window when it was started for this display, else here.
    fonts_ = TakeUiFontAtlas(window.dpi());
    if (!fonts_) fonts_ = BuildUiFontAtlas(window.dpi());
    ImGui::CreateContext(fonts_.get());
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the working folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext())) {
        error = "the ImGui SDL2 backend did not start";
        // ready_ is still false here, so Shutdown would skip the clean-up; each failure path
        // undoes by hand what was started before it.
        ImGui::DestroyContext();
        fonts_.reset();
        return false;
    }
    if (!renderer_.Init(programBinary, error)) {
        error = "the UI renderer did not start: " + error;
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        fonts_.reset();
        return false;
    }
    window.SetUiEventHook([](const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); });
    window_ = &window;
    ready_ = true;
    return true;
}

void UiLayer::Shutdown() {
    if (!ready_) return;
    // The hook calls into the SDL2 backend, so it goes before the backend does.
    if (window_) window_->SetUiEventHook({});
    renderer_.Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    fonts_.reset();  // the context only borrowed it
    ready_ = false;
    window_ = nullptr;
}

void UiLayer::Frame() {
    if (!ready_) return;
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // An overlay that threw may have left windows open; close them so Render() stays valid.
    overlays::DrawAll([] { ImGui::ErrorCheckEndFrameRecover(nullptr); });
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    renderer_.Draw(data);
    drawCalls_ = 0;
    triangles_ = data ? data->TotalIdxCount / 3 : 0;
    // Counts every command, including callbacks and those the renderer skips for an empty clip
    // rectangle.
    for (int i = 0; data && i < data->CmdListsCount; ++i) drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
}

}  // namespace engine
