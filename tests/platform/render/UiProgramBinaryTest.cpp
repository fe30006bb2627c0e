// The UI program's driver binary is kept between starts: a later renderer takes it instead of
// compiling and draws the same pixels; a file that is damaged, foreign or from other sources
// is never handed to the driver, and a compile replaces it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <imgui.h>

#include "platform/core/Engine.h"
#include "platform/render/Overlay.h"
#include "platform/render/ProgramBinaryFile.h"
#include "platform/render/RenderModule.h"
#include "platform/render/Window.h"
#include "support/ProcessRunner.h"

using namespace engine;
using testsupport::TempFolder;

namespace {

// Reads the raw bytes. Binary mode keeps them untranslated on every platform, and a file that
// can't be opened gives an empty string, because the iterator then starts at its end.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Truncation matters for the shortened damages, as no old tail may stay behind. The stream is a
// temporary, so it is closed and flushed at the semicolon, before the next read opens the file.
void Overwrite(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

TEST(ProgramBinaryFile, OnlyAWholeFileMadeForTheSameKeyIsRead) {
    TempFolder folder;
    const auto file = folder.path / "program.bin";
    const std::uint64_t key = ProgramBinaryFile::Key({"driver", "vertex", "fragment"});
    // Both lists join to the same text, "driververtexfragment", so a key taken over the joined
    // characters alone would be equal here.
    EXPECT_NE(key, ProgramBinaryFile::Key({"driver", "vertexf", "ragment"})) << "parts are told apart";
    EXPECT_FALSE(ProgramBinaryFile::Read(file, key)) << "no file yet";

    // The payload is eight bytes long on purpose: the "header only" damage below cuts off the last
    // 8.
    ProgramBinary binary{0x8741, {1, 2, 3, 4, 5, 6, 7, 8}};
    ASSERT_TRUE(ProgramBinaryFile::Write(file, key, binary));
    auto read = ProgramBinaryFile::Read(file, key);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->format, binary.format);
    EXPECT_EQ(read->bytes, binary.bytes);
    // One entry means program.bin alone; a leftover from writing would make it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path), {}), 1) << "no temporary left";
    EXPECT_FALSE(ProgramBinaryFile::Read(file, key + 1)) << "another driver or other sources";

    const std::string whole = Contents(file);
    // Each damage gets its own copy of the whole file. Flipping a bit in the last byte leaves the
    // length as it was, so comparing sizes can't find it, only a check of the content.
    const std::vector<std::pair<const char*, std::function<std::string(std::string)>>> damages = {
        {"cut short", [](std::string s) { return s.substr(0, s.size() - 1); }},
        {"header only", [](std::string s) { return s.substr(0, s.size() - 8); }},
        {"one byte changed", [](std::string s) { s.back() ^= 0x40; return s; }},
        {"bytes added", [](std::string s) { return s + "x"; }},
        {"empty", [](std::string) { return std::string(); }},
        {"not ours", [](std::string s) { s[0] = 'X'; return s; }},
    };
    for (const auto& [name, damage] : damages) {
        // Every round starts again from the whole file, so the damages don't pile up.
        Overwrite(file, damage(whole));
        EXPECT_FALSE(ProgramBinaryFile::Read(file, key)) << name;
    }
    // Paths that can't be opened as a file have to come back as an ordinary failure, and Write
    // doesn't create the absent parent folder.
    EXPECT_FALSE(ProgramBinaryFile::Read(folder.path, key)) << "a folder";
    EXPECT_FALSE(ProgramBinaryFile::Write(folder.path / "missing" / "program.bin", key, binary));
}

class UiProgramBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 0 keeps a video driver that is already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The overlay stays registered for the whole test, so every renderer that Frame starts is
        // given the same drawing. The rectangle covers the full 160 x 120 window; text and a
        // half-transparent circle on top add font texture and blending to the compared pixels.
        overlay_ = AddOverlay(0, [] {
            ImDrawList* draw = ImGui::GetForegroundDrawList();
            draw->AddRectFilled(ImVec2(0, 0), ImVec2(160, 120), IM_COL32(20, 20, 26, 255));
            draw->AddText(ImGui::GetFont(), 32.0f, ImVec2(12, 40), IM_COL32(255, 255, 255, 255), "Bike Game");
            draw->AddCircleFilled(ImVec2(120, 90), 14.0f, IM_COL32(255, 120, 0, 160));
        });
    }
    // Without this the drawing would stay registered for later tests in the same process.
    void TearDown() override { RemoveOverlay(overlay_); }

    // One frame of the overlay from a renderer started fresh on `folder`.
    std::vector<unsigned char> Frame(bool& fromBinary) {
        auto window = std::make_unique<Window>();
        WindowOptions options;
        options.width = 160;
        options.height = 120;
        options.hidden = true;
        std::string reason;
        // An empty result tells the caller that no window could be opened; fromBinary is then left
        // untouched.
        if (!window->Open(options, reason)) return {};
        // Engine and window live for this one call, so a later call can learn of an earlier one
        // through the folder.
        Engine engine;
        RenderModule& render = engine.AddModule<RenderModule>(std::move(window), folder_.path);
        EXPECT_TRUE(render.ready()) << render.error();
        // Read before the first frame: where the program came from is settled once the module has
        // been added.
        fromBinary = render.uiProgramFromBinary();
        engine.RunFrames(1, 1.0 / 60.0);
        std::vector<unsigned char> rgba;
        int width = 0, height = 0;
        EXPECT_TRUE(render.ReadFrame(rgba, width, height));
        return rgba;
    }

    TempFolder folder_;
    int overlay_ = 0;
};

TEST_F(UiProgramBinaryTest, LaterStartsTakeTheKeptBinaryAndDrawTheSame) {
    // Starts as true so that the check for false below proves Frame really set it.
    bool fromBinary = true;
    const auto compiled = Frame(fromBinary);
    if (compiled.empty()) GTEST_SKIP() << "no OpenGL 3.3 context on this machine";
    EXPECT_FALSE(fromBinary) << "nothing was kept yet";
    const auto file = folder_.path / "ui-program.bin";
    // Drivers may support no binary formats at all, so a missing file is a reason to skip and not
    // a failure.
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "this driver offers no program binaries";

    EXPECT_EQ(Frame(fromBinary), compiled);
    EXPECT_TRUE(fromBinary);

    // Damaged: compiled again, drawn the same, and a whole binary kept in its place.
    std::string bytes = Contents(file);
    // XOR with a value other than zero changes the byte whatever it was, and the file keeps its
    // length.
    bytes[bytes.size() / 2] ^= 0x5a;
    Overwrite(file, bytes);
    EXPECT_EQ(Frame(fromBinary), compiled);
    EXPECT_FALSE(fromBinary);
    // One start further on the binary is taken again, which shows that the compile after the
    // damage had rewritten the file.
    EXPECT_EQ(Frame(fromBinary), compiled);
    EXPECT_TRUE(fromBinary);
}
