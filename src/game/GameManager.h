#pragma once
// Controller of one game scene (the track or the city): switches the player between walking
// and riding, makes the ridden bike, and carries the run state that the bike, the HUD, the
// chase and the tutorial read; it ends the run and leaves the scene. The ride cameras
// (RideCameras), the settings panel (SettingsPanel), the in-world ad boards (ImmersiveAdBoards)
// and the crash protection (CrashProtection) are done by helpers it hands its fields to.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/CrashProtection.h"
#include "game/SettingsPanel.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/physics/Physics.h"
#include "riding/FailScenario.h"
#include "riding/RideRun.h"

class BikePlaceholder;
class PoliceHandler;

namespace engine {
class CameraBrain;
class Light;
class Minimap;
class Slider;
class Text;
class Toggle;
class TrafficSystem;
class VirtualCamera;
}  // namespace engine

class GameManager : public TarvelScripts::RideRun {
public:
    // The current controller: set when one is created, the newest wins, never cleared.
    static inline engine::Ref<GameManager> Instance;

    bool OpenWorldMode = false;        // True in the city scene, false on the track
    float CurrentBestStuntTime = 0.0f; // Longest single stunt of this run (s)
    int CurrentRewardEarned = 0;       // Largest cash of a single stunt in this run
    engine::Ref<engine::GameObject> Player;           // The on-foot character
    engine::Ref<engine::Transform> BikeStartPos;      // Pose of the first bike ridden in the scene
    engine::Ref<engine::CameraBrain> cameraBrain;     // Its update timing follows walking or riding
    engine::Ref<BikePlaceholder> bikePlaceholder;     // Placeholder in reach; null once left
    engine::Ref<BikePlaceholder> EquippedbikePlaceholder;  // Placeholder of the bike now or last ridden
    std::vector<engine::Ref<engine::GameObject>> BikeContollerThings;    // Active only while riding
    std::vector<engine::Ref<engine::GameObject>> PlayerContollerThings;  // Active only while walking
    std::vector<engine::Ref<engine::GameObject>> AiBikes;  // Track AI riders, off until EnableAi
    engine::Ref<engine::GameObject> DummyBikes;       // Hidden by the tutorial's wheelie step
    float searchRadius = 1.5f;                        // Distance from the bike to the put-down spot (m)
    int obstacleLayers = engine::Physics::DefaultRaycastLayers;  // Layers that occupy a put-down spot
    float playerCheckRadius = 0.3f;                   // Radius of the occupancy test sphere (m)
    engine::Ref<engine::VirtualCamera> ThirdPersonCam;  // Chase camera of the ride
    engine::Ref<engine::VirtualCamera> SideCam;         // Side camera of the ride
    engine::Ref<engine::VirtualCamera> FirstPersonCam;  // The ridden bike's own camera, set at get-on
    engine::Ref<engine::Minimap> Minimap;                // City only: follows the player or the bike
    engine::Ref<engine::TrafficSystem> trafficComponent;  // City only: traffic kept around its player
    engine::Ref<::PoliceHandler> PoliceHandler;  // City only: the chase on this object
    bool isPaused = false;             // Set and cleared by PauseGame
    bool IsGameOver = false;           // Set once by Failed
    bool IsProtectionOn = false;       // Crash protection active
    bool firstBikeEquip = false;       // A bike has been ridden in this scene visit
    int CameraMode = 0;                // Camera the next SwitchCamera shows
    bool dontShowModeAD = false;       // The next ModeSelection shows no ad
    engine::Ref<engine::Light> EnvLight;          // Main light; its shadows follow the settings
    engine::Ref<engine::Toggle> ShadowsToggle;    // Settings panel: shadows
    engine::Ref<engine::Slider> FrameRateSlider;  // Settings panel: 0..3 for 30..120 fps
    engine::Ref<engine::Text> FrameRateText;      // Readout beside the slider
    engine::Ref<engine::GameObject> ImAD_City1, ImAD_City2;  // City ad boards
    engine::Ref<engine::GameObject> ImAD_TrackR, ImAD_TrackL1, ImAD_TrackL2, ImAD_TrackL3;  // Track ad boards

