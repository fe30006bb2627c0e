/*
 * Assembles an ad board from a trigger volume, two solid legs and a framed panel, then attaches
 * the components that fetch and draw the ad. Measures are in the board's own space, with the
 * ground at y = 0 and the panel facing +z, and the pose places the whole. The panel's layers are
 * stacked along z in small steps, so the panel depth, the pale face and the ad's offset must be
 * changed together.
 */
#include "scenes/world/AdBoard.h"

#include "ads/NativeAdExitHandler.h"
#include "platform/app/GameConfig.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/NativeAdHolder.h"
#include "platform/core/Scene.h"
#include "platform/physics/LayerMask.h"
#include "scenes/world/WorldColliders.h"
#include "scenes/world/WorldLook.h"
#include "scenes/world/WorldMeshes.h"

namespace scenes {

namespace {
constexpr float kPostWidth = 0.3f;       // Each of the two legs (m)
constexpr float kPanelDepth = 0.25f;     // (m)
constexpr float kFrame = 0.18f;          // Dark border around the face (m)
const engine::Color kSteel(0.32f, 0.34f, 0.38f);
const engine::Color kFace(0.96f, 0.96f, 0.92f);
}  // namespace

engine::GameObject* BuildAdBoard(engine::Scene& scene, engine::Transform* parent, const std::string& name,
                                 const WorldPose& pose, const AdBoardShape& shape) {
    engine::GameObject* board = scene.CreateGameObject(name, parent);
    // Inactive before anything is added, so nothing registers or wakes until the game shows it.
    board->SetActive(false);
    board->transform().SetPositionAndRotation(pose.position, pose.rotation);
    board->layer = engine::LayerMask::NameToLayer("Ignore Raycast");
    const float top = shape.clearance + shape.panelHeight;
    // Shifted by half its height and half its depth, the volume starts at the ground and at the
    // panel's plane. The default 26 x 8 x 22 is centred at (0, 4, 11) and reaches from z = 0 to
    // 22.
    AddTriggerBox(*board, shape.triggerSize, {0.0f, shape.triggerSize.y * 0.5f, shape.triggerSize.z * 0.5f});

    engine::GameObject* post = scene.CreateGameObject("Post", &board->transform());
    // Legs stand 0.6 m in from the panel's edges: a 7 m panel puts them at x = -2.9 and 2.9. A
    // panel of 1.2 m or less would bring them together or swap them.
    const float legX = shape.panelWidth * 0.5f - 0.6f;
    engine::Mesh legs;
    for (float x : {-legX, legX}) {
        // The legs' front is at z = -0.1 and the panel's back at -0.125, so the two overlap
        // slightly and leave no gap.
        WorldMeshes::AppendBox(legs, {x, top * 0.5f, -kPanelDepth}, {kPostWidth, top, kPostWidth}, kSteel);
        AddBoxCollider(*post, {kPostWidth, top, kPostWidth}, {x, top * 0.5f, -kPanelDepth});
    }
    AddMesh(*post, std::move(legs), engine::Material::Solid(engine::Color::White()));

    engine::GameObject* panel = scene.CreateGameObject("Panel", &board->transform());
    panel->transform().SetLocalPosition({0.0f, shape.clearance + shape.panelHeight * 0.5f, 0.0f});
    engine::Mesh face;
    WorldMeshes::AppendBox(face, glm::vec3(0.0f), {shape.panelWidth, shape.panelHeight, kPanelDepth}, kSteel);
    // The pale face fills z = 0.125 to 0.145, just proud of the steel box, whose uncovered edge
    // makes the border.
    WorldMeshes::AppendBox(face, {0.0f, 0.0f, kPanelDepth * 0.5f + 0.01f},
                           {shape.panelWidth - 2.0f * kFrame, shape.panelHeight - 2.0f * kFrame, 0.02f}, kFace);
    engine::Material look = engine::Material::Solid(engine::Color::White());
    look.emission = 0.25f;
    AddMesh(*panel, std::move(face), look);

    // The native ad: fetched when a rider enters the volume, drawn over the face.
    auto* holder = board->AddComponent<engine::NativeAdHolder>();
    holder->adUnitId = engine::GameConfig::GetString("/ads/networkNativeUnit");
    holder->face = panel;
    // The ad covers the pale face exactly, 6.64 x 3.14 m by default. Its plane at z = 0.155 is 1
    // cm in front of the face, which keeps the two from flickering through each other.
    holder->faceSize = {shape.panelWidth - 2.0f * kFrame, shape.panelHeight - 2.0f * kFrame};
    holder->faceOffset = {0.0f, 0.0f, kPanelDepth * 0.5f + 0.03f};
    board->AddComponent<NativeAdExitHandler>();
    return board;
}

}  // namespace scenes
