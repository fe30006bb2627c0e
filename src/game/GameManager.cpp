/*
 * Moves the player between walking and riding, and drives the run to its end and out of the scene.
 * GetOnBike clones the template of the placeholder in reach and points HUD, cameras, minimap and
 * traffic at the clone; GetOffBike deactivates that clone and puts the placeholder back in its
 * pose. Failed latches IsGameOver, after which PauseGame and GetOffBike do nothing. The leaving
 * buttons pass through BeginLeave, LeaveAfterCrashAd and LoadScene in that order. The time scale
 * is shared by Start, PauseGame, SmoothPause and LoadScene, so LoadScene stops a running slow-down
 * before writing it.
 */
#include "game/GameManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <utility>

#include <fmt/format.h>

#include "ads/AdsManager.h"
#include "game/BikePlaceholder.h"
#include "game/CrashProtection.h"
#include "game/GameManagerLog.h"
#include "game/ImmersiveAdBoards.h"
#include "game/ModeTimeTracker.h"
#include "game/PoliceHandler.h"
#include "game/RideCameras.h"
#include "game/SceneIndex.h"
#include "game/SettingsPanel.h"
#include "game/SoundManager.h"
#include "game/TutorialHandler.h"
#include "game/TutorialState.h"
#include "game/UIManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/camera/CameraBrain.h"
#include "platform/core/Debug.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/core/Shown.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/device/Haptics.h"
#include "platform/math/Rotation.h"
#include "platform/net/Browser.h"
#include "platform/sdk/Minimap.h"
#include "platform/sdk/TrafficSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"
#include "riding/RideRecords.h"
#include "riding/StuntsHandler.h"
#include "services/LumoRemoteConfig.h"


namespace {

// Function-local, so the string is built on first use, and it belongs to no controller: the
// address survives scene changes and the main menu can read it too.
std::string& PrivacyUrl() {
    static std::string url;
    return url;
}

void Warn(std::string_view what) { GameManagerWarning(what); }

using engine::SetShown;

// The police target rides under the chased bike; take it off before that bike is destroyed.
void ReleasePoliceTarget(PoliceHandler* police, engine::GameObject& bike) {
    if (!police) return;
    // Two tests, so that the target is dropped both when it is a part of the bike and when it is
    // the bike's own transform.
    if (police->Target && police->Target->IsChildOf(&bike.transform())) police->Target = nullptr;
    if (police->Target.get() == &bike.transform()) police->Target = nullptr;
    // The aim object is moved out from under the bike, because destroying the bike would destroy
    // its children with it.
    if (engine::GameObject* aim = police->PoliceAiTarget.get(); aim && aim->transform().IsChildOf(&bike.transform())) {
        aim->transform().SetParent(nullptr, true);
    }
}

}  // namespace

int GameManager::Cash() { return TarvelScripts::RideRecords::Cash(); }

void GameManager::SetCash(int cash) { TarvelScripts::RideRecords::SetCash(cash); }

float GameManager::BestStuntTime() { return TarvelScripts::RideRecords::BestStuntTime(); }

void GameManager::SetBestStuntTime(float seconds) { TarvelScripts::RideRecords::SetBestStuntTime(seconds); }

bool GameManager::RunOver() const { return IsGameOver; }

bool GameManager::InCity() const { return OpenWorldMode; }

bool GameManager::ProtectionOn() const { return IsProtectionOn; }

// Goes through the virtual Failed, so a subclass that overrides Failed also receives the failures
// reported by the bike.
void GameManager::FailRun(FailScenario scenario) { Failed(scenario); }

// On the track, or without a PoliceHandler, the violation is dropped silently. The handler is
// fetched in Start, so reports before that start no chase.
void GameManager::ReportViolation(engine::GameObject& bike, std::string_view violation) {
    if (OpenWorldMode && PoliceHandler) PoliceHandler->StartChase(bike, violation);
}

void GameManager::CaughtByPolice() {
    // False marks the chase as not survived; GetOffBike passes true for the opposite outcome.
    if (PoliceHandler) PoliceHandler->StopChase(false);
}

