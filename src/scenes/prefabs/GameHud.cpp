#include "scenes/prefabs/GameHud.h"

#include <functional>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "game/GameManager.h"
#include "game/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiKeyBinding.h"
#include "scenes/prefabs/HudKeys.h"
#include "scenes/prefabs/KeyHint.h"

namespace scenes {

namespace {

using engine::Color;
using engine::UiBuilder;

// The pause panel and the result panels share these links to the controller's run operations.
void CallPause(GameManager& game, bool pause) { game.PauseGame(pause); }
void CallRestart(GameManager& game) { game.RestartGame(); }
void CallHome(GameManager& game) { game.Home(); }

// Runs `action` on the scene's controller at the time of the press.
std::function<void()> OnGame(std::function<void(GameManager&)> action) {
    return [action = std::move(action)] {
        if (GameManager* game = GameManager::Instance.get()) action(*game);
    };
}

std::function<void()> OnHud(const engine::Ref<UIManager>& ui, void (UIManager::*operation)()) {
    return [ui, operation] {
        if (ui) (ui.get()->*operation)();
    };
}

engine::Button* MakeButton(engine::Transform& parent, std::string name, std::string label, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size, std::function<void()> onClick) {
    engine::Button* button = UiBuilder::CreateButton(parent, std::move(name), std::move(label), anchor, position, size);
    button->onClick.AddWiredListener(std::move(onClick));
    return button;
}

engine::Text* Label(engine::Transform& parent, std::string name, std::string text, glm::vec2 position,
                    float size = 44.0f) {
    return UiBuilder::CreateText(parent, std::move(name), std::move(text), {0.5f, 0.5f}, position,
                                 {700.0f, size * 1.4f}, size);
}

// A full-screen panel with a centred title, below the speed and score readouts; hidden until
// code shows it. Dark enough that the HUD and hints beneath do not show through its title and
// buttons, while the game's view still does, faintly; an opaque one covers everything.
engine::GameObject* Panel(engine::Transform& root, std::string name, std::string title, float opacity = 0.9f) {
    engine::GameObject& panel = UiBuilder::CreatePanel(root, name, Color(0.0f, 0.0f, 0.0f, opacity))->gameObject();
    Label(panel.transform(), "Title", std::move(title), {0.0f, 200.0f}, 72.0f);
    panel.SetActive(false);
    return &panel;
}

// Only one panel shows at a time, so the pause and result panels share the two keys.
void AddRestartAndHome(engine::Transform& panel, float y) {
    engine::Button* restart = MakeButton(panel, "RestartButton", "RESTART", {0.5f, 0.5f}, {-170.0f, y}, {300.0f, 110.0f},
                                         OnGame([](GameManager& g) { CallRestart(g); }));
    BindKey(restart->gameObject(), keys::kRestart);
    engine::Button* home = MakeButton(panel, "HomeButton", "HOME", {0.5f, 0.5f}, {170.0f, y}, {300.0f, 110.0f},
                                      OnGame([](GameManager& g) { CallHome(g); }));
    BindKey(home->gameObject(), keys::kHome);
}

struct ResultTexts {
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> best, current, reward;
};

ResultTexts ResultPanel(engine::Transform& root, std::string name, std::string title) {
    ResultTexts r;
    r.panel = Panel(root, std::move(name), std::move(title));
    engine::Transform& p = r.panel->transform();
    Label(p, "BestLabel", "Best stunt", {-200.0f, 110.0f});
    r.best = Label(p, "BestTimeText", "0.0s", {200.0f, 110.0f});
    Label(p, "CurrentLabel", "This run", {-200.0f, 20.0f});
    r.current = Label(p, "CurrentTimeText", "0.0s", {200.0f, 20.0f});
    Label(p, "RewardLabel", "Best reward", {-200.0f, -70.0f});
    r.reward = Label(p, "RewardText", "0", {200.0f, -70.0f});
    AddRestartAndHome(p, -220.0f);
    return r;
}

// The ride HUD keeps the speed readout on its canvas; here it moves into a panel of its own,
// which is hidden while walking.
void MoveSpeedIntoPanel(UIManager& ui, engine::Transform& root) {
    if (!ui.SpeedText) return;
    engine::GameObject* panel = UiBuilder::CreateRect(root, "SpeedPanel", {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    engine::RectTransform::Of(*panel).Stretch();
    ui.SpeedText->gameObject().transform().SetParent(&panel->transform(), false);
    if (engine::Transform* unit = root.Find("SpeedUnit")) unit->SetParent(&panel->transform(), false);
}

void BuildBikePanel(GameHud& hud, UIManager& ui, engine::Transform& root) {
    engine::GameObject* panel = Panel(root, "BikePanel", "Unlock bike");
    ui.BikePanel = panel;
    engine::Transform& p = panel->transform();
    ui.BikeNameText = Label(p, "BikeNameText", "", {0.0f, 100.0f}, 56.0f);
    ui.BikePriceText = Label(p, "BikePriceText", "0", {0.0f, 10.0f}, 56.0f);
    hud.buy = MakeButton(p, "PurchaseButton", "BUY", {0.5f, 0.5f}, {-170.0f, -140.0f}, {300.0f, 110.0f},
                         OnHud(hud.ui, &UIManager::UnlockBike));
    ui.PurchaseButton = hud.buy;
    BindKey(hud.buy->gameObject(), keys::kBuy);
    hud.tryBike = MakeButton(p, "TryButton", "TRY (AD)", {0.5f, 0.5f}, {170.0f, -140.0f}, {300.0f, 110.0f},
                             OnHud(hud.ui, &UIManager::TryBike));
    BindKey(hud.tryBike->gameObject(), keys::kTry);
    hud.closeBikePanel = MakeButton(p, "CloseButton", "X", {1.0f, 1.0f}, {-80.0f, -80.0f}, {100.0f, 100.0f},
                                    OnHud(hud.ui, &UIManager::HideBikePanel));
    // The panel covers the pause button, so the key closes the panel only.
    BindKey(hud.closeBikePanel->gameObject(), keys::kPause);
}

void BuildProtection(GameHud& hud, UIManager& ui, engine::Transform& root) {
    hud.protection = MakeButton(root, "ProtectionButton", "SHIELD (AD)", {0.0f, 1.0f}, {200.0f, -170.0f},
                                {300.0f, 90.0f}, OnGame([](GameManager& g) { g.ShowProtectionAD(); }));
    ui.ProtectionButton = &hud.protection->gameObject();
    BindKey(hud.protection->gameObject(), keys::kProtection);
    engine::GameObject* active = UiBuilder::CreateRect(root, "ProtectionActive", {0.0f, 1.0f}, {200.0f, -170.0f},
                                                       {300.0f, 90.0f});
    ui.ProtectionActive = active;
    engine::Image* timer = UiBuilder::CreateImage(active->transform(), "ProtectionTimer", {0.5f, 0.5f},
                                                  {0.0f, 0.0f}, {300.0f, 90.0f}, Color(0.2f, 0.6f, 1.0f, 0.8f));
    timer->raycastTarget = false;
    ui.ProtectionTimer = timer;
    active->SetActive(false);
}

// The button is made with the other corner buttons, beneath every panel.
void BuildSettingsPanel(GameHud& hud, engine::Transform& root) {
    engine::GameObject* panel = Panel(root, "SettingsPanel", "Settings");
    hud.settingsPanel = panel;
    engine::Transform& p = panel->transform();
    Label(p, "ShadowsLabel", "Shadows", {-200.0f, 100.0f});
    hud.shadowsToggle = UiBuilder::CreateToggle(p, "ShadowsToggle", {0.5f, 0.5f}, {200.0f, 100.0f}, {80.0f, 80.0f}, false);
    hud.shadowsToggle->onValueChanged.AddWiredListener([](bool on) {
        if (GameManager* g = GameManager::Instance.get()) g->SetShadows(on);
    });
    Label(p, "FrameRateLabel", "Frame rate", {-200.0f, 0.0f});
    hud.frameRateSlider = UiBuilder::CreateSlider(p, "FrameRateSlider", {0.5f, 0.5f}, {150.0f, 0.0f}, {300.0f, 50.0f},
                                                  0.0f, 3.0f, true);
    hud.frameRateSlider->onValueChanged.AddWiredListener([](float v) {
        if (GameManager* g = GameManager::Instance.get()) g->SetFrameRate(v);
    });
    hud.frameRateText = Label(p, "FrameRateText", "60", {380.0f, 0.0f});
    engine::Ref<engine::GameObject> shown(panel);
    engine::Button* close = MakeButton(p, "CloseButton", "X", {1.0f, 1.0f}, {-80.0f, -80.0f}, {100.0f, 100.0f}, [shown] {
        if (shown) shown->SetActive(false);
    });
    BindKey(close->gameObject(), keys::kPause);
    hud.settings->onClick.AddWiredListener([shown] {
        if (shown) shown->SetActive(true);
    });
}

// A column at the left edge, clear of the steering stick; keys 1 to 3 press them.
void BuildStuntButtons(GameHud& hud, engine::Transform& root) {
    for (int i = 0; i < static_cast<int>(std::size(kStuntButtonNames)); ++i) {
        const float y = 60.0f - 120.0f * static_cast<float>(i);
        engine::Button* button = MakeButton(root, kStuntButtonNames[i], fmt::format("STUNT {}", i + 1), {0.0f, 0.5f},
                                            {125.0f, y}, {190.0f, 100.0f},
                                            OnGame([i](GameManager& g) { g.PerformStunt(i); }));
        BindKey(button->gameObject(), keys::kStunts[i]);
        button->gameObject().SetActive(false);
        hud.stunts.push_back(button);
    }
}

}  // namespace

GameHud BuildGameHud() {
    GameHud hud;
    hud.ride = BuildRideHud();
    hud.ui = hud.ride.ui;
    UIManager& ui = *hud.ui;
    engine::Transform& root = ui.gameObject().transform();

    MoveSpeedIntoPanel(ui, root);

    // Walking into a parked bike's trigger shows one of these two.
    hud.getOn = MakeButton(root, "GetOnBikeButton", "RIDE", {0.5f, 0.0f}, {0.0f, 200.0f}, {260.0f, 110.0f},
                           OnGame([](GameManager& g) { g.GetOnBike(); }));
    ui.GetonBikeBtn = &hud.getOn->gameObject();
    hud.unlock = MakeButton(root, "UnlockBikeButton", "UNLOCK", {0.5f, 0.0f}, {0.0f, 200.0f}, {260.0f, 110.0f},
                            OnHud(hud.ui, &UIManager::ShowBikePanel));
    ui.UnlockBikeBtn = &hud.unlock->gameObject();
    hud.getOff = MakeButton(root, "GetOffBikeButton", "GET OFF", {0.5f, 0.0f}, {0.0f, 80.0f}, {260.0f, 100.0f},
                            OnGame([](GameManager& g) { g.GetOffBike(); }));
    ui.GetoffBikeBtn = &hud.getOff->gameObject();
    // One key for all three: only one of them shows at a time.
    for (engine::Button* b : {hud.getOn.get(), hud.unlock.get(), hud.getOff.get()}) {
        BindKey(b->gameObject(), keys::kRide);
        b->gameObject().SetActive(false);
    }

    BuildStuntButtons(hud, root);

    // A narrow column near the right edge, leaving the corner to the city's minimap and the
    // middle of the top edge to a banner ad; the stunt readouts sit to its left.
    hud.camera = MakeButton(root, "CameraButton", "CAM", {1.0f, 1.0f}, {-310.0f, -40.0f}, {160.0f, 90.0f},
                            OnGame([](GameManager& g) { g.SwitchCamera(); }));
    hud.pause = MakeButton(root, "PauseButton", "II", {1.0f, 1.0f}, {-310.0f, -150.0f}, {160.0f, 90.0f},
                           OnGame([](GameManager& g) { CallPause(g, true); }));
    BindKey(hud.camera->gameObject(), keys::kCamera);
    BindKey(hud.pause->gameObject(), keys::kPause, keys::kPauseAlt);
    hud.settings = UiBuilder::CreateButton(root, "SettingsButton", "SETTINGS", {1.0f, 1.0f}, {-310.0f, -260.0f},
                                           {160.0f, 90.0f});
    BindKey(hud.settings->gameObject(), keys::kSettings);
    BuildProtection(hud, ui, root);

    engine::GameObject* adTimer = &Label(root, "AdTimerText", "", {0.0f, 480.0f}, 36.0f)->gameObject();
    ui.AdTimerUI = adTimer;
    adTimer->SetActive(false);

    const ResultTexts crashed = ResultPanel(root, "CrashedPanel", "CRASHED");
    ui.CrashedPanel = crashed.panel;
    ui.CrashedBestTimeText = crashed.best;
    ui.CrashedCurrentTimeText = crashed.current;
    ui.CrashedRewardText = crashed.reward;
    const ResultTexts busted = ResultPanel(root, "BustedPanel", "BUSTED");
    ui.BustedPanel = busted.panel;
    ui.BustedBestTimeText = busted.best;
    ui.BustedCurrentTimeText = busted.current;
    ui.BustedRewardText = busted.reward;
    const ResultTexts stuck = ResultPanel(root, "StuckPanel", "STUCK");
    ui.StuckPanel = stuck.panel;
    ui.StuckBestTimeText = stuck.best;
    ui.StuckCurrentTimeText = stuck.current;
    ui.StuckRewardText = stuck.reward;

    engine::GameObject* pausePanel = Panel(root, "PausePanel", "PAUSED");
    ui.PausePanel = pausePanel;
    engine::Transform& pp = pausePanel->transform();
    hud.resume = MakeButton(pp, "ResumeButton", "RESUME", {0.5f, 0.5f}, {0.0f, 60.0f}, {320.0f, 110.0f},
                            OnGame([](GameManager& g) { CallPause(g, false); }));
    // The key that paused resumes: the panel covers the pause button meanwhile.
    BindKey(hud.resume->gameObject(), keys::kPause, keys::kPauseAlt);
    AddRestartAndHome(pp, -100.0f);

    // Opaque: it covers the pause or result panel it is opened from.
    ui.LoadingPanel = Panel(root, "LoadingPanel", "Loading...", 1.0f);
    // Nothing hides the message again, so it is a banner that lets presses through.
    engine::GameObject* congrats = UiBuilder::CreateRect(root, "CongratsPanel", {0.5f, 1.0f}, {0.0f, -330.0f},
                                                         {900.0f, 120.0f});
    ui.CongratsPanel = congrats;
    ui.CongratsMsgText = Label(congrats->transform(), "CongratsMsgText", "", {0.0f, 0.0f}, 72.0f);
    congrats->SetActive(false);

    BuildBikePanel(hud, ui, root);
    BuildSettingsPanel(hud, root);
    return hud;
}

void ConnectSettings(const GameHud& hud, GameManager& game) {
    game.ShadowsToggle = hud.shadowsToggle;
    game.FrameRateSlider = hud.frameRateSlider;
    game.FrameRateText = hud.frameRateText;
}

}  // namespace scenes
