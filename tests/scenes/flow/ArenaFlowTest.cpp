// The track scene played like a player would: walk to the free bike, ride it, get off, fail to
// buy a bike, earn the cash with a wheelie, buy it, and find it still bought after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "game/OnFootInputs.h"
#include "game/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonLookup.h"
#include "platform/ui/Joystick.h"
#include "riding/MobileButtonHandler.h"
#include "riding/MobileController.h"
#include "scenes/ArenaScene.h"
#include "scenes/world/SplinePath.h"
#include "GameProcess.h"

namespace {

using scenetest::GameProcess;
constexpr double kFrame = GameProcess::kFrame;
constexpr int kFreeBike = 1;    // Rookie, free
constexpr int kCheapBike = 2;   // Street Hawk, 50 cash
constexpr int kStartCash = 40;  // Saved from an earlier session: a little short of the cheap bike

// The track's centre line, sampled every couple of metres, for walking and riding along it.
class CourseLine {
public:
    // Read from the running scene's "AIPath".
    void Load() {
        // Cleared first, so after a restart no points of the old scene remain, and a missing path
        // leaves the line empty, which the test checks before riding.
        points_.clear();
        engine::GameObject* path = engine::GameObject::Find("AIPath");
        if (!path || !path->GetComponent<scenes::SplinePath>()) return;
        const auto& container = path->GetComponent<scenes::SplinePath>()->container;
        const int samples = 360;
        for (int i = 0; i < samples; ++i) {
            // The parameter runs from 0 to 359/360 and leaves out 1, which on a closed loop would
            // repeat the first point. The index arithmetic below wraps from the last sample to the
            // first instead.
            points_.push_back(container.EvaluatePosition(static_cast<float>(i) / static_cast<float>(samples)));
        }
    }
    bool empty() const { return points_.empty(); }

    // A plain scan over the samples, where the lower index wins a tie. On an empty line it returns
    // 0, which is then not a valid index, so Load() must have found the path.
    int Nearest(glm::vec3 p) const {
        int best = 0;
        for (int i = 1; i < static_cast<int>(points_.size()); ++i) {
            if (Flat(points_[i] - p) < Flat(points_[best] - p)) best = i;
        }
        return best;
    }
    // The point `ahead` samples on from the nearest one to `from`, the shorter way to `goal`.
    glm::vec3 Toward(glm::vec3 from, glm::vec3 goal, int ahead) const {
        const int n = static_cast<int>(points_.size());
        const int i = Nearest(from);
        // Number of samples to the goal going up the indices. With 360 samples, from 350 to 10 it
        // is 20, so the way is forward; from 350 to 340 it is 350, more than half, so the way is
        // back by 10.
        const int forward = (Nearest(goal) - i + n) % n;
        const int direction = forward <= n / 2 ? 1 : -1;
        // Capped at the distance to the goal, so a large `ahead` gives the sample level with the
        // goal and never one beyond it.
        const int steps = std::min(ahead, direction > 0 ? forward : n - forward);
        // Adding n before the second modulo keeps the index from being negative: from sample 1,
        // three steps back give -2, which becomes 358.
        return points_[((i + direction * steps) % n + n) % n];
    }
    // Goes up the indices whichever way the caller faces, so riding by it follows the direction of
    // the spline.
    glm::vec3 Ahead(glm::vec3 from, int ahead) const {
        return points_[(Nearest(from) + ahead) % points_.size()];
    }

    // Length in the ground plane, so slopes and the height of an object's origin don't affect
    // distances.
    static float Flat(glm::vec3 d) { return std::hypot(d.x, d.z); }

private:
    std::vector<glm::vec3> points_;
};

// Signed turn from `forward` to `towards` about the vertical (degrees, + to the right).
float TurnTo(glm::vec3 forward, glm::vec3 towards) {
    // The difference of two headings can lie outside half a turn, so it is folded back. From 170
    // to -170 degrees it is -340, which becomes a right turn of 20.
    float a = glm::degrees(std::atan2(towards.x, towards.z) - std::atan2(forward.x, forward.z));
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}

// The data directory lasts for the whole test while the game in process_ can be replaced, which is
// how a restart is played. The helpers read the running game's globals, so StartProcess() comes
// first.
class ArenaFlowTest : public ::testing::Test {
protected:
    ArenaFlowTest() {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        dataDir_ = std::filesystem::temp_directory_path() / ("arena_flow_" + std::to_string(stamp));
        std::filesystem::create_directories(dataDir_);
        // What an earlier session left behind.
        EXPECT_TRUE(engine::PlayerPrefs::Open(dataDir_));
        // Saved while the store is open and before any game exists, so the first game already
        // starts with this cash.
        GameManager::SetCash(kStartCash);
        engine::PlayerPrefs::Close();
    }
    ~ArenaFlowTest() override {
        process_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }

