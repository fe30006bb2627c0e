/*
 * Places icons around a followed target and checks the dots that Minimap reports, then its life as
 * an overlay. Scene objects carry the icons, and Dots() works out their offsets from the current
 * positions, so the tests move, hide or destroy objects and ask again. Offsets are in pixels from
 * the map's centre with y pointing down, so "ahead" is negative y. Destroyed objects disappear
 * with the next engine tick, which is why a tick comes before those checks. The last test sets up
 * a bare ImGui context to see that vertices are really drawn.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/math/Rotation.h"
#include "platform/render/Overlay.h"
#include "platform/sdk/Minimap.h"
#include "platform/sdk/MinimapIcon.h"

using namespace engine;

namespace {

class MinimapTest : public ::testing::Test {
protected:
    // The icon gets an object of its own, held by the scene; callers keep a plain pointer and must
    // not use it after destroying that object.
    MinimapIcon* Icon(glm::vec3 at, Color colour = Color::Red()) {
        auto* icon = GameObject::Create("marker")->AddComponent<MinimapIcon>();
        icon->transform().SetPosition(at);
        icon->colour = colour;
        return icon;
    }
    // 120 m to the rim of a 180 px map: 0.75 px per metre.
    glm::vec2 OnlyDot() {
        auto dots = map->Dots();
        EXPECT_EQ(dots.size(), 1u);
        // EXPECT doesn't leave the function, so an empty list has to be handled here. The huge
        // offset makes the caller's comparison fail where indexing would read past the end.
        return dots.empty() ? glm::vec2(1e9f) : dots[0].offset;
    }

    // Has to stay the first member: the objects below are created while it exists, and it is
    // destroyed after the fixture's other members.
    Engine engine;
    Transform& bike = GameObject::Create("bike")->transform();
    Minimap* map = GameObject::Create("Minimap")->AddComponent<Minimap>();
};

TEST_F(MinimapTest, IconsArePlacedAroundTheTargetWithItsHeadingUp) {
    map->SetTarget(&bike);
    MinimapIcon* icon = Icon({});
    struct Case {
        glm::vec3 bikeAt;
        float bikeYaw;
        glm::vec3 iconAt;
        glm::vec2 dot;
    };
    // At 0.75 px per metre, 60 m become 45 px and 40 m become 30 px. In the last row the bike
    // faces -z from z 100, so the icon at z 60 is 40 m ahead and its dot sits 30 px up.
    for (Case c : {Case{{0, 0, 0}, 0.0f, {0, 0, 60}, {0, -45}},     // ahead: up
                   Case{{0, 0, 0}, 0.0f, {40, 5, 0}, {30, 0}},      // right; height ignored
                   Case{{0, 0, 0}, 90.0f, {60, 0, 0}, {0, -45}},    // facing +x, +x is ahead
                   Case{{0, 0, 0}, 90.0f, {0, 0, 60}, {-45, 0}},    // ... and +z on its left
                   Case{{100, 0, 100}, 180.0f, {100, 0, 60}, {0, -30}}}) {
        bike.SetPositionAndRotation(c.bikeAt, Euler(0.0f, c.bikeYaw, 0.0f));
        icon->transform().SetPosition(c.iconAt);
        glm::vec2 dot = OnlyDot();
        EXPECT_NEAR(dot.x, c.dot.x, 1e-3f) << "yaw " << c.bikeYaw;
        EXPECT_NEAR(dot.y, c.dot.y, 1e-3f) << "yaw " << c.bikeYaw;
    }
    // With rotation on, this same pose put the dot at (-45, 0), on the left; now the bike's
    // heading no longer matters and +z is up.
    map->settings.rotateWithTarget = false;  // north up
    bike.SetPositionAndRotation({}, Euler(0.0f, 90.0f, 0.0f));
    icon->transform().SetPosition({0, 0, 60});
    EXPECT_NEAR(OnlyDot().y, -45.0f, 1e-3f);
}

TEST_F(MinimapTest, OnlyShownIconsOfActiveObjectsInRangeAppear) {
    map->SetTarget(&bike);
    MinimapIcon* police = Icon({0, 0, 50}, Color::Blue());
    MinimapIcon* parked = Icon({10, 0, 0}, Color::Green());
    MinimapIcon* far = Icon({0, 0, 500});
    EXPECT_EQ(map->Dots().size(), 2u);  // far is beyond the rim

    // Two separate ways to vanish: one icon is hidden itself, the other belongs to an inactive
    // object.
    police->HideIcon();
    parked->gameObject().SetActive(false);
    EXPECT_TRUE(map->Dots().empty());
    police->ShowIcon();
    // Only the police icon returns, since the parked object is still inactive; the colour tells
    // which one it is.
    EXPECT_EQ(map->Dots().size(), 1u);
    EXPECT_EQ(map->Dots()[0].colour, Color::Blue());

    far->clampToEdge = true;  // a chaser stays on the rim, in its direction
    auto dots = map->Dots();
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_TRUE(dots[1].onRim);
    // Unclamped, 500 m would be 375 px. The rim is at 120 * 0.75 = 90 px, straight up.
    EXPECT_NEAR(dots[1].offset.y, -90.0f, 1e-3f);

    Destroy(&police->gameObject());
    // Destroy takes effect during the tick. The dot that remains is the clamped one.
    engine.Tick(0.02);
    EXPECT_EQ(map->Dots().size(), 1u);
}

TEST_F(MinimapTest, FollowedTargetThatGoesAwayLeavesTheMapOnItsOwnObject) {
    GameObject* walker = GameObject::Create("Player");
    walker->transform().SetPosition({0, 0, 30});
    map->SetTarget(&walker->transform());
    Icon({0, 0, 30});
    EXPECT_NEAR(OnlyDot().y, 0.0f, 1e-3f);
    Destroy(walker);
    engine.Tick(0.02);
    // The map must drop its pointer when the target dies, or the next Dots() would read a
    // destroyed transform.
    EXPECT_EQ(map->target(), nullptr);
    // The icon is 30 m ahead of the origin: 30 * 0.75 = 22.5 px.
    EXPECT_NEAR(OnlyDot().y, -22.5f, 1e-3f);  // now measured from the minimap object at the origin
}

TEST_F(MinimapTest, EnabledMapIsCurrentAndDrawsAsAnOverlay) {
    EXPECT_EQ(Minimap::Current(), map);
    // Compared with the count at the start and not with a fixed number, so overlays registered
    // elsewhere don't matter.
    int overlays = overlays::Count();
    map->SetEnabled(false);
    EXPECT_EQ(Minimap::Current(), nullptr);
    EXPECT_EQ(overlays::Count(), overlays - 1);
    map->SetEnabled(true);
    EXPECT_EQ(overlays::Count(), overlays);

    // Headless there is no ImGui frame: drawing does nothing.
    overlays::DrawAll();

    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // No window or backend is present, so the display size, the frame time and the built font
    // atlas that NewFrame relies on are supplied by hand. Asking for the texture data builds the
    // atlas.
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels;
    int w, h;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    Icon({0, 0, 20});
    ImGui::NewFrame();
    // Taken after NewFrame, which empties the background list, so any growth comes from DrawAll.
    int before = ImGui::GetBackgroundDrawList()->VtxBuffer.Size;
    overlays::DrawAll();
    EXPECT_GT(ImGui::GetBackgroundDrawList()->VtxBuffer.Size, before);
    ImGui::EndFrame();
    // Later tests in this process count on having no ImGui context again.
    ImGui::DestroyContext();
}

}  // namespace
