/*
 * Checks the static PlayerPrefs calls over the store behind them: values live in memory until Open
 * points them at a folder, and Close drops the current store in both cases. That store is shared
 * by the whole process, so the fixture closes it after each test.
 */
#include "platform/store/PlayerPrefs.h"

#include <gtest/gtest.h>

#include "platform/store/TempFolder.h"

namespace engine {
namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    // Runs before the folder member is destroyed, so the store is closed while its files still
    // exist.
    void TearDown() override { PlayerPrefs::Close(); }
    enginetest::TempFolder folder;
};

TEST_F(PlayerPrefsTest, WithoutAnOpenStoreValuesLiveInMemoryUntilClose) {
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::Current()->IsPersistent());
    PlayerPrefs::SetInt("Cash", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("Cash"), 5);
    PlayerPrefs::Close();
    EXPECT_FALSE(PlayerPrefs::HasKey("Cash"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST_F(PlayerPrefsTest, OpenSwitchesToTheFolderAndReopenReadsItBack) {
    PlayerPrefs::SetInt("Cash", 5);  // in memory, not carried into the file
    ASSERT_TRUE(PlayerPrefs::Open(folder.Path()));
    EXPECT_FALSE(PlayerPrefs::HasKey("Cash"));
    PlayerPrefs::SetInt("IsSoundOn", 0);
    PlayerPrefs::SetFloat("BestStuntTime", 8.5f);
    PlayerPrefs::SetString("Name", "p");
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(folder.Path()));
    // The default 1 differs from the saved 0, so a lost key would show.
    EXPECT_EQ(PlayerPrefs::GetInt("IsSoundOn", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetFloat("BestStuntTime"), 8.5f);
    EXPECT_EQ(PlayerPrefs::GetString("Name"), "p");
    // Just the three values set after Open; the in-memory Cash is not among them.
    EXPECT_EQ(PlayerPrefs::All().size(), 3u);
    PlayerPrefs::DeleteAll();
    EXPECT_TRUE(PlayerPrefs::All().empty());
}

}  // namespace
}  // namespace engine