    void StartProcess() {
        // The old game is closed before the new one opens the same directory. The saved data is
        // kept on purpose, and the course is read again because it belongs to the new scene.
        process_.reset();
        process_ = std::make_unique<GameProcess>(dataDir_, scenes::kArenaSceneName);
        course_.Load();
    }

    static GameManager& Game() { return *GameManager::Instance; }
    static UIManager& Ui() { return *UIManager::Instance; }
    static engine::GameObject& Player() { return *Game().Player; }

    // Looks through the active scene and returns null for an unknown id. The pointer belongs to
    // that scene, so it has to be looked up again after a restart.
    static BikePlaceholder* Placeholder(int id) {
        for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
            if (auto* p = go->GetComponent<BikePlaceholder>(); p && p->BikeRefID == id) return p;
        }
        return nullptr;
    }

    // An empty reference counts as not shown, and so does an active object under a hidden parent.
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

    // `each` gives the input for the run. A `done` that stays false turns the call into a run of
    // fixed length, as the wheelie steps use it.
    bool RunUntil(const std::function<bool()>& done, double seconds, const std::function<void()>& each = {}) {
        return process_->RunUntil(done, seconds, each);
    }

    // Walks with the move stick: along the centre line to level with `goal`, then straight at it.
    bool WalkUntil(glm::vec3 goal, const std::function<bool()>& arrived, double seconds = 120.0) {
        // The stick is dereferenced at once, so this may only be called on foot, while the walking
        // controls are up.
        engine::Joystick& stick = *FindStick();
        auto* inputs = Player().GetComponent<OnFootInputs>();
        const bool ok = RunUntil(arrived, seconds, [&] {
            const glm::vec3 at = Player().transform().position();
            // Aiming three samples on keeps the player on the track round bends, where a straight
            // line to the goal would cut across.
            const glm::vec3 lane = course_.Toward(at, goal, 3);
            // 1000 is more than the 360 samples, so this gives the sample level with the goal.
            // Within 2.5 m of it, or within 5 m of the goal itself, the player leaves the line and
            // heads straight there.
            const bool nearGoal = CourseLine::Flat(course_.Toward(at, goal, 1000) - at) < 2.5f ||
                                  CourseLine::Flat(goal - at) < 5.0f;
            const glm::vec3 aim = nearGoal ? goal : lane;
            const float cameraYaw = engine::GameObject::FindWithTag("MainCamera")->transform().eulerAngles().y;
            // The stick is read relative to the camera, so its yaw is taken off the world heading.
            // With the goal at 90 degrees and the camera turned to 90, the angle is 0 and the
            // stick points straight up.
            const float angle = glm::radians(TurnTo({0.0f, 0.0f, 1.0f}, aim - at) - cameraYaw);
            stick.SetInput({std::sin(angle), std::cos(angle)});
            // The last 6 m are walked, not sprinted, to make the approach easier to stop.
            inputs->sprint = CourseLine::Flat(goal - at) > 6.0f;
        });
        // Input stays set until it is changed, so it is released on a timeout too. The ten frames
        // that follow let the player come to rest before the next step.
        stick.SetInput(glm::vec2(0.0f));
        inputs->sprint = false;
        process_->Tick(10);
        return ok;
    }

    static engine::Joystick* FindStick() {
        engine::GameObject* stick = engine::GameObject::Find("MoveJoystick");
        return stick ? stick->GetComponent<engine::Joystick>() : nullptr;
    }

    bool WalkToPlaceholder(int id) {
        BikePlaceholder* target = Placeholder(id);
        if (!target) return false;
        // Arrival is the game's own choice of nearby placeholder, not a distance, because the
        // get-on and unlock buttons depend on it.
        return WalkUntil(target->transform().position(), [&] { return Game().bikePlaceholder.get() == target; });
    }

    // Looked up on each call, as every ride uses a new copy of the bike. Valid only while a bike
    // is ridden.
    static TarvelScripts::MobileController& Touch() {
        return *Game().RiddenBike()->GetComponent<TarvelScripts::MobileController>();
    }
    static engine::Rigidbody& BikeBody() { return *Game().RiddenBike()->GetComponent<engine::Rigidbody>(); }
    static float BikeSpeed() { return glm::length(BikeBody().velocity()); }

