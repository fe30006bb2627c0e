/*
 * Builds the surroundings of a race course: a stepped grandstand, a pit building, a start gantry,
 * and trees ringed by hills. Each builder makes its own object under the given parent, gathers
 * boxes or plants into as few meshes as it can, and adds colliders where something should be
 * solid. The two buildings are laid out along the world axes and grow away from x = 0, while the
 * gantry follows the start line's frame. The greenery is scattered from a fixed random seed around
 * the course's bounds.
 */
#include "scenes/world/ArenaScenery.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/math/RandomStream.h"
#include "platform/math/Rotation.h"
#include "scenes/world/WorldColliders.h"
#include "scenes/world/WorldLook.h"
#include "scenes/world/WorldMeshes.h"

namespace scenes::arena {

namespace {
using engine::Color;
using engine::Material;

constexpr int kTiers = 5;
constexpr float kTierDepth = 3.0f;   // (m)
constexpr float kTierRise = 1.0f;    // (m)
constexpr float kRoofHeight = 9.0f;  // (m)
}  // namespace

// `outsideX` is the stand's front edge and its sign picks the direction in which the tiers climb.
// `fromZ` must be below `toZ`, or the boxes get a negative length.
void BuildGrandstand(engine::Scene& scene, engine::Transform* parent, float outsideX, float fromZ, float toZ) {
    engine::GameObject* stand = scene.CreateGameObject("Grandstand", parent);
    const float length = toZ - fromZ;
    const float midZ = (fromZ + toZ) * 0.5f;
    const float side = outsideX < 0.0f ? -1.0f : 1.0f;  // away from the track
    engine::Mesh mesh;
    for (int k = 0; k < kTiers; ++k) {
        // Each tier is a full block from the ground up, not a floating step, so there is no space
        // beneath the seats. The first is 1 m high and centred 1.5 m behind the front edge; the
        // fifth is 5 m high and centred 13.5 m behind it.
        const float height = kTierRise * static_cast<float>(k + 1);
        const float x = outsideX + side * kTierDepth * (static_cast<float>(k) + 0.5f);
        const glm::vec3 center{x, height * 0.5f, midZ};
        const glm::vec3 size{kTierDepth, height, length};
        WorldMeshes::AppendBox(mesh, center, size, k % 2 ? Color(0.2f, 0.35f, 0.75f) : Color(0.85f, 0.86f, 0.88f));
        AddBoxCollider(*stand, size, center);
    }
    // Five tiers end 15 m back, so a 1 m wall centred at 15.5 m stands flush against the last one.
    const float backX = outsideX + side * (kTierDepth * kTiers + 0.5f);
    WorldMeshes::AppendBox(mesh, {backX, kRoofHeight * 0.5f, midZ}, {1.0f, kRoofHeight, length}, Color(0.6f, 0.6f, 0.63f));
    AddBoxCollider(*stand, {1.0f, kRoofHeight, length}, {backX, kRoofHeight * 0.5f, midZ});
    // Roof on thin columns along the front edge.
    const float roofDepth = kTierDepth * kTiers + 2.0f;
    // The roof is 17 m deep and centred 7.5 m back, so it overhangs the front edge by 1 m and ends
    // level with the wall's outer face at 16 m.
    WorldMeshes::AppendBox(mesh, {outsideX + side * (roofDepth * 0.5f - 1.0f), kRoofHeight, midZ},
                           {roofDepth, 0.4f, length + 2.0f}, Color(0.75f, 0.15f, 0.15f));
    // The 0.1 m of slack keeps the last column when rounding puts `z` just past `toZ`. A 64 m
    // stand gets five columns; other lengths end with a shorter gap. The columns and roof have no
    // colliders.
    for (float z = fromZ; z <= toZ + 0.1f; z += 16.0f) {
        WorldMeshes::AppendBox(mesh, {outsideX, kRoofHeight * 0.5f, z}, {0.3f, kRoofHeight, 0.3f}, Color(0.4f, 0.4f, 0.42f));
    }
    AddMesh(*stand, std::move(mesh), Material::GridLines(Color::White(), Color(0.7f, 0.7f, 0.72f), 1.0f, 0.04f));
}

void BuildPitBuilding(engine::Scene& scene, engine::Transform* parent, float insideX, float fromZ, float toZ) {
    engine::GameObject* pits = scene.CreateGameObject("PitBuilding", parent);
    const float side = insideX < 0.0f ? -1.0f : 1.0f;
    const glm::vec3 size{12.0f, 6.0f, toZ - fromZ};
    // `insideX` is the wall facing the track, and the 12 m depth extends away from it. The band
    // added below is moved 5 cm towards the track so that it shows in front of that wall, and it
    // spans heights 4.5 to 5.9 m.
    const glm::vec3 center{insideX + side * size.x * 0.5f, size.y * 0.5f, (fromZ + toZ) * 0.5f};
    AddBoxCollider(*pits, size, center);
    engine::Mesh mesh;
    WorldMeshes::AppendBox(mesh, center, size, Color(0.92f, 0.92f, 0.9f));
    // A coloured band under the roof line, as team garages have.
    WorldMeshes::AppendBox(mesh, center + glm::vec3(-side * 0.05f, 2.2f, 0.0f), size + glm::vec3(0.0f, -4.6f, 0.2f),
                           Color(0.1f, 0.55f, 0.6f));
    AddMesh(*pits, std::move(mesh), Material::GridLines(Color::White(), Color(0.5f, 0.52f, 0.56f), 4.0f, 0.1f));
}

void BuildStartGantry(engine::Scene& scene, engine::Transform* parent, const CourseFrame& startLine, float halfSpan) {
    engine::GameObject* gantry = scene.CreateGameObject("StartGantry", parent);
    const float height = 7.0f;
    engine::Mesh towers;
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec3 center = startLine.Side(side * halfSpan, height * 0.5f);
        const glm::vec3 size{0.8f, height, 0.8f};
        WorldMeshes::AppendBox(towers, center, size, Color(0.25f, 0.25f, 0.28f));
        // Solid, so the ride cameras' wall test keeps them out of the towers.
        AddBoxCollider(*scene.CreateGameObject(side < 0.0f ? "LeftTower" : "RightTower", &gantry->transform()), size,
                       center);
    }
    AddMesh(*gantry, std::move(towers), Material::Solid(Color::White()));
    engine::GameObject* banner = scene.CreateGameObject("Banner", &gantry->transform());
    engine::Mesh cloth;
    // The banner reaches from tower centre to tower centre and hangs between 5.5 and 6.9 m, just
    // under the 7 m tower tops. It is turned to the line's direction so that its long side crosses
    // the track, and it has no collider.
    WorldMeshes::AppendBox(cloth, startLine.Side(0.0f, height - 0.8f), {2.0f * halfSpan, 1.4f, 0.3f}, Color::White(),
                           engine::LookRotation(startLine.forward));
    AddMesh(*banner, std::move(cloth), Material::Checker(Color(0.95f, 0.95f, 0.95f), Color(0.08f, 0.08f, 0.08f), 0.7f));
}

