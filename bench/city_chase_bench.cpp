// Cost of one fixed step of the city "OpenWorld" during a police chase (the player's bike, the
// police car driving at it on its wheel colliders with its sensors and route planning, the
// traffic) against Bullet stepping the same static world, bike and car body alone; the ratio
// is printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "BareBikeWorld.h"
#include "ai/DemoVehicleController.h"
#include "game/BikePlaceholder.h"
#include "game/GameManager.h"
#include "game/PoliceHandler.h"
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
#include "scenes/OpenWorldScene.h"
#include "scenes/prefabs/DemoCarPrefab.h"

namespace {

constexpr float kStep = benchsupport::BareBikeWorld::kStep;
double gCityMicros = 0.0;
double gBareMicros = 0.0;

// The city with the player on the free bike at its start and a chase a few seconds old, the
// car sent from the farthest spawn point so it is still on its way.
class ChasingCity {
public:
    ChasingCity() {
        engine::PlayerPrefs::Close();  // in memory
        engine::EnsurePhysics(engine_);
        engine_.AddModule<engine::InputModule>();
        engine_.AddModule<engine::UiModule>();
        engine_.AddModule<engine::TweenModule>();
        engine_.AddModule<engine::CameraModule>();
        engine::SceneManager::ClearRegistry();
        engine::SceneManager::Register(scenes::kOpenWorldBuildIndex, scenes::kOpenWorldSceneName,
                                       [](engine::Scene& s) { scenes::BuildOpenWorldWith(s, {.visuals = false}); });
        engine::SceneManager::LoadScene(scenes::kOpenWorldSceneName);
        for (int i = 0; i < 3; ++i) engine_.Tick(kStep);
        GetOnFreeBike();
        PoliceHandler& police = *GameManager::Instance->PoliceHandler;
        police.PoliceSpawnPoints = {police.PoliceSpawnPoints[2]};
        police.StartChase(*GameManager::Instance->RiddenBike(), "Overspeeding");
        for (int i = 0; i < 150; ++i) engine_.Tick(kStep);
    }
    void Step() { engine_.Tick(kStep); }
    // The chase has ended (caught or survived): the scene is no longer what is measured.
    bool Over() const {
        const GameManager* game = GameManager::Instance.get();
        return !game || game->IsGameOver || !game->PoliceHandler || !game->PoliceHandler->isChasing;
    }

    // Static colliders, the bike and the car of the scene, for the bare world.
    void Describe(benchsupport::BareBikeWorld& bare) const {
        for (const auto& go : engine::SceneManager::GetActiveScene().objects()) {
            if (!go->activeInHierarchy()) continue;
            const engine::Transform& t = go->transform();
            const glm::vec3 p = t.position();
            if (go->GetComponent<TarvelScripts::MotoController>()) bare.AddBike(btVector3(p.x, p.y, p.z), 15.0f);
            if (const auto* car = go->GetComponent<OrvaneVehicleAi::DemoVehicleController>()) {
                const glm::vec3 v = car->GetComponent<engine::Rigidbody>()->velocity();
                bare.AddCar(btVector3(p.x, p.y, p.z), btVector3(0.9f, 0.4f, 2.1f), scenes::car::kMass, btVector3(v.x, v.y, v.z));
            }
            if (go->GetComponentInParent<engine::Rigidbody>()) continue;
            if (const auto* box = go->GetComponent<engine::BoxCollider>(); box && !box->isTrigger()) {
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
            if (!p || !p->IsBikeUnlocked) continue;
            game.Player->transform().SetPosition(p->transform().position() + glm::vec3(1.0f, 0.2f, 0.0f));
            for (int i = 0; i < 120 && game.bikePlaceholder.get() != p; ++i) engine_.Tick(kStep);
            break;
        }
        engine::ClickButtonByName("GetOnBikeButton");
        engine_.Tick(kStep);
    }

    engine::Engine engine_;
};

void BM_CityChaseStep(benchmark::State& state) {
    auto city = std::make_unique<ChasingCity>();
    for (auto _ : state) {
        city->Step();  // one frame of one fixed step
        if (city->Over()) {
            state.PauseTiming();
            city.reset();
            city = std::make_unique<ChasingCity>();
            state.ResumeTiming();
        }
    }
}

void BM_BulletAloneStep(benchmark::State& state) {
    benchsupport::BareBikeWorld bare;
    {
        ChasingCity city;
        city.Describe(bare);
    }
    for (int i = 0; i < 100; ++i) bare.Step();
    for (auto _ : state) bare.Step();
}

BENCHMARK(BM_CityChaseStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletAloneStep)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            if (run.benchmark_name() == "BM_CityChaseStep") gCityMicros = run.GetAdjustedCPUTime();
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
    if (gCityMicros > 0.0 && gBareMicros > 0.0) {
        std::printf("city chase: game step / Bullet step = %.2f\n", gCityMicros / gBareMicros);
    }
    benchmark::Shutdown();
    return 0;
}
