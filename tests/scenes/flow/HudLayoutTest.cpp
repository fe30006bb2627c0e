// The game HUD as a player sees it, at the layout's own resolution and at 1280x720: no text
// sits under a control or another text, and no control under another, in each of the states
// a visit goes through (walking, at a bike, riding with the stunt readouts, paused, leaving,
// a result panel, the tutorial's hints). Nor do the controls hide what the player walks to (the
// parked bikes) or the grid demo's panel any of its board.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "game/OnFootHoldButton.h"
#include "game/TutorialHandler.h"
#include "game/UIManager.h"
#include "grid_demo/grid_manager.h"
#include "grid_demo/tile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/sdk/BannerAdView.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/sdk/Minimap.h"
#include "platform/ui/ButtonLookup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiModule.h"
#include "platform/ui/UiTraversal.h"
#include "riding/MobileButtonHandler.h"
#include "scenes/ArenaScene.h"
#include "scenes/FirstScene.h"
#include "scenes/GridDemoScene.h"
#include "scenes/OpenWorldScene.h"
#include "GameProcess.h"

namespace {

using scenetest::GameProcess;

// Something the player reads or presses, where it is drawn.
struct Box {
    std::string name;
    engine::UiRect rect;
    const engine::GameObject* control;  // the control it belongs to; null for a free label
};

bool IsControl(const engine::GameObject& object) {
    return object.GetComponent<engine::Selectable>() || object.GetComponent<engine::Joystick>() ||
           object.GetComponent<TarvelScripts::MobileButtonHandler>() || object.GetComponent<OnFootHoldButton>();
}

const engine::GameObject* ControlOf(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->parent()) {
        if (IsControl(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
}

std::size_t CodePoints(const std::string& s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The glyphs' box inside the label's rectangle, from its alignment (an average glyph is a
// little over half as wide as the font is tall).
engine::UiRect GlyphBox(const engine::Text& text, const engine::UiRect& rect) {
    const float scale = engine::RectTransform::Of(const_cast<engine::GameObject&>(text.gameObject())).scaleFactor();
    const float height = text.fontSize * scale;
    const float width = static_cast<float>(CodePoints(text.text)) * height * 0.58f;
    const int column = static_cast<int>(text.alignment) % 3;
    const int row = static_cast<int>(text.alignment) / 3;
    engine::UiRect box;
    box.min.x = rect.min.x + (rect.width() - width) * 0.5f * static_cast<float>(column);
    box.max.x = box.min.x + width;
    box.max.y = rect.max.y - (rect.height() - height) * 0.5f * static_cast<float>(row);
    box.min.y = box.max.y - height;
    return box;
}

bool CoversScreen(const engine::UiRect& r) {
    return r.min.x <= 0.5f && r.min.y <= 0.5f && r.max.x >= static_cast<float>(engine::Input::screenWidth()) - 0.5f &&
           r.max.y >= static_cast<float>(engine::Input::screenHeight()) - 0.5f;
}

// What is drawn and can be seen. A full-screen panel of 90 % or more hides all drawn before it;
// a lighter dimming one hides the controls beneath (they cannot be pressed through it either),
// while texts still show through it.
std::vector<Box> VisibleBoxes() {
    engine::UiModule::ApplyLayouts();
    std::vector<Box> boxes;
    // The city's minimap is drawn first, in the top right corner, at a fixed size in pixels; a
    // dimming panel dims it with the game's view.
    if (const engine::Minimap* map = engine::Minimap::Current()) {
        const float d = map->settings.screenDiameter;
        const glm::vec2 centre = map->Centre(engine::Input::screenWidth());
        const float y = static_cast<float>(engine::Input::screenHeight()) - centre.y;  // counted from the top
        boxes.push_back({"Minimap", {{centre.x - d * 0.5f, y - d * 0.5f}, {centre.x + d * 0.5f, y + d * 0.5f}}, &map->gameObject()});
    }
    for (const engine::DrawnGraphic& d : engine::CollectDrawnGraphics()) {
        const engine::UiRect rect = d.graphic->screenRect();
        if (rect.empty()) continue;
        const engine::GameObject* control = ControlOf(*d.object);
        if (auto* text = dynamic_cast<engine::Text*>(d.graphic)) {
            if (!text->text.empty() && text->color.a > 0.05f) {
                boxes.push_back({d.object->name + " \"" + text->text + "\"", GlyphBox(*text, rect), control});
            }
            continue;
        }
        if (CoversScreen(rect) && !control) {
            if (d.graphic->color.a >= 0.9f) boxes.clear();
            else if (d.graphic->color.a >= 0.5f) std::erase_if(boxes, [](const Box& b) { return b.control != nullptr; });
            continue;
        }
        // A control's visible parts (a joystick's ring, a button's face), not its touch area.
        if (control && d.graphic->color.a > 0.05f) boxes.push_back({d.object->name, rect, control});
    }
    return boxes;
}

// Pairs drawn over each other, one line each; empty when none.
std::string Overlaps() {
    const std::vector<Box> boxes = VisibleBoxes();
    std::ostringstream out;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            if (a.control && a.control == b.control) continue;  // a control's own label and key
            const float w = std::min(a.rect.max.x, b.rect.max.x) - std::max(a.rect.min.x, b.rect.min.x);
            const float h = std::min(a.rect.max.y, b.rect.max.y) - std::max(a.rect.min.y, b.rect.min.y);
            if (w > 1.0f && h > 1.0f) out << "  " << a.name << " / " << b.name << "\n";
        }
    }
    return out.str();
}

// Where the main camera draws these world points on screen; empty when any is behind it.
engine::UiRect OnScreen(const std::vector<glm::vec3>& points) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || points.empty()) return {};
    engine::UiRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const glm::vec3& p : points) {
        const glm::vec3 s = camera->WorldToScreenPoint(p);
        if (s.z <= 0.0f) return {};
        r.min = glm::min(r.min, glm::vec2(s));
        r.max = glm::max(r.max, glm::vec2(s));
    }
    return r;
}

