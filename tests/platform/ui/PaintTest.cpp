/*
 * Checks what the UI paints, first as a list of painter calls and then as vertices in a real ImGui
 * frame. The first test builds graphics under the fixture's canvas, runs PaintUi into a recorder
 * and reads the calls back by index, so creation order matters. The second needs its own ImGui
 * context, with the font loaded before the frame begins.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDraw.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiTestPointer.h"

using namespace engine;

namespace {

// Stores calls instead of drawing. The meaning of a and b depends on the kind: start and sweep
// angle for a pie, font size in a for text, zero otherwise.
struct RecordingPainter : UiPainter {
    struct Call {
        std::string kind;
        UiRect rect;
        Color color;
        std::string text;
        float a = 0, b = 0;
    };
    std::vector<Call> calls;
    void FillRect(const UiRect& r, const Color& c, float) override { calls.push_back({"rect", r, c, "", 0, 0}); }
    void FillEllipse(const UiRect& r, const Color& c) override { calls.push_back({"ellipse", r, c, "", 0, 0}); }
    void FillPie(const UiRect& r, float start, float sweep, const Color& c) override {
        calls.push_back({"pie", r, c, "", start, sweep});
    }
    void DrawText(const UiRect& r, std::string_view t, float size, TextAnchor, const Color& c, bool) override {
        // The text is copied because a string_view does not own its characters, and the calls are
        // read after painting ends.
        calls.push_back({"text", r, c, std::string(t), size, 0});
    }
};

class PaintTest : public engine::test::UiFixture {};

TEST_F(PaintTest, GraphicsPaintInDrawOrderWithFillsTintsAndText) {
    Image* bar = UiBuilder::CreateImage(root(), "DistanceBar", {0, 0}, {0, 0}, {400, 20}, Color::Red());
    bar->type = ImageType::Filled;
    bar->fillOrigin = 1;  // fills from the right
    bar->SetFillAmount(0.25f);
    Image* timer = UiBuilder::CreateImage(root(), "ProtectionTimer", {0, 0}, {0, 100}, {100, 100});
    timer->type = ImageType::Filled;
    timer->fillMethod = FillMethod::Radial360;
    timer->SetFillAmount(0.5f);
    Text* angle = UiBuilder::CreateText(root(), "AngleText", "45°", {0, 0}, {0, 300}, {200, 50}, 40);
    angle->color = Color::Yellow();
    Image* hidden = UiBuilder::CreateImage(root(), "Hidden", {0, 0}, {0, 0}, {10, 10});
    // An inactive graphic must add no call, which leaves five: bar, timer, angle text, button
    // background and button label.
    hidden->gameObject().SetActive(false);
    Button* button = UiBuilder::CreateButton(root(), "Locked", "Buy", {0, 0}, {500, 0}, {100, 100});
    button->interactable = false;

    Input::SetScreenSize(960, 540);  // everything at half size
    RecordingPainter painter;
    PaintUi(painter);
    // Stops the test on a wrong count, since the indexed reads below would run past the vector.
    ASSERT_EQ(painter.calls.size(), 5u);
    EXPECT_EQ(painter.calls[0].kind, "rect");
    // At half size the bar is 200 pixels wide; a quarter filled from the right covers 50, from 150
    // to 200.
    EXPECT_EQ(painter.calls[0].rect.min, glm::vec2(150, 0));
    EXPECT_EQ(painter.calls[0].rect.max, glm::vec2(200, 10));
    EXPECT_EQ(painter.calls[1].kind, "pie");
    EXPECT_EQ(painter.calls[1].a, 270.0f);   // from the bottom
    EXPECT_EQ(painter.calls[1].b, -180.0f);  // half a turn clockwise
    EXPECT_EQ(painter.calls[2].text, "45°");
    // Font size follows the canvas scale as well: 40 * 0.5 = 20.
    EXPECT_EQ(painter.calls[2].a, 20.0f);
    EXPECT_EQ(painter.calls[2].color, Color::Yellow());
    // The tint multiplies the graphic's own alpha rather than replacing it.
    EXPECT_EQ(painter.calls[3].color.a, 0.9f * button->colors.disabledColor.a) << "disabled tint";
    EXPECT_EQ(painter.calls[4].text, "Buy");

    bar->SetFillAmount(2.0f);
    EXPECT_EQ(bar->fillAmount(), 1.0f);
    // A plain clamp would let NaN through, since comparisons with it are false; the fill amount
    // must come out as 0.
    bar->SetFillAmount(std::nanf(""));
    EXPECT_EQ(bar->fillAmount(), 0.0f);
}

TEST_F(PaintTest, DrawsIntoAnImGuiFrameAndTheFontHasTheDegreeSign) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // ImGui needs a display size and a positive time step before NewFrame; no window backend
    // supplies them here.
    io.DisplaySize = ImVec2(1920, 1080);
    io.DeltaTime = 1.0f / 60.0f;
    EXPECT_TRUE(LoadUiFont(32.0f));
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Asking for the pixels builds the font atlas, which must be ready before NewFrame; the pixels
    // themselves are not used.
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    EXPECT_TRUE(UiFontHasGlyphs("Speed 120 km/h, 45°, $250"));
    // A character outside the loaded glyphs shows that the check can also say no.
    EXPECT_FALSE(UiFontHasGlyphs("\u4e2d"));

    UiBuilder::CreateButton(root(), "Play", "Play", {0.5f, 0.5f}, {0, 0}, {300, 100});
    ImGui::NewFrame();
    DrawUi();
    ImGui::Render();
    ImDrawData* data = ImGui::GetDrawData();
    ASSERT_NE(data, nullptr);
    EXPECT_GT(data->TotalVtxCount, 0);
    // Comes last because the draw data belongs to the context.
    ImGui::DestroyContext(context);
}

}  // namespace