    static constexpr float kProtectionSeconds = 120.0f;  // Length of a bought protection (scaled s)
    static constexpr float kStuntBlendSeconds = 0.2f;    // Blend into a stunt pose (s)

    // Persisted at once in the settings store ("Cash", "BestStuntTime").
    static int Cash();
    static void SetCash(int cash);
    static float BestStuntTime();
    static void SetBestStuntTime(float seconds);

    // The privacy-policy address; the app fills it from its configuration.
    static void SetPrivacyPolicyUrl(std::string url);
    static const std::string& PrivacyPolicyUrl();

    void GetOnBike();
    void GetOffBike();
    void SwitchController(bool isBikeController);
    void SetupCams();
    void SwitchCamera();
    glm::vec3 FindFreeSpotAroundBike(glm::vec3 centre) const;
    void EnableAi();
    void PerformStunt(int poseIndex);
    void ShowProtectionAD();
    engine::Routine StartProtection();
    void SetSettings();
    void SetImmersiveADs();
    void SetShadows(bool status);
    void SetFrameRate(float sliderValue);
    void OpenPrivacyPolicy();

    static constexpr float kFailSlowDownSeconds = 3.0f;  // Ease to a standstill after a failure (real s)
    static constexpr float kMinSlowDownScale = 0.01f;    // Lowest time scale while easing
    static constexpr float kBaseFixedStep = 0.02f;       // Physics step at full speed (scaled s)
    static constexpr float kLoadingPanelSeconds = 6.0f;  // Loading panel before a scene load (real s)

    // Ends the run once with its result panel and eases time to a stop; later calls are ignored.
    virtual void Failed(FailScenario scenario);
    // Eases the time scale to 0 over `duration` real seconds, the physics step with it.
    engine::Routine SmoothPause(float duration);
    // Pause and resume buttons; ignored once the run has failed.
    void PauseGame(bool pause);
    // Leaving operations: the first one of a visit acts, later presses do nothing.
    void RestartGame();
    void Home();
    void ModeSelection();
    // Shows the loading panel for a fixed real time, then loads `sceneIndex` in the background.
    engine::Routine LoadScene(int sceneIndex);
    // A leaving operation has started its scene load (or the ad before it).
    bool IsLeaving() const { return leaving_; }

    // The bike copy being ridden, or parked since the last get-off.
    engine::GameObject* RiddenBike() const { return riddenBike_.get(); }

    // 30 fps per slider step from 30: 0 -> 30, 3 -> 120.
    static int FrameRateForSlider(float sliderValue);
    // Stored "FrameRate" to the slider position: 60 -> 1, 45 -> 0.
    static int SliderForFrameRate(int fps);

    // The bike's view of the run.
    bool RunOver() const override;
    bool InCity() const override;
    bool ProtectionOn() const override;
    void FailRun(FailScenario scenario) override;
    void ReportViolation(engine::GameObject& bike, std::string_view violation) override;
    void CaughtByPolice() override;
    void StuntFinished(float seconds, int paid) override;

    void Awake() override;
    void Start() override;

private:
    engine::Ref<engine::GameObject> riddenBike_;
    CrashProtection protection_;  // The bought protections, the newest one in charge
    bool leaving_ = false;   // Set by the first leaving operation
    engine::Coroutine slowDown_;  // The failed run's easing to a stop

    // The settings panel's controls as the scene wired them.
    SettingsPanelWidgets SettingsWidgets() const;
    // Claims the single leave of this visit; false when one has already started.
    bool BeginLeave();
    // The mode's crash interstitial, then `load`; without the ad `load` runs at once.
    void LeaveAfterCrashAd(bool showAd, std::function<void()> load);
    // Back to the menu's mode panel through the router.
    void GoToModePanel();
};