    // One frame of riding along the centre line: the stick steers at a point ahead, the throttle
    // holds about `speed`.
    void RideStep(float speed, bool wheelie = false) {
        TarvelScripts::MobileController& touch = Touch();
        engine::Transform& bike = Game().RiddenBike()->transform();
        const glm::vec3 aim = course_.Ahead(bike.position(), 5);
        // A heading error of 25 degrees or more gives full steering and less gives a share of it:
        // 10 degrees to the right gives 0.4.
        const float steer = std::clamp(TurnTo(bike.forward(), aim - bike.position()) / 25.0f, -1.0f, 1.0f);
        touch.joystick->SetInput({steer, 0.0f});
        // The throttle is either pressed or released, so the speed is held by switching it from
        // frame to frame. A pressed button carries its own direction value, and 0 means released.
        touch.forward->buttonPressed = BikeSpeed() < speed ? touch.forward->direction : 0;
        touch.backward->buttonPressed = 0;
        touch.wheelie->buttonPressed = wheelie ? touch.wheelie->direction : 0;
    }

    // Brakes to a standstill and presses the get-off button once it shows.
    bool StopAndGetOff() {
        // Needs both the button on screen and a speed under 0.3. The brake is held down to 0.2,
        // below that limit, so it isn't let go before the bike counts as stopped.
        const bool stopped = RunUntil([] { return Shown(Ui().GetoffBikeBtn) && BikeSpeed() < 0.3f; }, 30.0, [] {
            TarvelScripts::MobileController& touch = Touch();
            touch.forward->buttonPressed = 0;
            touch.wheelie->buttonPressed = 0;
            touch.joystick->SetInput(glm::vec2(0.0f));
            touch.backward->buttonPressed = BikeSpeed() > 0.2f ? touch.backward->direction : 0;
        });
        // Released on a timeout as well, and before the click, while there is still a ridden bike
        // to reach the controls through.
        Touch().backward->buttonPressed = 0;
        if (!stopped) return false;
        // This only presses the button. Callers tick once afterwards before they look at the
        // result.
        return engine::ClickButtonByName("GetOffBikeButton");
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<GameProcess> process_;
    CourseLine course_;
};

// One long story in which each part builds on the last: the parking spot of the first ride is
// where the second starts, and the cash from the wheelies pays for the purchase.
TEST_F(ArenaFlowTest, RideBuyAndKeepTheBikeAcrossARestart) {
    StartProcess();
    ASSERT_FALSE(course_.empty());
    ASSERT_TRUE(GameManager::Instance && UIManager::Instance);
    BikePlaceholder* free = Placeholder(kFreeBike);
    BikePlaceholder* cheap = Placeholder(kCheapBike);
    ASSERT_TRUE(free && cheap);
    EXPECT_TRUE(free->IsBikeUnlocked);
    EXPECT_FALSE(cheap->IsBikeUnlocked);
    EXPECT_TRUE(cheap->transform().GetChild(1)->gameObject().activeSelf()) << "a locked bike shows its padlock";
    EXPECT_FALSE(Game().RiddenBike());
    EXPECT_FALSE(Ui().SpeedText->gameObject().activeInHierarchy()) << "no speed readout while walking";

    // Walk to the free bike and get on.
    ASSERT_TRUE(WalkToPlaceholder(kFreeBike)) << "never reached the free bike";
    EXPECT_TRUE(Shown(Ui().GetonBikeBtn));
    EXPECT_FALSE(Shown(Ui().UnlockBikeBtn));
    // Remembered before getting on, because the placeholder's BikeRef then points to the new copy.
    engine::GameObject* parked = free->BikeRef.get();
    ASSERT_TRUE(engine::ClickButtonByName("GetOnBikeButton"));
    process_->Tick();
    engine::GameObject* bike = Game().RiddenBike();
    ASSERT_TRUE(bike);
    EXPECT_NE(bike, parked) << "a new copy is ridden";
    EXPECT_EQ(free->BikeRef.get(), bike);
    EXPECT_FALSE(free->gameObject().activeSelf()) << "the placeholder is hidden while riding";
    EXPECT_FALSE(Player().activeSelf());
    EXPECT_FALSE(Shown(Ui().GetonBikeBtn));
    EXPECT_TRUE(Touch().forward->gameObject().activeInHierarchy()) << "the riding controls are up";
    EXPECT_FALSE(engine::GameObject::Find("OnFootHud")) << "the walking controls are down";
    EXPECT_TRUE(Ui().SpeedText->gameObject().activeInHierarchy()) << "the speed readout is up";
    EXPECT_LT(CourseLine::Flat(bike->transform().position() - Game().BikeStartPos->position()), 0.5f)
        << "the first ride starts on the start line";

    // Ride 200 m round the track.
    float ridden = 0.0f;
    // The distance is summed from frame to frame, so riding round a bend counts in full, unlike
    // the straight distance from the start.
    glm::vec3 last = bike->transform().position();
    ASSERT_TRUE(RunUntil([&] { return ridden >= 200.0f; }, 60.0, [&] {
        RideStep(14.0f);
        const glm::vec3 now = Game().RiddenBike()->transform().position();
        ridden += CourseLine::Flat(now - last);
        last = now;
    })) << "rode only " << ridden << " m";
    EXPECT_FALSE(Game().IsGameOver);

    // Get off: the player stands on a free spot beside the bike, which stays parked there.
    ASSERT_TRUE(StopAndGetOff());
    process_->Tick();
    // Kept for later, as the second ride has to start from this spot.
    const glm::vec3 parkedAt = bike->transform().position();
    EXPECT_FALSE(bike->activeSelf());
    EXPECT_TRUE(free->gameObject().activeSelf());
    EXPECT_LT(CourseLine::Flat(free->transform().position() - parkedAt), 0.01f);
    EXPECT_TRUE(Player().activeSelf());
    const glm::vec3 standing = Player().transform().position();
    EXPECT_NEAR(CourseLine::Flat(standing - parkedAt), Game().searchRadius, 0.3f);
    // Repeats the search for a free spot from outside, half a metre above the player's position,
    // with the game's own radius and layers. Triggers are ignored since they don't block anyone.
    EXPECT_FALSE(engine::Physics::CheckSphere(standing + glm::vec3(0.0f, 0.5f, 0.0f), Game().playerCheckRadius,
                                              Game().obstacleLayers, engine::QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(Shown(Ui().GetoffBikeBtn));
    EXPECT_FALSE(Ui().SpeedText->gameObject().activeInHierarchy());
    EXPECT_TRUE(engine::GameObject::Find("OnFootHud"));

    // Walk back to the cheap bike: too little cash, so the purchase is refused.
    ASSERT_TRUE(WalkToPlaceholder(kCheapBike)) << "never reached the cheap bike";
    EXPECT_TRUE(Shown(Ui().UnlockBikeBtn));
    EXPECT_FALSE(Shown(Ui().GetonBikeBtn));
    ASSERT_TRUE(engine::ClickButtonByName("UnlockBikeButton"));
    process_->Tick();
    ASSERT_TRUE(Shown(Ui().BikePanel));
    EXPECT_FALSE(Ui().PurchaseButton->interactable);
    // A button that can't be used refuses the click. The checks after the next tick show that
    // neither the cash nor the unlock state changed, live or saved.
    EXPECT_FALSE(engine::ClickButtonByName("PurchaseButton"));
    process_->Tick();
    EXPECT_EQ(GameManager::Cash(), kStartCash);
    EXPECT_FALSE(cheap->IsBikeUnlocked);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(BikePlaceholder::UnlockKey(kCheapBike), 0), 0);
    ASSERT_TRUE(engine::ClickButtonByName("CloseButton"));
    process_->Tick();
    EXPECT_FALSE(Shown(Ui().BikePanel));

    // Back to the parked bike for a wheelie that pays the difference.
    ASSERT_TRUE(WalkToPlaceholder(kFreeBike)) << "never got back to the parked bike";
    ASSERT_TRUE(engine::ClickButtonByName("GetOnBikeButton"));
    process_->Tick();
    ASSERT_TRUE(Game().RiddenBike());
    EXPECT_NE(Game().RiddenBike(), bike) << "every ride is a new copy";
    EXPECT_LT(CourseLine::Flat(Game().RiddenBike()->transform().position() - parkedAt), 0.5f)
        << "later rides start where the bike was parked";
    // The start cash of 40 is 10 short of the price of 50. How much a wheelie pays may vary, so
    // there are up to four tries, each with up to 10 s to gain speed, 5 s of wheelie and 2 s to
    // settle.
    for (int attempt = 0; attempt < 4 && GameManager::Cash() < cheap->BikePrice; ++attempt) {
        // The target speed of 10 lies above the 9 waited for, so the throttle isn't released
        // before the condition is met.
        RunUntil([] { return BikeSpeed() > 9.0f; }, 10.0, [&] { RideStep(10.0f); });
        RunUntil([] { return false; }, 5.0, [&] { RideStep(10.0f, true); });
        RunUntil([] { return false; }, 2.0, [&] { RideStep(10.0f); });
        ASSERT_FALSE(Game().IsGameOver) << "the wheelie ended the run";
    }
    // Taken before getting off and walking to the shop. The amount left after the purchase is
    // worked out from it, so nothing may pay out in between.
    const int cash = GameManager::Cash();
    ASSERT_GE(cash, cheap->BikePrice) << "the wheelies paid " << cash - kStartCash;
    ASSERT_TRUE(StopAndGetOff());
    process_->Tick();

    // Buy it.
    ASSERT_TRUE(WalkToPlaceholder(kCheapBike));
    ASSERT_TRUE(engine::ClickButtonByName("UnlockBikeButton"));
    process_->Tick();
    EXPECT_TRUE(Ui().PurchaseButton->interactable);
    ASSERT_TRUE(engine::ClickButtonByName("PurchaseButton"));
    process_->Tick();
    const int left = cash - cheap->BikePrice;
    EXPECT_EQ(GameManager::Cash(), left);
    EXPECT_TRUE(cheap->IsBikeUnlocked);
    // The saved flag is checked besides the live one, because the restart below can only restore
    // what was stored.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(BikePlaceholder::UnlockKey(kCheapBike), 0), 1);
    EXPECT_FALSE(Shown(Ui().BikePanel));
    EXPECT_TRUE(Shown(Ui().GetonBikeBtn));
    EXPECT_FALSE(cheap->transform().GetChild(1)->gameObject().activeSelf());

    // A new process on the same data: the bike is still bought and the cash still there.
    StartProcess();
    // The earlier placeholder pointers died with the old game, so the bike is looked up in the new
    // scene.
    BikePlaceholder* again = Placeholder(kCheapBike);
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->IsBikeUnlocked);
    EXPECT_FALSE(again->transform().GetChild(1)->gameObject().activeSelf());
    EXPECT_EQ(GameManager::Cash(), left);
    EXPECT_FALSE(Placeholder(3)->IsBikeUnlocked) << "only the bought bike is unlocked";
}

// Where the bike ends after a fixed walk and ride; compared bit for bit.
struct RideEnd {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const RideEnd& o) const {
        // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 differ here, although ==
        // calls them equal.
        return std::memcmp(&position, &o.position, sizeof position) == 0 &&
               std::memcmp(&rotation, &o.rotation, sizeof rotation) == 0;
    }
};