// The two maxima are kept apart and may come from different stunts: 4 s paying 50 followed by 3 s
// paying 80 leaves 4 s and 80.
void GameManager::StuntFinished(float seconds, int paid) {
    if (CurrentBestStuntTime < seconds) CurrentBestStuntTime = seconds;
    if (CurrentRewardEarned < paid) CurrentRewardEarned = paid;
}

void GameManager::SetPrivacyPolicyUrl(std::string url) { PrivacyUrl() = std::move(url); }

const std::string& GameManager::PrivacyPolicyUrl() { return PrivacyUrl(); }

void GameManager::Failed(FailScenario scenario) {
    if (IsGameOver) return;
    // Set before the chase is stopped and the panels change, so a Failed call arriving during
    // those steps returns at once and cannot show a second result.
    IsGameOver = true;
    engine::Debug::Log(fmt::format("[GameManager] Run failed: {}", FailScenarioName(scenario)));
    // A crash or a stuck bike ends a running chase too: its siren, timer and HUD stop with the run.
    if (PoliceHandler && PoliceHandler->isChasing) PoliceHandler->StopChase(false);
    UIManager* ui = UIManager::Instance.get();
    if (ui) {
        SetShown(ui->ScoresPanel, false);
        SetShown(ui->StuntPanel, false);
        SetShown(ui->GetoffBikeBtn, false);
    } else {
        Warn("no HUD to show the result on");
    }
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->ShowMRec("crsh_stcuk_pnl");
        // PauseGame cannot lower this flag any more, since it returns early after a failure; Start
        // of the next game scene does.
        ads->PauseAdBreakAds = true;
    }
    engine::Haptics::Impact(engine::HapticImpact::Heavy);
    if (ui) {
        // A scenario without a case here shows no panel, but the run still counts as over and time
        // still eases to a stop.
        switch (scenario) {
            case FailScenario::Stuck: ui->ShowStuckPanel(); break;
            case FailScenario::Busted: ui->ShowBustedPanel(); break;
            case FailScenario::Crash: ui->ShowCrashedPanel(); break;
            default: break;
        }
    }
    // The handle is kept so that LoadScene can end the easing when the player leaves before it has
    // finished.
    slowDown_ = StartCoroutine(SmoothPause(kFailSlowDownSeconds));
}

engine::Routine GameManager::SmoothPause(float duration) {
    // Easing starts from the current scale, not from 1, so time never jumps up when the run fails.
    const float start = engine::Time::timeScale();
    const float target = 0.0f;
    // Time already stopped stays stopped; the floor below is only for easing down.
    if (start <= 0.0f) {
        engine::Time::SetTimeScale(0.0f);
        engine::Time::SetFixedDeltaTime(kBaseFixedStep);
        co_return;
    }
    float timeElapsed = 0.0f;
    while (timeElapsed < duration) {
        // Real time, so the slow-down does not stretch itself.
        timeElapsed += engine::Time::unscaledDeltaTime();
        const float t = std::clamp(duration > 0.0f ? timeElapsed / duration : 1.0f, 0.0f, 1.0f);
        // Smoothstep: slow at both ends, fastest in the middle. From a scale of 1, a quarter of
        // the way through gives s = 0.156 and a scale of about 0.84; halfway gives 0.5.
        const float s = t * t * (3.0f - 2.0f * t);
        const float value = std::max(target * s + start * (1.0f - s), 0.0f);
        // The floor keeps time creeping until the loop is done; the exact 0 is set once, after it.
        const float scale = std::max(value, kMinSlowDownScale);
        engine::Time::SetTimeScale(scale);
        // The step shrinks with the scale, so physics keeps its rate in real time and slow motion
        // stays smooth: at scale 0.5 the step is 0.01, still 50 steps per real second.
        engine::Time::SetFixedDeltaTime(kBaseFixedStep * scale);
        co_await engine::NextFrame();
    }
    engine::Time::SetTimeScale(0.0f);
    // The full step is restored here because Start resets only the time scale; a shrunken step
    // would otherwise carry over into the next scene.
    engine::Time::SetFixedDeltaTime(kBaseFixedStep);
}

