// The UI's font atlas built ahead on a worker thread is handed over only for the display it
// was built for, once.
#include <gtest/gtest.h>

#include <imgui.h>

#include "platform/render/UiFonts.h"

using namespace engine;

TEST(UiFonts, AtlasBuiltAheadIsTakenOnceAndOnlyForItsDisplay) {
    EXPECT_EQ(TakeUiFontAtlas(96.0f), nullptr) << "nothing was started";

    StartUiFontAtlas(96.0f);
    EXPECT_EQ(TakeUiFontAtlas(144.0f), nullptr) << "built for another display: dropped";
    EXPECT_EQ(TakeUiFontAtlas(96.0f), nullptr);

    StartUiFontAtlas(96.0f);
    UiFontAtlas atlas = TakeUiFontAtlas(96.0f);
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->IsBuilt());
    EXPECT_NE(atlas->TexPixelsAlpha8, nullptr) << "rasterised for the upload";
    ASSERT_FALSE(atlas->Fonts.empty());
    EXPECT_NE(atlas->Fonts[0]->FindGlyphNoFallback(0x0416), nullptr) << "Cyrillic Zhe in the base font";
    EXPECT_EQ(TakeUiFontAtlas(96.0f), nullptr) << "handed over once";
}
