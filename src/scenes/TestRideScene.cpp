#include "scenes/TestRideScene.h"

#include <cmath>
#include <string>

#include "game/GameManager.h"
#include "game/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "riding/MotoCamera.h"
#include "riding/MotoPerfectMouseLook.h"
#include "riding/MotoTPSCamSwitch.h"
#include "scenes/prefabs/BikeDimensions.h"
#include "scenes/prefabs/BikePrefab.h"
#include "scenes/TestRideLook.h"
#include "scenes/TestRideControls.h"
#include "scenes/prefabs/RideHud.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;

GameObject* StaticBox(std::string name, std::string tag, glm::vec3 center, glm::vec3 size, glm::quat rotation,
                      const Material& look, bool visuals) {
    GameObject* go = GameObject::Create(std::move(name));
    go->tag = std::move(tag);
    go->transform().SetPositionAndRotation(center, rotation);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    if (visuals) AddBoxMesh(*go, size, look);
    return go;
}

// Low walls round the ground's edge, so a bike ridden off its end stops there instead of falling.
void BuildEdges(const Material& look, bool visuals) {
    using namespace testride;
    const float half = kGroundSize * 0.5f;
    const float length = kGroundSize + 2.0f * kEdgeThickness;
    const float y = kEdgeHeight * 0.5f;
    const float out = half + kEdgeThickness * 0.5f;
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    StaticBox("EdgeNorth", "Untagged", {0.0f, y, out}, {length, kEdgeHeight, kEdgeThickness}, none, look, visuals);
    StaticBox("EdgeSouth", "Untagged", {0.0f, y, -out}, {length, kEdgeHeight, kEdgeThickness}, none, look, visuals);
    StaticBox("EdgeEast", "Untagged", {out, y, 0.0f}, {kEdgeThickness, kEdgeHeight, length}, none, look, visuals);
    StaticBox("EdgeWest", "Untagged", {-out, y, 0.0f}, {kEdgeThickness, kEdgeHeight, length}, none, look, visuals);
}

void BuildWorld(bool visuals) {
    using namespace testride;
    const float thickness = 2.0f;
    StaticBox("Ground", "Ground", {0.0f, -thickness * 0.5f, 0.0f}, {kGroundSize, thickness, kGroundSize},
              glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
              Material::Checker(Color(0.36f, 0.5f, 0.32f), Color(0.32f, 0.45f, 0.29f), 4.0f), visuals);

    // A block tilted nose-up; its top face rises from the ground at the foot to the lip. It is
    // deep enough to reach the ground under the lip, so it stands as a solid wedge with a steep
    // back instead of a slab to ride under; the rest of it lies buried. One convex box also keeps
    // the lip a clean edge for the wheels, where a triangle mesh kicks them.
    const float slope = kRampSlopeDegrees * engine::Mathf::Deg2Rad;
    const float lipHeight = kRampLength * std::sin(slope);
    const float depth = lipHeight / std::cos(slope) + 0.3f;
    const glm::quat tilt = engine::Euler(-kRampSlopeDegrees, 0.0f, 0.0f);
    const glm::vec3 along{0.0f, std::sin(slope), std::cos(slope)};
    const glm::vec3 down = engine::Rotate(tilt, {0.0f, -1.0f, 0.0f});
    const glm::vec3 center = kRampFoot + along * (kRampLength * 0.5f) + down * (depth * 0.5f);
    StaticBox("Ramp", "Ground", center, {kRampWidth, depth, kRampLength}, tilt,
              Material::GridLines(Color(0.75f, 0.62f, 0.35f), Color(0.4f, 0.3f, 0.15f), 1.0f), visuals);

    StaticBox("Wall", "Untagged", kWallCenter, {12.0f, 3.0f, 1.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
              Material::Checker(Color(0.7f, 0.7f, 0.72f), Color(0.55f, 0.55f, 0.58f), 1.0f), visuals);

    BuildEdges(Material::Checker(Color(0.8f, 0.3f, 0.2f), Color(0.9f, 0.9f, 0.9f), 1.0f), visuals);
    AddSun(engine::Euler(50.0f, -30.0f, 0.0f));
}

void BuildManagers() {
    GameObject* game = GameObject::Create("GameManager");
    game->AddComponent<GameManager>()->OpenWorldMode = false;
    GameObject* sound = GameObject::Create("SoundManager");
    auto* manager = sound->AddComponent<SoundManager>();
    auto* effects = sound->AddComponent<engine::AudioSource>();
    effects->playOnAwake = false;
    manager->SoundSource = effects;
    manager->Crash = engine::ClipLibrary::Get("crash");
    manager->Scratch = engine::ClipLibrary::Get("scratch1");
    manager->Scratch2 = engine::ClipLibrary::Get("scratch2");
}

// A camera behind and above a small bike: the chase camera with a pointer look on top.
struct ChaseCameraTuning {
    float distance = 4.5f;      // Behind the bike (m)
    float height = 1.8f;        // Above the bike's origin (m)
    float lookAtHeight = bike::kCameraLookAtHeight;  // Aim point above the bike's origin (m)
};

void BuildChaseCamera(GameObject& bike) {
    const ChaseCameraTuning tuning;
    GameObject* camera = AddMainCamera(1500.0f);
    // Start where the chase camera settles, so the first frames already frame the bike.
    const engine::Transform& b = bike.transform();
    const glm::quat heading = engine::Euler(0.0f, b.eulerAngles().y, 0.0f);
    camera->transform().SetPosition(b.position() + engine::Rotate(heading, {0.0f, tuning.height, -tuning.distance}));
    camera->transform().LookAt(b.position() + glm::vec3(0.0f, tuning.lookAtHeight, 0.0f));

    auto* chase = camera->AddComponent<TarvelScripts::MotoCamera>();
    chase->distance = tuning.distance;
    chase->usedDistance = tuning.distance;
    chase->height = tuning.height;
    chase->lookAtHeight = tuning.lookAtHeight;
    chase->lookAtVector = {0.0f, tuning.lookAtHeight, 0.0f};
    chase->keepOutOfGeometry = true;
    chase->keepOut = bike::kCameraKeepOut;
    auto* look = camera->AddComponent<TarvelScripts::MotoPerfectMouseLook>();
    look->autoRotate = true;
    // As on foot: the right button held looks around, so reaching the controls does not.
    look->holdButton = 1;
    camera->AddComponent<TarvelScripts::MotoTPSCamSwitch>()->target = &bike;
}

}  // namespace

void BuildTestRide(engine::Scene& scene) { BuildTestRideWith(scene, {}); }

void BuildTestRideWith(engine::Scene&, const TestRideOptions& options) {
    BuildWorld(options.visuals);
    BuildManagers();
    const RideHud hud = BuildRideHud();
    BuildTestRideControls();

    BikePrefabOptions player;
    player.hud = hud;
    player.visuals = options.visuals;
    GameObject* bike = SpawnBike(player, options.start, options.heading);
    bike->name = "PlayerBike";
    BuildChaseCamera(*bike);

    BikePrefabOptions others;
    others.visuals = options.visuals;
    others.isAI = true;
    for (int i = 1; i < options.bikes; ++i) {
        const float side = static_cast<float>((i + 1) / 2) * ((i % 2) ? 4.0f : -4.0f);
        SpawnBike(others, options.start + glm::vec3(side, 0.0f, 0.0f), options.heading)->name = "Bike" + std::to_string(i);
    }
}

}  // namespace scenes