void GameManager::PauseGame(bool pause) {
    // A failed run stays stopped behind its result panel.
    if (IsGameOver) return;
    AdsManager* ads = AdsManager::instance.get();
    if (pause) {
        if (ads && services::LumoRemoteConfig::Intr_paus) ads->ShowInterstitialAd("Intr_paus", false);
        if (ads) ads->ShowMRec("paus_pnl");
        engine::Time::SetTimeScale(0.0f);
    } else {
        engine::Time::SetTimeScale(1.0f);
        if (ads) ads->HideMRec();
    }
    if (UIManager* ui = UIManager::Instance.get()) SetShown(ui->PausePanel, pause);
    if (ads) ads->PauseAdBreakAds = pause;
    engine::Haptics::Selection();
    // LeaveAfterCrashAd reads this flag: leaving from the pause panel goes straight to the load,
    // without the interstitial.
    isPaused = pause;
}

bool GameManager::BeginLeave() {
    // The flag is not lowered again in this class, so double presses, or Home after Restart,
    // cannot start a second ad or a second load.
    if (leaving_) return false;
    leaving_ = true;
    if (AdsManager* ads = AdsManager::instance.get()) ads->HideMRec();
    return true;
}

void GameManager::LeaveAfterCrashAd(bool showAd, std::function<void()> load) {
    AdsManager* ads = AdsManager::instance.get();
    // City and track have separate remote switches, and the placement name below follows the same
    // choice.
    const bool crashSwitch =
        OpenWorldMode ? services::LumoRemoteConfig::CityCrashInter : services::LumoRemoteConfig::TrackCrashInter;
    if (!ads || isPaused || !crashSwitch || !showAd) {
        load();
        return;
    }
    engine::Ref<GameManager> self(this);
    // The facade outlives the scene: its completion must not reach a destroyed controller.
    ads->ShowInterstitialAd(OpenWorldMode ? "Intr_city_mod_bikecrsh" : "Intr_trck_mod_bikecrsh", false,
                            [self, load = std::move(load)] {
                                // The load made by RestartGame, Home or ModeSelection holds a bare
                                // this, so it may run only while self still resolves.
                                if (self) load();
                            });
}

void GameManager::GoToModePanel() {
    // MainMenu's Start consumes this flag: it opens the mode panel instead of the main one and
    // clears the flag. It has to be set before the load, as this controller is gone by then.
    if (AdsManager* ads = AdsManager::instance.get()) ads->GoToModeSelection = true;
    StartCoroutine(LoadScene(SceneIndex::kRouter));
}

void GameManager::RestartGame() {
    if (!BeginLeave()) return;
    // Read at the press, before any ad, so the scene to reload is settled whatever happens while
    // the ad is up.
    const int scene = engine::SceneManager::GetActiveScene().buildIndex();
    LeaveAfterCrashAd(true, [this, scene] { StartCoroutine(LoadScene(scene)); });
}

void GameManager::Home() {
    if (!BeginLeave()) return;
    LeaveAfterCrashAd(true, [this] { GoToModePanel(); });
}

void GameManager::ModeSelection() {
    if (!BeginLeave()) return;
    // Differs from Home only in that dontShowModeAD can suppress the ad.
    LeaveAfterCrashAd(!dontShowModeAD, [this] { GoToModePanel(); });
}

engine::Routine GameManager::LoadScene(int sceneIndex) {
    if (IsGameOver) {
        // A failed run stays stopped behind the loading panel, whatever time scale an ad
        // before it gave back, and a slow-down still under way ends here.
        StopCoroutine(slowDown_);
        engine::Time::SetTimeScale(0.0f);
        engine::Time::SetFixedDeltaTime(kBaseFixedStep);
    }
    if (ModeTimeTracker* tracker = ModeTimeTracker::Instance.get()) tracker->StopTracking();
    if (AdsManager* ads = AdsManager::instance.get()) ads->ShowMRec("loading_scrn");
    if (UIManager* ui = UIManager::Instance.get()) SetShown(ui->LoadingPanel, true);
    // Real time: the failed run's stopped clock must not hold the load up.
    co_await engine::WaitForSecondsRealtime(kLoadingPanelSeconds);
    if (AdsManager* ads = AdsManager::instance.get()) {
        ads->HideMRec();
        // Raised again for the time between scenes; Start of the next game scene lowers it.
        ads->PauseAdBreakAds = true;
    }
    // Time must run again before the switch: the router counts its delay in scaled seconds and
    // would never move on at scale 0.
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadSceneAsync(sceneIndex);
}

