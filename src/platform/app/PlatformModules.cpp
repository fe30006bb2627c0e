#include "platform/app/PlatformModules.h"

#include "platform/app/LaunchOptions.h"
#include "platform/app/window/WindowLoop.h"
#include "platform/anim/TweenModule.h"
#include "platform/audio/AudioModule.h"
#include "platform/camera/CameraModule.h"
#include "platform/core/Engine.h"
#include "platform/device/DeviceProfile.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/input/InputModule.h"
#include "platform/input/KeyCode.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderModule.h"
#include "platform/render/UiFonts.h"
#include "platform/render/Window.h"
#include "platform/store/DataFolder.h"
#include "platform/ui/ButtonLookup.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiModule.h"

namespace engine {

void InstallPlatformModules(Engine& engine, bool windowed, const LaunchOptions&) {
    engine.AddModule<InputModule>();
    engine.AddModule<UiModule>();
    engine.AddModule<TweenModule>();
    EnsurePhysics(engine);
    engine.AddModule<CameraModule>();  // after physics, so cameras see the stepped bodies
    // Headless runs are silent: no device, so no sound card is needed and nothing is heard.
    // A window's device opens beside the first frames rather than before them.
    AudioSettings audio;
    audio.output = windowed ? AudioSettings::Output::Default : AudioSettings::Output::None;
    audio.openInBackground = windowed;
    engine.AddModule<AudioModule>(audio);
}

bool LoadDeviceProfile(const std::string& path, std::string& error) {
    if (path.empty()) return true;
    DeviceProfile profile;
    if (!DeviceProfile::LoadFile(path, profile, error)) return false;
    ApplyDeviceProfile(profile);
    return true;
}

bool IsKnownKeyName(const std::string& name) { return KeyCodeFromName(name).has_value(); }

InputScriptSink ScriptSink() {
    InputScriptSink sink;
    sink.key = [](const std::string& key, bool down) {
        if (auto code = KeyCodeFromName(key)) Input::FeedKey(*code, down);
    };
    sink.axis = [](const std::string& axis, float value) { Input::FeedAxis(axis, value); };
    sink.click = [](const std::string& button) { return ClickButtonByName(button); };
    return sink;
}

namespace {
// Opened by WindowAvailable, handed to the renderer by RunWindowed.
std::unique_ptr<Window> openedWindow;
}  // namespace

bool WindowAvailable(const LaunchOptions& options, std::string& reason) {
    // A screenshot may be taken without a display, through the offscreen driver; it needs no
    // visible window, the frame is read from the renderer.
    WindowOptions window;
    window.hidden = !options.screenshot.empty();
    // The UI's fonts are rasterised while the window and its GL context are made.
    AddFontSetup([](ImFontAtlas& atlas) { LoadUiFont(atlas); });
    window.onDisplayKnown = [](float dpi) { StartUiFontAtlas(dpi); };
    openedWindow = Window::OpenIfAvailable(window, reason, !options.screenshot.empty());
    if (!openedWindow) TakeUiFontAtlas(0.0f);  // nobody will draw with it
    return openedWindow != nullptr;
}

int RunWindowed(Engine& engine, const LaunchOptions& options, InputScriptPlayer* script) {
    WindowLoopOptions w;
    w.loop.screenshotPath = options.screenshot;
    w.loop.screenshotFrames = options.screenshotFrames;
    w.loop.screenshotDelta = options.frameDelta;
    if (script) w.loop.beforeFrame = [script](double clock) { script->Advance(clock); };
    int uiOverlay = AddOverlay(0, DrawUi);
    if (openedWindow) {
        // Only a screenshot reads frames back.
        engine.AddModule<RenderModule>(std::move(openedWindow), DataFolder::Path()).SetFramesReadable(!options.screenshot.empty());
    }
    int code = RunWindowLoop(engine, w);
    RemoveOverlay(uiOverlay);
    return code;
}

}  // namespace engine
