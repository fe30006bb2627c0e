// The track's first ad board, switched on by its remote value: the walking player entering its
// volume gets one native ad drawn on the face; leaving and coming back after 15 s brings another.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "ads/NativeAdExitHandler.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AdNetworkSdk.h"
#include "platform/sdk/NativeAdHolder.h"
#include "services/LumoRemoteConfig.h"
#include "GameProcess.h"

namespace {

using scenetest::GameProcess;

class AdBoardFlowTest : public ::testing::Test {
protected:
    AdBoardFlowTest() {
        engine::AdNetworkSdk::Reset();
        engine::MediationAdProfile profile;
        for (auto& f : profile.formats) f.loadSeconds = 0.0;
        engine::AdNetworkSdk::SetProfile(profile);
        services::LumoRemoteConfig::Show_Im_trck_modright1 = true;
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("adboard_flow_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(dataDir_);
        process_ = std::make_unique<GameProcess>(dataDir_, "Arena");
    }
    ~AdBoardFlowTest() override {
        process_.reset();
        engine::AdNetworkSdk::Reset();
        services::LumoRemoteConfig::ResetToDefaults();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
    void Frames(int n) { process_->Tick(n); }
    // Puts the walker at `p` (the character controller follows its transform).
    static void PlaceWalker(glm::vec3 p) { GameManager::Instance->Player->transform().SetPosition(p); }

    std::filesystem::path dataDir_;
    std::unique_ptr<GameProcess> process_;
};

TEST_F(AdBoardFlowTest, TheWalkerPassingTheBoardGetsOneAdAndAnotherOnAVisitAfterFifteenSeconds) {
    engine::GameObject* board = engine::GameObject::Find("Im_trck_modright1");
    ASSERT_NE(board, nullptr) << "the remote value shows the board";
    auto* holder = board->GetComponent<engine::NativeAdHolder>();
    auto* handler = board->GetComponent<NativeAdExitHandler>();
    ASSERT_TRUE(holder && handler);
    const glm::vec3 away = GameManager::Instance->Player->transform().position();
    // In front of the face, where the road runs.
    const glm::vec3 inFront = board->transform().position() + board->transform().forward() * 11.0f + glm::vec3(0, 1.2f, 0);

    PlaceWalker(inFront);
    Frames(5);
    EXPECT_EQ(holder->adsShown(), 1);
    PlaceWalker(away);
    Frames(5);
    PlaceWalker(inFront);  // back at once: nothing new yet
    Frames(5);
    EXPECT_EQ(holder->adsShown(), 1);
    PlaceWalker(away);
    Frames(static_cast<int>(16.0 / GameProcess::kFrame));
    EXPECT_GE(handler->resets(), 1);
    PlaceWalker(inFront);
    Frames(5);
    EXPECT_EQ(holder->adsShown(), 2);
}

}  // namespace