void GameManager::Awake() {
    // Both handles lead to this object: Instance for code that needs the whole controller, Current
    // for code that knows only the RideRun interface.
    Instance = this;
    RideRun::Current = this;
}

void GameManager::Start() {
    // Undoes a stopped clock left by the scene before, for instance after a pause or a failed run.
    engine::Time::SetTimeScale(1.0f);
    engine::AudioListener::SetVolume(1.0f);
    if (OpenWorldMode) {
        // The leading colons pick the class, because the member of the same name hides it in here.
        PoliceHandler = GetComponent<::PoliceHandler>();
        if (!PoliceHandler) Warn("the city has no PoliceHandler on the GameManager's object");
    }
    if (AdsManager* ads = AdsManager::instance.get()) ads->PauseAdBreakAds = false;
    if (ModeTimeTracker* tracker = ModeTimeTracker::Instance.get()) {
        tracker->SwitchMode(OpenWorldMode ? ModeTimeTracker::GameMode::City : ModeTimeTracker::GameMode::Track);
    }
    // The same timing as SwitchController sets for walking, since the visit begins on foot.
    if (cameraBrain) cameraBrain->updateMethod = engine::BrainUpdateMethod::SmartUpdate;
    SetSettings();
    SetImmersiveADs();
}

// The checks come first and return before anything has changed, so a refused press leaves the
// player walking with HUD and placeholder untouched.
void GameManager::GetOnBike() {
    BikePlaceholder* placeholder = bikePlaceholder.get();
    if (!placeholder) {
        Warn("GetOnBike without a bike placeholder in reach");
        return;
    }
    engine::GameObject* placeholderObject = &placeholder->gameObject();
    // GetOnBike deactivates the placeholder and GetOffBike reactivates it, so an inactive one
    // means its bike is already in use.
    if (!placeholderObject->activeInHierarchy()) {
        Warn("GetOnBike while that placeholder's bike is out on a ride");
        return;
    }
    if (!placeholder->BikeOrignal) {
        Warn("the bike placeholder has no bike template");
        return;
    }

    engine::Haptics::Selection();
    engine::Debug::Log("GetOnBike called");
    SwitchController(true);
    UIManager* ui = UIManager::Instance.get();
    if (ui) SetShown(ui->GetonBikeBtn, false);
    // Kept separately because bikePlaceholder becomes null once the player leaves its reach, while
    // GetOffBike still has to find the placeholder to bring back.
    EquippedbikePlaceholder = bikePlaceholder;

    // The copy of the earlier ride is never used again.
    if (engine::GameObject* previous = riddenBike_.get()) {
        // Must come before Destroy, or the chase's target and aim object would go down with the
        // old copy.
        ReleasePoliceTarget(PoliceHandler.get(), *previous);
        engine::Destroy(previous);
        riddenBike_ = nullptr;
    }

    // The first ride of the visit starts at BikeStartPos; later ones where the placeholder stood.
    engine::Transform* pose = &placeholderObject->transform();
    const bool first = !firstBikeEquip;
    if (first) {
        if (BikeStartPos) {
            pose = BikeStartPos.get();
        } else {
            Warn("BikeStartPos is not set; the first bike starts at its placeholder");
        }
    }
    // Only the clone is ridden; the template stays unchanged for the next ride.
    engine::GameObject* bike = engine::Instantiate(placeholder->BikeOrignal, pose->position(), pose->rotation());
    placeholder->BikeRef = bike;
    riddenBike_ = bike;
    placeholderObject->SetActive(false);
    // Only the first ride of a visit releases the AI riders, and only on the track outside the
    // tutorial. Later rides skip this block.
    if (first) {
        firstBikeEquip = true;
        if (!OpenWorldMode && !InTutorial()) EnableAi();
    }
    bike->SetActive(true);

    if (OpenWorldMode) {
        if (Minimap) Minimap->SetTarget(&bike->transform());
        if (trafficComponent && trafficComponent->enabled()) trafficComponent->player = &bike->transform();
    }
    if (ui && ui->SpeedText) {
        // The readout's parent is the panel to show; GetOffBike hides the same parent.
        if (engine::Transform* panel = ui->SpeedText->gameObject().transform().parent()) {
            panel->gameObject().SetActive(true);
        }
        ui->SpeedText->text = std::string("0");
    }
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlaySound(sound->BikeStart);
    // Needs riddenBike_ to be set already, otherwise it returns without aiming a camera.
    SetupCams();
    if (TutorialHandler::Instance && InTutorial()) TutorialHandler::Instance->NextStep();
}

