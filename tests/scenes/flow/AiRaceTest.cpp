// The track's AI riders race: the player gets on the free bike, the riders leave the grid and
// ride their laps on the racing line, on the same physics as the player's bike.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ai/AIVehicleController.h"
#include "ai/PathProgressTracker.h"
#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/math/Random.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/ButtonLookup.h"
#include "scenes/ArenaScene.h"
#include "scenes/VehicleSummary.h"
#include "scenes/world/SplinePath.h"
#include "GameProcess.h"

namespace {

using scenetest::GameProcess;
using OrvaneVehicleAi::PathProgressTracker;

// The finish check in AllFinished uses this count, while the expected event string "LLLA" spells
// it out as three letters, so the two have to change together.
constexpr int kLaps = 3;
constexpr double kRaceLimit = 200.0;    // Game seconds the race may take at most
constexpr float kOffTrack = 7.5f;       // Farther from the centre line than this is off the asphalt (m)
constexpr double kStuckLimit = 6.0;     // Longest a rider may go without progress while racing (s)

// Each test gets its own data directory and runs its game through process_. The static helpers
// read the global GameManager and the active scene, so they only work after Start() has built a
// game.
class AiRaceTest : public ::testing::Test {
protected:
    AiRaceTest() {
        // The clock stamp makes the directory name differ from run to run. The directory itself is
        // created in Start().
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        dataDir_ = std::filesystem::temp_directory_path() / ("ai_race_" + std::to_string(stamp));
    }
    ~AiRaceTest() override {
        // The game is destroyed before its data directory is removed. The error_code form of
        // remove_all keeps a failed delete from throwing out of the destructor.
        process_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    // A returning player (no tutorial) opens the track with a seeded game.
    void Start() {
        // A test may call Start() more than once. The old game has to be gone before its directory
        // is wiped, and before make_unique below builds the next one.
        process_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
        std::filesystem::create_directories(dataDir_);
        EXPECT_TRUE(engine::PlayerPrefs::Open(dataDir_));
        engine::PlayerPrefs::SetInt("IsTutorial", 0);
        engine::PlayerPrefs::Close();
        // Seeded before the game is built, so random draws made while the scene loads already
        // follow the same sequence.
        engine::Random::InitState(7);
        process_ = std::make_unique<GameProcess>(dataDir_, scenes::kArenaSceneName);
    }

    static GameManager& Game() { return *GameManager::Instance; }

    static BikePlaceholder* FreePlaceholder() {
        for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
            if (auto* p = go->GetComponent<BikePlaceholder>(); p && p->BikeRefID == 1) return p;
        }
        return nullptr;
    }

    // Steps beside the free bike and presses the get-on button.
    void GetOnFreeBike() {
        BikePlaceholder* free = FreePlaceholder();
        // The ASSERT macros return from the enclosing function without a value, which is why this
        // helper is void.
        ASSERT_NE(free, nullptr);
        Game().Player->transform().SetPosition(free->transform().position() + glm::vec3(1.0f, 0.2f, 0.0f));
        // Being near is not enough: the game has to register the placeholder itself. The loop
        // gives it up to 120 frames and ends as soon as it does.
        for (int i = 0; i < 120 && Game().bikePlaceholder.get() != free; ++i) process_->Tick();
        ASSERT_EQ(Game().bikePlaceholder.get(), free);
        ASSERT_TRUE(engine::ClickButtonByName("GetOnBikeButton"));
        process_->Tick();
        ASSERT_NE(Game().RiddenBike(), nullptr);
    }

    // Builds a new list on each call, so callers ask again whenever they need current positions
    // and laps.
    static std::vector<scenes::VehicleRecord> Riders() {
        std::vector<scenes::VehicleRecord> riders;
        for (const auto& v : scenes::ActiveSceneVehicles()) {
            if (v.ai) riders.push_back(v);
        }
        return riders;
    }