TEST_F(ArenaFlowTest, TheSameWalkAndRideEndInTheSameStateBitForBit) {
    // Returns a value, so it uses EXPECT, as ASSERT would need a void function. Without a ridden
    // bike it returns the default end state instead of going on to use one.
    auto once = [this] {
        StartProcess();
        RideEnd end;
        EXPECT_TRUE(WalkToPlaceholder(kFreeBike));
        EXPECT_TRUE(engine::ClickButtonByName("GetOnBikeButton"));
        process_->Tick();
        if (!Game().RiddenBike()) return end;
        // Both stretches run for a fixed time, 8 s of riding and then 3 s with the wheelie button
        // held, so the two runs get the same number of frames to ride.
        RunUntil([] { return false; }, 8.0, [&] { RideStep(14.0f); });
        RunUntil([] { return false; }, 3.0, [&] { RideStep(14.0f, true); });
        end.position = Game().RiddenBike()->transform().position();
        end.rotation = Game().RiddenBike()->transform().rotation();
        return end;
    };
    const RideEnd first = once();
    const RideEnd second = once();
    // Two runs that never moved would also match, so the ride has to end more than 50 m from the
    // start line for the comparison to mean something.
    EXPECT_GT(CourseLine::Flat(first.position - Game().BikeStartPos->position()), 50.0f) << "the ride must go somewhere";
    EXPECT_TRUE(first == second) << "first (" << first.position.x << ", " << first.position.z << ") second ("
                                 << second.position.x << ", " << second.position.z << ")";
}

}  // namespace