void GameManager::GetOffBike() {
    // The failed run stays on its result panel; getting off would end a chase as survived.
    if (IsGameOver) {
        engine::Debug::Log("[GameManager] GetOffBike ignored: the run has failed");
        return;
    }
    engine::GameObject* bike = riddenBike_.get();
    BikePlaceholder* placeholder = EquippedbikePlaceholder.get();
    engine::GameObject* placeholderObject = placeholder ? &placeholder->gameObject() : nullptr;
    // After a get-off riddenBike_ still points at the parked copy, so the activeSelf test is what
    // refuses a second press.
    if (!bike || !bike->activeSelf() || !placeholderObject) {
        Warn("GetOffBike without a bike being ridden");
        return;
    }

    engine::Haptics::Selection();
    if (OpenWorldMode) {
        // Counts as surviving, so the chase cooldown starts even without a chase.
        if (PoliceHandler) {
            PoliceHandler->StopChase(true);
        } else {
            Warn("the city has no PoliceHandler");
        }
    }
    SwitchController(false);
    // Only deactivated, not destroyed: its pose is read below, and the copy stays until the next
    // GetOnBike replaces it.
    bike->SetActive(false);
    placeholderObject->SetActive(true);

    if (OpenWorldMode && Player) {
        if (Minimap) Minimap->SetTarget(&Player->transform());
        if (trafficComponent && trafficComponent->enabled()) trafficComponent->player = &Player->transform();
    }

    // The parked bike stands where the ride ended; the player beside it, facing its heading.
    const glm::vec3 position = bike->transform().position();
    const glm::quat rotation = bike->transform().rotation();
    const float heading = engine::EulerAngles(rotation).y;  // 0..360
    placeholderObject->transform().SetPositionAndRotation(position, rotation);
    if (Player) {
        // Only the heading is carried over, so the player stands upright however the bike leaned:
        // a bike pitched 10, heading 90 and rolled 25 degrees gives (0, 90, 0).
        Player->transform().SetPositionAndRotation(FindFreeSpotAroundBike(position), engine::Euler(0.0f, heading, 0.0f));
    } else {
        Warn("Player is not set");
    }

    if (UIManager* ui = UIManager::Instance.get()) {
        if (ui->SpeedText) {
            if (engine::Transform* panel = ui->SpeedText->gameObject().transform().parent()) {
                panel->gameObject().SetActive(false);
            }
        }
        SetShown(ui->ScoresPanel, false);
    }
}

// The two lists are switched in opposite directions, so an object listed in both ends up in its
// walking state, because that list is applied last.
void GameManager::SwitchController(bool isBikeController) {
    for (const auto& object : BikeContollerThings) SetShown(object, isBikeController);
    for (const auto& object : PlayerContollerThings) SetShown(object, !isBikeController);
    if (cameraBrain) {
        // In step with the physics while riding, so the bike does not judder on screen.
        cameraBrain->updateMethod =
            isBikeController ? engine::BrainUpdateMethod::FixedUpdate : engine::BrainUpdateMethod::SmartUpdate;
    } else {
        Warn("cameraBrain is not set");
    }
    if (UIManager* ui = UIManager::Instance.get()) SetShown(ui->GetoffBikeBtn, isBikeController);
}