    // A rider without a lap count is taken as having done 0 laps. An empty list would count as
    // finished, so the test first requires at least three riders.
    static bool AllFinished(const std::vector<scenes::VehicleRecord>& riders) {
        return std::all_of(riders.begin(), riders.end(), [](const auto& r) { return r.laps.value_or(0) >= kLaps; });
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<GameProcess> process_;
};

TEST_F(AiRaceTest, RidersWaitOnTheGridThenRaceTheirLapsCleanly) {
    Start();
    std::vector<scenes::VehicleRecord> riders = Riders();
    ASSERT_GE(riders.size(), 3u);
    for (const auto& r : riders) EXPECT_FALSE(r.active) << r.name << " waits for the player";
    // Waiting has to hold while the game runs, not just right after loading, so the records are
    // fetched again after 120 frames.
    process_->Tick(120);
    for (const auto& r : Riders()) EXPECT_FALSE(r.active) << r.name << " still waits";
    const glm::vec3 grid = riders.front().position;

    GetOnFreeBike();
    const engine::SplineContainer& centre = engine::GameObject::Find("AIPath")->GetComponent<scenes::SplinePath>()->container;
    std::map<std::string, std::string> events;  // per rider: "L" per lap, "A" when all are done
    for (const auto& bike : Game().AiBikes) {
        ASSERT_TRUE(bike->activeSelf());
        auto* tracker = bike->GetComponent<PathProgressTracker>();
        const std::string name = bike->name;
        // The name is captured by copy because it ends with each pass of the loop, while the
        // listener is called later. Both listeners are in place before the race loop ticks, so no
        // lap in it goes uncounted.
        tracker->OnLapCompleted.AddListener([&events, name] { events[name] += "L"; });
        tracker->OnAllLapsCompleted.AddListener([&events, name] { events[name] += "A"; });
    }

    std::map<std::string, double> lastProgressAt;
    std::map<std::string, float> lastProgress;
    const double kFrame = GameProcess::kFrame;
    double t = 0.0;
    // The condition fetches the riders before each tick, so the body checks that snapshot and the
    // list is up to date when the loop ends.
    while (!AllFinished(riders = Riders()) && t < kRaceLimit) {
        process_->Tick();
        t += kFrame;
        for (const auto& r : riders) {
            ASSERT_TRUE(r.upright) << r.name << " fell at " << t << " s";
            const glm::vec3 onLine = centre.GetNearestPoint(r.position);
            // Measured in the ground plane: the second component of each vec2 holds z, so height
            // differences don't count.
            ASSERT_LT(glm::distance(glm::vec2(onLine.x, onLine.z), glm::vec2(r.position.x, r.position.z)), kOffTrack)
                << r.name << " left the track at " << t << " s";
            // A finished rider may slow down and stop, so it is excused from the progress check
            // but must still stay upright and on the track.
            if (r.laps.value_or(0) >= kLaps) continue;
            // Each lap adds 1000, so the sum keeps rising even when progress starts over: 689 on
            // lap 0 is followed by 1005 for progress 5 after one lap. Both optionals must hold a
            // value here.
            const float progress = *r.progress + static_cast<float>(*r.laps) * 1000.0f;
            // The first sighting sets the mark, so the check below has an entry to compare with.
            // Later the mark moves only on a gain of more than 1: from 10.0, a progress of 10.6
            // leaves it and 11.1 moves it.
            if (!lastProgress.count(r.name) || progress > lastProgress[r.name] + 1.0f) {
                lastProgress[r.name] = progress;
                lastProgressAt[r.name] = t;
            }
            ASSERT_LT(t - lastProgressAt[r.name], kStuckLimit) << r.name << " stuck at " << t << " s";
        }
    }
    ASSERT_TRUE(AllFinished(riders)) << "after " << t << " s";
    // Three laps are 2070 m, so finishing within 60 s would take an average of 34.5 m/s.
    EXPECT_GT(t, 60.0) << "three laps of a 690 m track are not that quick";
    for (const auto& r : riders) {
        // Comparing the whole string checks the order as well as the counts: a fourth lap, a
        // missing one or an "A" before the last "L" all fail.
        EXPECT_EQ(events[r.name], "LLLA") << r.name;
        EXPECT_GT(glm::distance(r.position, grid), 1.0f);
    }
    // Riders pull over at their spots beside the straight; the player's bike on the start line
    // was never hit.
    process_->Tick(static_cast<int>(12.0 / kFrame));
    for (const auto& bike : Game().AiBikes) {
        const auto* driver = bike->GetComponent<OrvaneVehicleAi::AIVehicleController>();
        ASSERT_TRUE(driver->target);
        EXPECT_LT(glm::distance(bike->transform().position(), driver->target->position()), 2.0f) << bike->name;
    }
    // Fetched again, because the list from the race loop predates the 12 seconds of pulling over.
    for (const auto& r : Riders()) {
        EXPECT_LT(r.speed, 1.0f) << r.name;
        EXPECT_TRUE(r.upright) << r.name;
    }
    EXPECT_LT(glm::distance(Game().RiddenBike()->transform().position(), Game().BikeStartPos->position()), 0.5f);
}

TEST_F(AiRaceTest, TwoRunsWithTheSameSeedEndTheSame) {
    // Holds the records of each run, since the next Start() destroys the game they came from.
    std::vector<std::vector<scenes::VehicleRecord>> ends;
    for (int run = 0; run < 2; ++run) {
        // Start() wipes the saved data and seeds again, so the second run begins from the same
        // state as the first.
        Start();
        GetOnFreeBike();
        process_->Tick(static_cast<int>(45.0 / GameProcess::kFrame));
        ends.push_back(scenes::ActiveSceneVehicles());
    }
    // Equal sizes are required before the loop uses one index for both runs.
    ASSERT_EQ(ends[0].size(), ends[1].size());
    for (std::size_t i = 0; i < ends[0].size(); ++i) {
        const auto& a = ends[0][i];
        const auto& b = ends[1][i];
        EXPECT_EQ(a.name, b.name);
        // Compared exactly, with no tolerance: the same seed and the same frames must give the
        // same floats.
        EXPECT_EQ(a.position, b.position) << a.name;
        EXPECT_EQ(a.speed, b.speed) << a.name;
        EXPECT_EQ(a.progress, b.progress) << a.name;
        EXPECT_EQ(a.laps, b.laps) << a.name;
    }
}

}  // namespace
