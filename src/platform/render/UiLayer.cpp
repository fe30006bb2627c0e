#include "platform/render/UiLayer.h"

#include <filesystem>

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "platform/core/Debug.h"
#include "platform/render/Overlay.h"
#include "platform/render/Window.h"

namespace engine {

namespace {
constexpr float kBaseFontPixels = 18.0f;
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Latin with accents, Greek and Cyrillic, and the punctuation the game's texts use.
const ImWchar kGlyphRanges[] = {
    0x0020, 0x00FF, 0x0100, 0x017F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2000, 0x206F, 0x2190, 0x21FF, 0x25A0, 0x25FF, 0,
};

void LoadFonts(float dpi) {
    ImGuiIO& io = ImGui::GetIO();
    float pixels = kBaseFontPixels * std::max(dpi / 96.0f, 1.0f);
    std::error_code ec;
    if (std::filesystem::exists(kFontPath, ec)) {
        if (io.Fonts->AddFontFromFileTTF(kFontPath, pixels, nullptr, kGlyphRanges)) return;
    }
    Debug::LogWarning(fmt::format("font {} not found; using ImGui's built-in font", kFontPath));
    ImFontConfig config;
    config.SizePixels = pixels;
    io.Fonts->AddFontDefault(&config);
}
}  // namespace

UiLayer::~UiLayer() { Shutdown(); }

bool UiLayer::Init(Window& window, std::string& error) {
    Shutdown();
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the working folder
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    LoadFonts(window.dpi());
    overlays::RunFontSetups();
    if (!ImGui_ImplSDL2_InitForOpenGL(window.sdlWindow(), window.glContext())) {
        error = "the ImGui SDL2 backend did not start";
        ImGui::DestroyContext();
        return false;
    }
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "the ImGui OpenGL 3 backend did not start";
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    window.SetUiEventHook([](const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); });
    window_ = &window;
    ready_ = true;
    return true;
}

void UiLayer::Shutdown() {
    if (!ready_) return;
    if (window_) window_->SetUiEventHook({});
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    ready_ = false;
    window_ = nullptr;
}

void UiLayer::Frame() {
    if (!ready_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // An overlay that threw may have left windows open; close them so Render() stays valid.
    overlays::DrawAll([] { ImGui::ErrorCheckEndFrameRecover(nullptr); });
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    ImGui_ImplOpenGL3_RenderDrawData(data);
    drawCalls_ = 0;
    triangles_ = data ? data->TotalIdxCount / 3 : 0;
    for (int i = 0; data && i < data->CmdListsCount; ++i) drawCalls_ += data->CmdLists[i]->CmdBuffer.Size;
}

}  // namespace engine