void GameManager::SetupCams() {
    engine::GameObject* bike = riddenBike_.get();
    if (!bike) return;
    // Each ride has a new copy with its own first-person camera, so the field is replaced by the
    // one AimAt returns; the previous one belonged to the old copy.
    FirstPersonCam = RideCameras::AimAt(*bike, RideCameraSet{ThirdPersonCam, SideCam, FirstPersonCam});
    // Every ride starts from mode 0, whichever view the last one ended in.
    CameraMode = 0;
    SwitchCamera();
}

// Show takes the mode to display and returns the one to store for the next press, so each call
// moves the view on.
void GameManager::SwitchCamera() { CameraMode = RideCameras::Show(CameraMode, {ThirdPersonCam, SideCam, FirstPersonCam}); }

glm::vec3 GameManager::FindFreeSpotAroundBike(glm::vec3 centre) const {
    constexpr float kProbeLift = 0.5f;  // the test sphere sits at the player's waist
    for (int step = 0; step < 8; ++step) {
        // Tries eight spots in 45 degree steps on a level circle, and the first free one wins.
        // With a radius of 1.5, step 0 is 1.5 m along +x, step 1 about (1.06, 0, 1.06) and step 2
        // is 1.5 m along +z.
        const float angle = glm::radians(45.0f * static_cast<float>(step));
        const glm::vec3 candidate = centre + glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * searchRadius;
        // Triggers (the parked bike's own placeholder among them) do not occupy a spot.
        if (!engine::Physics::CheckSphere(candidate + glm::vec3(0.0f, kProbeLift, 0.0f), playerCheckRadius,
                                          obstacleLayers, engine::QueryTriggerInteraction::Ignore)) {
            return candidate;
        }
    }
    // With all eight spots taken, the first one is used anyway: the caller gets a position in
    // every case, but not necessarily a free one.
    return centre + glm::vec3(1.0f, 0.0f, 0.0f) * searchRadius;
}

void GameManager::EnableAi() {
    for (const auto& bike : AiBikes) SetShown(bike, true);
}

void GameManager::PerformStunt(int poseIndex) {
    engine::Haptics::Selection();
    // The bike being ridden, never a placeholder's template.
    if (!riddenBike_ || !riddenBike_->activeInHierarchy()) return;
    if (auto* stunts = riddenBike_->GetComponent<TarvelScripts::StuntsHandler>()) stunts->ActivateStunt(poseIndex, kStuntBlendSeconds);
}

void GameManager::ShowProtectionAD() {
    // Protection is started only from the callback handed to OfferAd, not by the button press
    // itself.
    CrashProtection::OfferAd(*this, [this] { StartCoroutine(StartProtection()); });
}

// The flag handed over is the one ProtectionOn reports to the bike. The length is in scaled
// seconds, so a paused game does not use it up.
engine::Routine GameManager::StartProtection() { return protection_.Run(*this, IsProtectionOn, kProtectionSeconds); }

SettingsPanelWidgets GameManager::SettingsWidgets() const {
    return {EnvLight, ShadowsToggle, FrameRateSlider, FrameRateText};
}

void GameManager::SetSettings() { SettingsPanel::Load(SettingsWidgets()); }

void GameManager::SetImmersiveADs() {
    ImmersiveAdBoards::Apply(OpenWorldMode, {ImAD_City1, ImAD_City2, ImAD_TrackR, ImAD_TrackL1, ImAD_TrackL2, ImAD_TrackL3});
}

void GameManager::SetShadows(bool status) { SettingsPanel::ApplyShadows(status, SettingsWidgets()); }

int GameManager::FrameRateForSlider(float sliderValue) { return SettingsPanel::FrameRateForSlider(sliderValue); }

int GameManager::SliderForFrameRate(int fps) { return SettingsPanel::SliderForFrameRate(fps); }

void GameManager::SetFrameRate(float sliderValue) { SettingsPanel::ApplyFrameRate(sliderValue, SettingsWidgets()); }

void GameManager::OpenPrivacyPolicy() {
    // An empty address means the app has not supplied one; the browser is then not opened.
    if (PrivacyUrl().empty()) {
        Warn("no privacy-policy address is configured");
        return;
    }
    engine::Browser::OpenUrl(PrivacyUrl());
}
