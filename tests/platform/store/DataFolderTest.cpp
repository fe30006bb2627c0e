/*
 * Checks how DataFolder chooses the folder for saved data and that an overriding folder is created
 * on demand. Resolve gets its candidates as arguments, so the table can try combinations without
 * changing the environment; the override test goes through the static state instead.
 */
#include "platform/store/DataFolder.h"

#include <gtest/gtest.h>

#include "platform/store/TempFolder.h"

namespace engine {
namespace {

// One row of candidates, strongest first. For xdgDataHome an empty string, a null pointer and a
// relative path are all passed over, while a relative override is accepted.
struct FolderCase {
    const char* overrideFolder;
    const char* xdgDataHome;
    const char* home;
    const char* expected;
};

class DataFolderResolveTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderResolveTest, PicksTheFirstUsableSource) {
    const FolderCase& c = GetParam();
    EXPECT_EQ(DataFolder::Resolve(c.overrideFolder, c.xdgDataHome, c.home), std::filesystem::path(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Sources, DataFolderResolveTest,
    ::testing::Values(FolderCase{"/data/dir", "/xdg", "/home/p", "/data/dir"},
                      FolderCase{"relative/dir", "/xdg", "/home/p", "relative/dir"},  // the player's own choice
                      FolderCase{"", "/xdg", "/home/p", "/xdg/bikegame"},
                      FolderCase{"", "", "/home/p", "/home/p/.local/share/bikegame"},
                      FolderCase{"", "relative/xdg", "/home/p", "/home/p/.local/share/bikegame"},
                      FolderCase{"", nullptr, "/home/p", "/home/p/.local/share/bikegame"},
                      FolderCase{"", nullptr, nullptr, "./bikegame"}));

TEST(DataFolderTest, OverrideIsCreatedWhenMissing) {
    enginetest::TempFolder temp;
    // Two missing levels, so the parent has to be created as well.
    const std::filesystem::path wanted = temp / "a" / "b";
    DataFolder::SetOverride(wanted);
    EXPECT_EQ(DataFolder::Path(), wanted);
    EXPECT_TRUE(std::filesystem::is_directory(wanted));
    // The override is static and would outlive the temporary folder, so it is reset before the
    // test ends.
    DataFolder::SetOverride({});
}

}  // namespace
}  // namespace engine