// `frames` must not be empty, since the bounds for both trees and hills are taken from it.
void BuildGreenery(engine::Scene& scene, engine::Transform* parent, const std::vector<CourseFrame>& frames,
                   float clearance, const std::vector<KeepOut>& keepOut) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const CourseFrame& f : frames) {
        lo = glm::min(lo, glm::vec2(f.position.x, f.position.z));
        hi = glm::max(hi, glm::vec2(f.position.x, f.position.z));
    }
    lo -= glm::vec2(60.0f);
    hi += glm::vec2(60.0f);
    auto clear = [&](glm::vec2 p) {
        // Points are ground positions, so `p.y` holds the world z. A point exactly on a keep-out
        // edge counts as outside.
        for (const KeepOut& k : keepOut) {
            if (p.x > k.minX && p.x < k.maxX && p.y > k.minZ && p.y < k.maxZ) return false;
        }
        // Every second frame is tested, which halves the work. This holds as long as frames are
        // close together compared with `clearance`; widely spaced ones would let trees in near a
        // skipped frame.
        for (std::size_t i = 0; i < frames.size(); i += 2) {
            const glm::vec3 c = frames[i].position;
            if (glm::distance(p, glm::vec2(c.x, c.z)) < clearance) return false;
        }
        return true;
    };
    // The fixed seed gives the same scenery for the same course on each run. Trees and hills draw
    // from this one stream, so a change to the tree loop or the keep-out areas also moves the
    // hills.
    engine::RandomStream random(7);
    engine::Mesh trees;
    const Color greens[] = {Color(0.18f, 0.45f, 0.16f), Color(0.24f, 0.52f, 0.2f), Color(0.14f, 0.38f, 0.18f)};
    // Rejected spots count as tries, so a crowded course ends after 2000 with fewer than 90 trees
    // instead of looping forever.
    for (int placed = 0, tries = 0; placed < 90 && tries < 2000; ++tries) {
        const glm::vec2 p(random.Range(lo.x, hi.x), random.Range(lo.y, hi.y));
        if (!clear(p)) continue;
        WorldMeshes::AppendTree(trees, {p.x, 0.0f, p.y}, random.Range(5.0f, 9.0f), greens[placed % 3]);
        ++placed;
    }
    engine::GameObject* grove = scene.CreateGameObject("Trees", parent);
    AddMesh(*grove, std::move(trees), Material::Solid(Color::White()));

    // Hills well beyond the trees, so the horizon is not a bare line.
    const glm::vec2 centre = (lo + hi) * 0.5f;
    // Half the diagonal reaches the corners of the widened bounds, and 140 m more clears them.
    // Bounds of 400 x 300 m give 250 + 140 = 390, and the random shift then puts hill centres 360
    // to 450 m out.
    const float ring = glm::length(hi - lo) * 0.5f + 140.0f;
    engine::Mesh hills;
    for (int i = 0; i < 14; ++i) {
        // Fourteen even steps of about 25.7 degrees, measured from +z, close the circle without
        // doubling the first hill.
        const float a = static_cast<float>(i) / 14.0f * 2.0f * engine::Mathf::PI;
        const float r = ring + random.Range(-30.0f, 60.0f);
        WorldMeshes::AppendHill(hills, {centre.x + std::sin(a) * r, 0.0f, centre.y + std::cos(a) * r},
                                random.Range(90.0f, 150.0f), random.Range(25.0f, 55.0f),
                                Color::Lerp(Color(0.3f, 0.5f, 0.3f), Color(0.36f, 0.46f, 0.4f), random.value()));
    }
    engine::GameObject* horizon = scene.CreateGameObject("Hills", parent);
    AddMesh(*horizon, std::move(hills), Material::Solid(Color::White()), false);
}

}  // namespace scenes::arena
