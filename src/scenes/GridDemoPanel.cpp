/*
 * Builds the panel from the top down: title, mode buttons from the kModes table, the big-walker
 * toggle and a hint. The listeners outlive this call, so they hold refs to the grid and do nothing
 * once that ref is empty. A mode click switches the grid first and then recolours every button
 * from the grid's own find_path, so the highlight shows the mode the grid holds, not merely the
 * button that was clicked.
 */
#include "scenes/GridDemoPanel.h"

#include <array>
#include <memory>

#include "grid_demo/character.h"
#include "grid_demo/grid_manager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiBuilder.h"
#include "platform/ui/UiKeyBinding.h"
#include "scenes/prefabs/GridDemoPrefabs.h"
#include "scenes/prefabs/KeyHint.h"

namespace scenes {

namespace {

using engine::UiBuilder;
using grid_demo::efind_path;

constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kButton{340.0f, 66.0f};
constexpr engine::Color kPanel{0.08f, 0.09f, 0.12f, 0.86f};
constexpr engine::Color kIdle{0.2f, 0.2f, 0.25f, 0.9f};
constexpr engine::Color kChosen{0.16f, 0.45f, 0.82f, 0.95f};

struct ModeButton {
    efind_path mode;
    const char* name;
    const char* label;
    engine::KeyCode key;
};

// The row order sets both a button's place and its slot in the image array. A fifth row would land
// at -418 and overlap the toggle at -440.
constexpr std::array<ModeButton, 4> kModes{{
    {efind_path::once_per_turn, "OncePerTurnButton", "Once per turn", engine::KeyCode::Alpha1},
    {efind_path::max_tiles, "MaxTilesButton", "Max tiles", engine::KeyCode::Alpha2},
    {efind_path::on_click, "OnClickButton", "On click", engine::KeyCode::Alpha3},
    {efind_path::on_hover, "OnHoverButton", "On hover", engine::KeyCode::Alpha4},
}};

}  // namespace

void BuildGridDemoPanel(grid_demo::grid_manager& grid) {
    engine::GameObject* canvas = UiBuilder::CreateCanvas("GridDemoCanvas");
    engine::GameObject* panel = UiBuilder::CreateRect(canvas->transform(), "GridDemoPanel", kTopLeft, {24.0f, -24.0f},
                                                      {380.0f, 620.0f});
    panel->AddComponent<engine::Image>()->color = kPanel;
    engine::Transform& box = panel->transform();
    UiBuilder::CreateText(box, "Title", "Search mode", kTop, {0.0f, -20.0f}, {340.0f, 50.0f}, 36.0f);

    engine::Ref<grid_demo::grid_manager> manager = &grid;
    // Shared, because showMode is copied into each listener while the loop is still filling the
    // array; an array captured by value here would hold only empty refs.
    auto images = std::make_shared<std::array<engine::Ref<engine::Image>, kModes.size()>>();
    const auto showMode = [images, manager] {
        if (!manager) return;
        for (std::size_t i = 0; i < kModes.size(); ++i) {
            if (engine::Image* image = (*images)[i].get()) {
                image->color = kModes[i].mode == manager->find_path ? kChosen : kIdle;
            }
        }
    };
    for (std::size_t i = 0; i < kModes.size(); ++i) {
        const ModeButton& m = kModes[i];
        // Steps of 82 put the buttons at -90, -172, -254 and -336; at 66 high that leaves gaps of
        // 16.
        engine::Button* button =
            UiBuilder::CreateButton(box, m.name, m.label, kTop, {0.0f, -90.0f - 82.0f * static_cast<float>(i)}, kButton);
        (*images)[i] = button->GetComponent<engine::Image>();
        BindKey(button->gameObject(), m.key);
        const efind_path mode = m.mode;
        button->onClick.AddWiredListener([manager, mode, showMode] {
            if (!manager) return;
            manager->switch_mode(mode);
            showMode();
        });
    }
    // Colours the starting mode, which no click has done yet. A mode switched elsewhere later
    // shows only after the next click here.
    showMode();

    UiBuilder::CreateText(box, "BigLabel", "Big walker (B)", kTop, {-40.0f, -440.0f}, {260.0f, 50.0f}, 32.0f);
    // Read once, so the walker must be set on the grid before the panel is built; without one the
    // toggle starts off.
    const bool big = grid.char_s && grid.char_s->big;
    engine::Toggle* toggle = UiBuilder::CreateToggle(box, "BigToggle", kTop, {130.0f, -440.0f}, {50.0f, 50.0f}, big);
    // The label names the key already; printed on the small box it would cover the tick.
    toggle->gameObject().AddComponent<engine::UiKeyBinding>(engine::KeyCode::B);
    engine::Ref<engine::Toggle> toggleRef = toggle;
    toggle->onValueChanged.AddWiredListener([manager, toggleRef](bool on) {
        if (!manager) return;
        grid_demo::character* walker = manager->char_s.get();
        // A refused switch puts the tick back to the walker's real size, without notifying, so
        // this listener is not run again by its own correction.
        if (!manager->switch_big(on) && toggleRef && walker) toggleRef->SetIsOnWithoutNotify(walker->big);
        if (walker) SizeGridWalker(*walker);
    });

    engine::Text* hint = UiBuilder::CreateText(box, "Hint", "Point at a tile to see the way; right-click walks there",
                                               kTop, {0.0f, -535.0f}, {340.0f, 110.0f}, 28.0f);
    hint->wrap = true;
}

}  // namespace scenes