// The corners of every mesh drawn under `object`.
std::vector<glm::vec3> MeshCorners(const engine::GameObject& object) {
    std::vector<engine::MeshRenderer*> renderers;
    object.GetComponentsInChildren(renderers);
    std::vector<glm::vec3> corners;
    for (const engine::MeshRenderer* r : renderers) {
        if (!r->mesh) continue;
        const engine::Bounds b = r->mesh->bounds();
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 sign(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f);
            corners.push_back(r->transform().TransformPoint(b.center + b.extents * sign));
        }
    }
    return corners;
}

bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > 1.0f &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > 1.0f;
}

// Drawn controls and panels over a spot of the screen, one line each; empty when none.
std::string DrawnOver(const engine::UiRect& spot, const std::string& what) {
    std::ostringstream out;
    for (const Box& b : VisibleBoxes()) {
        if (Overlap(b.rect, spot)) out << "  " << b.name << " over " << what << "\n";
    }
    return out.str();
}

struct Resolution {
    int width, height;
};

class HudLayoutTest : public ::testing::TestWithParam<Resolution> {
protected:
    HudLayoutTest() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        dataDir_ = std::filesystem::temp_directory_path() / ("hud_layout_" + std::to_string(stamp));
        std::filesystem::create_directories(dataDir_);
    }
    ~HudLayoutTest() override {
        process_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
    void Start(const char* scene) {
        GameProcess::WithoutNetworkAppOpenAd();
        process_ = std::make_unique<GameProcess>(dataDir_, scene);
        engine::Input::SetScreenSize(GetParam().width, GetParam().height);
        engine::Screen::SetSize(GetParam().width, GetParam().height);  // the world's view, too
    }
    void Run(double seconds) { process_->Tick(static_cast<int>(seconds / GameProcess::kFrame + 0.5)); }
    void ExpectClear(const char* state) {
        const std::string overlaps = Overlaps();
        EXPECT_TRUE(overlaps.empty()) << state << " at " << GetParam().width << "x" << GetParam().height << ":\n"
                                      << overlaps;
    }
    static void Show(const engine::Ref<engine::GameObject>& object) {
        if (object) object->SetActive(true);
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<GameProcess> process_;
};

TEST_P(HudLayoutTest, NothingIsDrawnOverSomethingElseInAnyStateOfAVisit) {
    Start(scenes::kArenaSceneName);
    Run(0.5);
    ExpectClear("walking");
    GameManager& game = *GameManager::Instance;
    UIManager& ui = *UIManager::Instance;
    Show(ui.GetonBikeBtn);
    ExpectClear("at a bike");
    ui.GetonBikeBtn->SetActive(false);
    Show(ui.UnlockBikeBtn);
    ExpectClear("at a locked bike");
    Show(ui.BikePanel);
    ExpectClear("the bike panel");
    ui.BikePanel->SetActive(false);
    ui.UnlockBikeBtn->SetActive(false);
    engine::GameObject* settings = engine::GameObject::Find("SettingsPanel");
    ASSERT_TRUE(settings == nullptr) << "closed at the start";

    // Riding, with every readout up at once.
    game.SwitchController(true);
    if (ui.SpeedText) Show(&ui.SpeedText->gameObject().transform().parent()->gameObject());
    Show(ui.StuntPanel);
    Show(ui.ScoresPanel);
    Show(ui.CongratsPanel);
    ExpectClear("riding");
    Show(ui.ProtectionActive);
    ExpectClear("riding, protected");
    ASSERT_TRUE(engine::ClickButtonByName("SettingsButton"));
    ExpectClear("the settings panel");
    ASSERT_TRUE(engine::ClickButtonByName("CloseButton"));

    Show(ui.PausePanel);
    ExpectClear("paused");
    Show(ui.LoadingPanel);
    ExpectClear("leaving from the pause panel");
    ui.LoadingPanel->SetActive(false);
    ui.PausePanel->SetActive(false);
    Show(ui.CrashedPanel);
    ExpectClear("crashed");
    Show(ui.LoadingPanel);
    ExpectClear("leaving from the result panel");
}

// The controls drawn under a banner strip at the top edge, where the ad networks show it while
// the player walks and rides; empty when none.
std::string ControlsUnderTopBanner() {
    const std::vector<Box> hud = VisibleBoxes();
    engine::BannerAdView* banner = engine::BannerAdView::Show(false, engine::AdViewPosition::TopCenter, 1u, "AdNetwork");
    engine::UiModule::ApplyLayouts();
    engine::Transform* box = banner->gameObject().transform().Find("AdBox");
    const engine::UiRect strip = box ? box->gameObject().GetComponent<engine::Image>()->screenRect() : engine::UiRect{};
    engine::Destroy(&banner->gameObject());  // gone at the end of the next frame
    if (strip.empty()) return "  no banner drawn\n";
    std::ostringstream out;
    for (const Box& b : hud) {
        if (b.control && Overlap(b.rect, strip)) out << "  " << b.name << " under the banner\n";
    }
    return out.str();
}

TEST_P(HudLayoutTest, TheTopBannerLeavesTheControlsClear) {
    Start(scenes::kArenaSceneName);
    Run(0.5);
    EXPECT_EQ(ControlsUnderTopBanner(), "") << "walking";
    process_->Tick(1);
    UIManager& ui = *UIManager::Instance;
    GameManager::Instance->SwitchController(true);
    if (ui.SpeedText) Show(&ui.SpeedText->gameObject().transform().parent()->gameObject());
    Show(ui.StuntPanel);
    EXPECT_EQ(ControlsUnderTopBanner(), "") << "riding";
}

TEST_P(HudLayoutTest, TheCityChaseStripSitsClearOfTheRideHud) {
    Start(scenes::kOpenWorldSceneName);
    Run(0.5);
    ExpectClear("walking in the city");
    UIManager& ui = *UIManager::Instance;
    GameManager::Instance->SwitchController(true);
    if (ui.SpeedText) Show(&ui.SpeedText->gameObject().transform().parent()->gameObject());
    Show(ui.StuntPanel);
    Show(ui.ScoresPanel);
    engine::GameObject* chase = engine::GameObject::Find("PoliceUI");
    if (!chase) {
        for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
            if (go->name == "PoliceUI") chase = go.get();
        }
    }
    ASSERT_NE(chase, nullptr);
    chase->SetActive(true);
    if (engine::Transform* text = chase->transform().Find("ViolationText")) {
        text->gameObject().GetComponent<engine::Text>()->text = "Overspeeding";
    }
    ExpectClear("chased");
    Show(ui.BikePanel);
    ExpectClear("the bike panel in the city");
    ui.BikePanel->SetActive(false);
    Show(ui.PausePanel);
    ExpectClear("chased, paused");
    ui.PausePanel->SetActive(false);
    Show(ui.BustedPanel);
    ExpectClear("busted");
}

