#include "platform/store/WatchedIntSetting.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/store/TempFolder.h"

namespace engine {
namespace {

// A seeded sweep of everything that can change what the key reads: sets of it and of other
// keys, sets of other kinds, deletes, the store switched or dropped, writes through a held
// store. After each the watcher must give what a fresh read gives.
TEST(WatchedIntSettingTest, ReadsWhatAFreshReadGivesAfterEveryKindOfChange) {
    enginetest::TempFolder folder;
    PlayerPrefs::Close();
    WatchedIntSetting watched("IsSoundOn", 1);
    std::mt19937 random(7);
    int changedAnswers = 0;
    int last = watched.Get();
    for (int i = 0; i < 400; ++i) {
        const int value = static_cast<int>(random() % 3);
        switch (random() % 10) {
            case 0: case 1: PlayerPrefs::SetInt("IsSoundOn", value); break;
            case 2: PlayerPrefs::SetInt("IsMusicOn", value); break;
            case 3: PlayerPrefs::SetFloat("IsSoundOn", 1.0f); break;  // another kind reads as the default
            case 4: PlayerPrefs::DeleteKey("IsSoundOn"); break;
            case 5: PlayerPrefs::DeleteAll(); break;
            case 6: PlayerPrefs::Close(); break;
            case 7: PlayerPrefs::Open(folder.Path()); break;  // the file keeps what was set in it
            case 8: PlayerPrefs::Current()->SetInt("IsSoundOn", value); break;
            case 9: SettingsStore::InMemory()->SetInt("IsSoundOn", value); break;  // not the current store
        }
        const int fresh = PlayerPrefs::GetInt("IsSoundOn", 1);
        ASSERT_EQ(watched.Get(), fresh) << "after step " << i;
        ASSERT_EQ(watched.Get(), fresh) << "read twice after step " << i;
        if (fresh != last) ++changedAnswers;
        last = fresh;
    }
    EXPECT_GT(changedAnswers, 50);  // the sweep did change the answer often
    PlayerPrefs::Close();
}

}  // namespace
}  // namespace engine
