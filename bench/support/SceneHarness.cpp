/*
 * Builds a headless engine around one named scene, puts the player on a bike and then advances the
 * game a frame at a time with synthetic key presses. The constructor does the set-up in a fixed
 * order: process-wide state is cleared, modules are installed, the scene is loaded and run
 * briefly, and the steering key goes down. After that RideStep only has to decide the throttle
 * before each tick. Input, preferences, the event system and the scene registry belong to the
 * whole process, so only one harness should be alive at a time.
 */
#include "support/SceneHarness.h"

#include <cstdlib>

#include "game/GameManager.h"
#include "game/BikePlaceholder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/WorldState.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDraw.h"
#include "riding/MotoController.h"
#include "platform/app/LaunchOptions.h"
#include "platform/app/PlatformModules.h"
#include "scenes/SceneRegistry.h"

namespace benchsupport {

namespace {

// The ridden bike circles at about 10 m/s; each scene turns the way whose circle stays clear
// (in OpenWorld a right-hand circle runs into a kerb and sticks there within seconds).
engine::KeyCode CircleKey(const std::string& scene) { return scene == "OpenWorld" ? engine::KeyCode::A : engine::KeyCode::D; }

}  // namespace

SceneHarness::SceneHarness(const std::string& scene, bool render) {
    // mkdtemp writes the chosen name over the six X's, so this must be a writable array and not a
    // pointer to a literal. The fresh directory keeps saved preferences of other runs out of the
    // measurement.
    char pattern[] = "/tmp/bikegame-bench-XXXXXX";
    dataDir_ = ::mkdtemp(pattern);
    engine::PlayerPrefs::Close();
    engine::Input::Reset();
    engine::EventSystem::Reset();
    engine::PlayerPrefs::Open(dataDir_);
    engine_ = std::make_unique<engine::Engine>();
    engine::InstallPlatformModules(*engine_, false, engine::LaunchOptions{});  // as a headless run
    if (render) {
        // The final 0 keeps a video driver the caller has already chosen. It has to be set before
        // the window opens, when SDL picks its driver.
        if (!std::getenv("DISPLAY")) ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        engine::AddFontSetup([](ImFontAtlas& atlas) { engine::LoadUiFont(atlas); });
        auto window = std::make_unique<engine::Window>();
        engine::WindowOptions options;
        options.hidden = true;
        std::string reason;
        // If the window can't be opened, the harness carries on without drawing and renderer()
        // stays null.
        if (window->Open(options, reason)) {
            renderer_ = &engine_->AddModule<engine::RenderModule>(std::move(window));
            if (!renderer_->ready()) renderer_ = nullptr;
            overlay_ = engine::AddOverlay(0, engine::DrawUi);
        }
    }
    engine::SceneManager::ClearRegistry();
    scenes::RegisterAll();
    engine::SceneManager::LoadScene(scene);
    engine_->RunFrames(3, kStep);
    if (GameManager* game = GameManager::Instance.get()) {
        // Takes the first active placeholder in the scene's object order. Leaving the loop right
        // after mounting also means the object list is not walked further if GetOnBike changes it.
        for (const auto& o : engine::SceneManager::GetActiveScene().objects()) {
            auto* placeholder = o->GetComponent<BikePlaceholder>();
            if (!placeholder || !o->activeInHierarchy()) continue;
            game->bikePlaceholder = placeholder;
            game->GetOnBike();
            break;
        }
        engine_->RunFrames(3, kStep);
    }
    // No release is fed for this key: it stays down through each RideStep until the destructor
    // resets the input.
    engine::Input::FeedKey(CircleKey(scene), true);
}

SceneHarness::~SceneHarness() {
    // The engine goes while the preferences are still open, so anything that stores a value during
    // shutdown can do so. The directory is deleted last, once the store is closed.
    if (overlay_) engine::RemoveOverlay(overlay_);
    engine::Input::Reset();
    engine_.reset();
    engine::EventSystem::Reset();
    engine::PlayerPrefs::Close();
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

btDiscreteDynamicsWorld& SceneHarness::world() {
    return engine::SceneManager::GetActiveScene().GetSystem<engine::PhysicsWorld>().state().world;
}

int SceneHarness::bikes() const {
    int count = 0;
    for (const auto& o : engine::SceneManager::GetActiveScene().objects()) {
        if (o->activeInHierarchy() && o->GetComponent<TarvelScripts::MotoController>()) ++count;
    }
    return count;
}

// The game manager's bike comes first; with no manager, or none ridden, the lookup by name
// decides, and riding() follows the same rule.
engine::GameObject* SceneHarness::RiddenBike() const {
    GameManager* game = GameManager::Instance.get();
    if (engine::GameObject* bike = game ? game->RiddenBike() : nullptr) return bike;
    return engine::GameObject::Find("PlayerBike");  // the test ride's own
}

bool SceneHarness::riding() const { return RiddenBike() != nullptr; }

// On-off throttle: at 9.8 m/s W is held, at 10.1 m/s it is let go. Without a bike or body the
// speed counts as 0, so W is held. The key is fed before the tick so that this same frame acts on
// it.
void SceneHarness::RideStep() {
    float speed = 0.0f;
    if (engine::GameObject* bike = RiddenBike()) {
        if (auto* body = bike->GetComponent<engine::Rigidbody>()) speed = glm::length(body->velocity());
    }
    engine::Input::FeedKey(engine::KeyCode::W, speed < 10.0f);
    engine_->Tick(kStep);
}

}  // namespace benchsupport
