// Cost of one fixed step of the track scene "Arena" with the player's bike and every AI rider
// racing, against Bullet stepping the same static world and bike bodies and joints alone; the
// ratio is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "BareBikeWorld.h"
#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "platform/anim/TweenModule.h"
#include "platform/camera/CameraModule.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputModule.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/ButtonLookup.h"
#include "platform/ui/UiModule.h"
#include "riding/MotoController.h"
#include "scenes/ArenaScene.h"

namespace {

// Times the whole game and a bare Bullet world at the same step length, then divides the two.
// RacingArena builds the scene, seats the player and runs the race on before timing; its Describe
// copies the static colliders and bike positions into a BareBikeWorld. RatioReporter picks the two
// CPU times out of the normal benchmark output and leaves them in the globals below, which main
// reads once both benchmarks have run.
constexpr float kStep = benchsupport::BareBikeWorld::kStep;
double gArenaMicros = 0.0;
double gBareMicros = 0.0;
int gBikes = 0;

// The track with the player on the free bike and the AI riders a few seconds into the race.
class RacingArena {
public:
    RacingArena() {
        engine::PlayerPrefs::Close();  // in memory
        engine::PlayerPrefs::SetInt("IsTutorial", 0);
        engine::EnsurePhysics(engine_);
        engine_.AddModule<engine::InputModule>();
        engine_.AddModule<engine::UiModule>();
        engine_.AddModule<engine::TweenModule>();
        engine_.AddModule<engine::CameraModule>();
        engine::SceneManager::ClearRegistry();
        // LoadScene finds the scene by this name, so registering has to come after ClearRegistry
        // and before the load.
        engine::SceneManager::Register(scenes::kArenaBuildIndex, scenes::kArenaSceneName,
                                       [](engine::Scene& s) { scenes::BuildArenaWith(s, {.visuals = false}); });
        engine::SceneManager::LoadScene(scenes::kArenaSceneName);
        for (int i = 0; i < 3; ++i) engine_.Tick(kStep);
        GetOnFreeBike();
        // 300 steps of 0.02 s bring the race 6 s further before anything is timed.
        for (int i = 0; i < 300; ++i) engine_.Tick(kStep);
    }
    void Step() { engine_.Tick(kStep); }

    // Static colliders and bikes of the scene, for the bare world.
    void Describe(benchsupport::BareBikeWorld& bare, int& bikes) const {
        for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
            if (!go->activeInHierarchy()) continue;
            // Tested before the Rigidbody skip below, so that a bike carried by a rigidbody is
            // still added and counted.
            if (const auto* bike = go->GetComponent<TarvelScripts::MotoController>()) {
                const glm::vec3 p = bike->transform().position();
                bare.AddBike(btVector3(p.x, p.y, p.z), 15.0f);
                ++bikes;
            }
            // What hangs under a rigidbody moves with it; added here it would stand in the bare
            // world as a fixed obstacle.
            if (go->GetComponentInParent<engine::Rigidbody>()) continue;
            const engine::Transform& t = go->transform();
            if (const auto* box = go->GetComponent<engine::BoxCollider>(); box && !box->isTrigger()) {
                // Bullet takes half extents in world scale: a box of size 2 under a scale of 3
                // gives 2 * 3 * 0.5 = 3.
                const glm::vec3 half = box->size() * t.lossyScale() * 0.5f;
                const glm::vec3 c = t.TransformPoint(box->center());
                const glm::quat q = t.rotation();
                bare.AddStaticBox(btVector3(half.x, half.y, half.z), btVector3(c.x, c.y, c.z), btQuaternion(q.x, q.y, q.z, q.w));
            }
            if (const auto* mesh = go->GetComponent<engine::MeshCollider>(); mesh && mesh->mesh()) {
                bare.AddStaticMesh(*mesh->mesh(), t.localToWorldMatrix());
            }
        }
    }

private:
    void GetOnFreeBike() {
        GameManager& game = *GameManager::Instance;
        for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
            auto* p = go->GetComponent<BikePlaceholder>();
            if (!p || p->BikeRefID != 1) continue;
            game.Player->transform().SetPosition(p->transform().position() + glm::vec3(1.0f, 0.2f, 0.0f));
            // Ticks until the game has noticed the player beside this bike, for at most 120 steps
            // (2.4 s), because the button clicked below acts on the bike found nearby.
            for (int i = 0; i < 120 && game.bikePlaceholder.get() != p; ++i) engine_.Tick(kStep);
        }
        engine::ClickButtonByName("GetOnBikeButton");
        engine_.Tick(kStep);
    }

    engine::Engine engine_;
};

void BM_ArenaRaceStep(benchmark::State& state) {
    RacingArena arena;
    for (auto _ : state) arena.Step();  // one frame of one fixed step
}

void BM_BulletAloneStep(benchmark::State& state) {
    benchsupport::BareBikeWorld bare;
    {
        RacingArena arena;
        // The library may call this function several times while it settles on an iteration count,
        // and Describe only adds to the counter.
        gBikes = 0;
        arena.Describe(bare, gBikes);
    }
    // 2 s of untimed steps let the newly placed bodies settle on their contacts.
    for (int i = 0; i < 100; ++i) bare.Step();
    for (auto _ : state) bare.Step();
    state.counters["bikes"] = gBikes;
}

BENCHMARK(BM_ArenaRaceStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletAloneStep)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Means and medians over repetitions arrive here as runs too; only measured runs
            // count, and the last one wins.
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            // The names must match exactly: an argument or fixed iteration count on the
            // registration would extend the name. Both use microseconds, so the ratio needs no
            // conversion.
            if (run.benchmark_name() == "BM_ArenaRaceStep") gArenaMicros = run.GetAdjustedCPUTime();
            if (run.benchmark_name() == "BM_BulletAloneStep") gBareMicros = run.GetAdjustedCPUTime();
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A filter on the command line can leave one time at zero; then no ratio is printed.
    if (gArenaMicros > 0.0 && gBareMicros > 0.0) {
        std::printf("arena with %d bikes: game step / Bullet step = %.2f\n", gBikes, gArenaMicros / gBareMicros);
    }
    benchmark::Shutdown();
    return 0;
}