TEST_P(HudLayoutTest, TheTutorialsHintsSitClearOfTheControls) {
    Start(scenes::kFirstSceneName);
    for (int i = 0; i < 900 && !(TutorialHandler::Instance && TutorialHandler::Instance->steps == 2); ++i) Run(1.0 / 60.0);
    ASSERT_TRUE(TutorialHandler::Instance);
    TutorialHandler& tutorial = *TutorialHandler::Instance;
    UIManager& ui = *UIManager::Instance;
    ExpectClear("first steps");
    Show(ui.GetonBikeBtn);
    ExpectClear("at the tutorial's bike");
    ui.GetonBikeBtn->SetActive(false);

    // The facade's ad panels open over the game's panels.
    ASSERT_TRUE(AdsManager::instance);
    Show(ui.PausePanel);
    Show(AdsManager::instance->AdLoadingPanel);
    ExpectClear("an ad loading over the pause panel");
    AdsManager::instance->AdLoadingPanel->SetActive(false);
    Show(AdsManager::instance->AdBreakPanel);
    ExpectClear("an ad break over the pause panel");
    AdsManager::instance->AdBreakPanel->SetActive(false);
    ui.PausePanel->SetActive(false);

    GameManager::Instance->SwitchController(true);
    Show(tutorial.Controls);
    for (const auto& hint : {tutorial.TryWheelieText, tutorial.BrakeText, tutorial.MaintainText, tutorial.TryStuntsText,
                             tutorial.LongWheelieIndicator}) {
        Show(tutorial.WheelieButton);
        Show(tutorial.BrakeButton);
        Show(hint);
        ExpectClear(hint->name.c_str());
        hint->SetActive(false);
    }
}

// Walking up to the parked bikes along the track, the stick and the buttons stay off them until
// the walker is a few steps from the first.
TEST_P(HudLayoutTest, TheWalkersControlsLeaveTheParkedBikesInView) {
    Start(scenes::kArenaSceneName);
    Run(0.5);
    engine::GameObject& walker = *GameManager::Instance->Player;
    const glm::vec3 spawn = walker.transform().position();
    const glm::vec3 ahead = walker.transform().forward();
    std::vector<const BikePlaceholder*> bikes;
    float nearest = 1e9f;
    for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
        if (const auto* spot = go->GetComponent<BikePlaceholder>(); spot && spot->BikeRef) {
            bikes.push_back(spot);
            nearest = std::min(nearest, glm::dot(spot->transform().position() - spawn, ahead));
        }
    }
    ASSERT_FALSE(bikes.empty());
    constexpr float kSteps = 3.0f;  // short of the first bike (m)
    for (float walked = 0.0f; walked <= nearest - kSteps; walked += 1.5f) {
        walker.transform().SetPosition(spawn + ahead * walked);
        Run(0.5);
        std::string covered;
        for (const BikePlaceholder* spot : bikes) {
            const engine::UiRect drawn = OnScreen(MeshCorners(*spot->BikeRef));
            if (!drawn.empty()) covered += DrawnOver(drawn, spot->BikeName);
        }
        EXPECT_TRUE(covered.empty()) << walked << " m on at " << GetParam().width << "x" << GetParam().height << ":\n"
                                     << covered;
    }
}

// Every tile of the grid demo's board shows, none under its panel.
TEST_P(HudLayoutTest, TheGridDemosPanelLeavesTheWholeBoardInView) {
    Start(scenes::kGridDemoSceneName);
    Run(0.2);
    grid_demo::grid_manager* grid = nullptr;
    for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
        if (!grid) grid = go->GetComponent<grid_demo::grid_manager>();
    }
    ASSERT_TRUE(grid && !grid->db_tiles.empty());
    engine::GameObject* panel = engine::GameObject::Find("GridDemoPanel");
    ASSERT_TRUE(panel);
    engine::UiModule::ApplyLayouts();
    const engine::UiRect panelRect = engine::RectTransform::Of(*panel).GetScreenRect();
    const engine::UiRect screen{{0.0f, 0.0f}, {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)}};
    std::string hidden;
    for (const auto& t : grid->db_tiles) {
        const engine::UiRect drawn = OnScreen(MeshCorners(t->gameObject()));
        const std::string name = "tile " + t->gameObject().name;
        if (drawn.empty() || drawn.min.x < screen.min.x || drawn.min.y < screen.min.y || drawn.max.x > screen.max.x ||
            drawn.max.y > screen.max.y) {
            hidden += "  " + name + " off screen\n";
        }
        if (Overlap(drawn, panelRect)) hidden += "  the panel over " + name + "\n";
    }
    EXPECT_TRUE(hidden.empty()) << GetParam().width << "x" << GetParam().height << ":\n" << hidden;
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayoutTest, ::testing::Values(Resolution{1920, 1080}, Resolution{1280, 720}),
                         [](const ::testing::TestParamInfo<Resolution>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
