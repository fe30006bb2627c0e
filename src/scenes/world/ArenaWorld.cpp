#include "scenes/world/ArenaWorld.h"

#include <array>
#include <cmath>
#include <memory>

#include "ai/RacingLineGenerator.h"
#include "platform/core/Scene.h"
#include "platform/render/RoadMeshes.h"
#include "scenes/world/AdBoard.h"
#include "scenes/world/ArenaScenery.h"
#include "scenes/world/CourseLine.h"
#include "scenes/world/WorldColliders.h"
#include "scenes/world/WorldLook.h"
#include "scenes/world/WorldMeshes.h"

namespace scenes {

namespace {
using engine::Color;
using engine::Material;

constexpr float kHalfWidth = 7.0f;          // Centre line to the edge of the asphalt (m)
constexpr float kBarrierOffset = 8.0f;      // Centre line to the barrier's inner face (m)
constexpr float kBarrierThickness = 0.6f;   // (m)
constexpr float kBarrierHeight = 1.0f;      // (m)
constexpr float kKnotSpacing = 6.0f;        // Between the spline's knots (m)
constexpr float kFrameStep = 2.0f;          // Length of one mesh piece (m)
constexpr float kKerbCurvature = 1.0f / 120.0f;  // Kerbs where the line turns tighter than this (1/m)
constexpr float kGroundMargin = 220.0f;     // Grass beyond the track's extent (m)
constexpr float kGroundThickness = 2.0f;    // (m)
constexpr float kAdBoardOffset = 11.0f;     // Centre line to an ad board (m)
constexpr float kRacingLineWidth = 9.0f;    // The racing line cuts up to half of this toward the inside (m)

// Race direction: up the main straight along +z from the start line, right through a wide
// hairpin, down the back with an S-bend on either side of a straight, right again and home.
constexpr std::array<CourseSegment, 10> kCourse{
    CourseSegment::Straight(110.0f), CourseSegment::Arc(45.0f, 180.0f), CourseSegment::Straight(30.0f),
    CourseSegment::Arc(30.0f, -60.0f), CourseSegment::Arc(30.0f, 60.0f), CourseSegment::Straight(60.0f),
    CourseSegment::Arc(30.0f, 60.0f), CourseSegment::Arc(30.0f, -60.0f), CourseSegment::Arc(45.0f, 180.0f),
    CourseSegment::Straight(84.0f),
};
// Distances along the centre line of the jumps (the foot of each take-off) and their sides.
constexpr float kJump1Distance = 52.0f;    // On the main straight
constexpr float kJump2Distance = 358.0f;   // On the straight between the S-bends
constexpr float kJumpInner = 2.0f;         // Centre line to the jump's near edge (m)

const Color kAsphalt(0.23f, 0.23f, 0.25f);
const Color kPaint(0.93f, 0.93f, 0.9f);

WorldPose OnCourse(const std::vector<CourseFrame>& frames, float distance, float lateral) {
    const CourseFrame& f = FrameAt(frames, distance);
    return WorldPose::Along(f.Side(lateral), f.forward);
}

void BuildGround(engine::Scene& scene, engine::Transform* parent, const std::vector<CourseFrame>& frames) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const CourseFrame& f : frames) {
        lo = glm::min(lo, glm::vec2(f.position.x, f.position.z));
        hi = glm::max(hi, glm::vec2(f.position.x, f.position.z));
    }
    lo -= glm::vec2(kGroundMargin);
    hi += glm::vec2(kGroundMargin);
    AddGroundSlab(scene, parent, lo, hi,
                  Material::Checker(Color(0.35f, 0.56f, 0.27f), Color(0.31f, 0.51f, 0.25f), 8.0f), kGroundThickness);
}

// The asphalt, its paint and the kerbs: drawn only, the bikes ride on the ground box beneath.
void BuildSurface(engine::Scene& scene, engine::Transform* parent, const std::vector<CourseFrame>& frames,
                  const std::vector<WorldPose>& gridSlots) {
    engine::GameObject* track = scene.CreateGameObject("Track", parent);
    AddMesh(*track, WorldMeshes::CourseBand(frames, -kHalfWidth, kHalfWidth, 0.02f, {}),
            Material::GridLines(kAsphalt, Color(0.27f, 0.27f, 0.29f), 4.0f, 0.04f), false);

    engine::GameObject* paint = scene.CreateGameObject("Markings", &track->transform());
    std::vector<glm::vec3> loop;
    for (const CourseFrame& f : frames) loop.push_back(f.position);
    loop.push_back(frames.front().position);
    engine::RoadMeshes::DashPattern centre;
    centre.width = 0.2f;
    centre.dashLength = 3.0f;
    centre.gapLength = 4.0f;
    centre.lift = 0.035f;
    engine::Mesh marks = engine::RoadMeshes::DashedLine(loop, centre);
    marks.Append(WorldMeshes::CourseBand(frames, 6.55f, 6.75f, 0.035f, {}));
    marks.Append(WorldMeshes::CourseBand(frames, -6.75f, -6.55f, 0.035f, {}));
    // A bar across the front of every grid slot.
    for (const WorldPose& slot : gridSlots) {
        const glm::vec3 f = slot.forward();
        const glm::vec3 r{f.z, 0.0f, -f.x};
        const glm::vec3 c = slot.position + f * 1.6f + glm::vec3(0.0f, 0.035f, 0.0f);
        marks.AddQuadFacing(c - r * 1.3f - f * 0.1f, c + r * 1.3f - f * 0.1f, c + r * 1.3f + f * 0.1f,
                            c - r * 1.3f + f * 0.1f, {0.0f, 1.0f, 0.0f});
    }
    marks.SetColor(kPaint);
    AddMesh(*paint, std::move(marks), Material::Solid(Color::White()), false);

    engine::GameObject* line = scene.CreateGameObject("StartLine", &track->transform());
    engine::Mesh band;
    const CourseFrame& s = frames.front();
    const glm::vec3 lift(0.0f, 0.04f, 0.0f);
    band.AddQuadFacing(s.Side(-kHalfWidth) - s.forward * 0.8f + lift, s.Side(kHalfWidth) - s.forward * 0.8f + lift,
                       s.Side(kHalfWidth) + s.forward * 0.8f + lift, s.Side(-kHalfWidth) + s.forward * 0.8f + lift,
                       {0.0f, 1.0f, 0.0f});
    AddMesh(*line, std::move(band), Material::Checker(Color(0.95f, 0.95f, 0.95f), Color(0.06f, 0.06f, 0.06f), 0.8f),
            false);

    // Red and white kerbs on both edges wherever the line bends.
    engine::GameObject* kerbs = scene.CreateGameObject("Kerbs", &track->transform());
    const auto bending = [&](std::size_t i) { return std::abs(frames[i].curvature) > kKerbCurvature; };
    const auto stripes = [](std::size_t i) { return i % 2 ? Color(0.85f, 0.12f, 0.1f) : Color(0.95f, 0.95f, 0.95f); };
    engine::Mesh kerb = WorldMeshes::CourseBand(frames, kHalfWidth - 1.0f, kHalfWidth + 0.2f, 0.045f, stripes, bending);
    kerb.Append(WorldMeshes::CourseBand(frames, -kHalfWidth - 0.2f, -kHalfWidth + 1.0f, 0.045f, stripes, bending));
    AddMesh(*kerbs, std::move(kerb), Material::Solid(Color::White()), false);
}

void BuildBarriers(engine::Scene& scene, engine::Transform* parent, const std::vector<CourseFrame>& frames) {
    engine::GameObject* barriers = scene.CreateGameObject("Barriers", parent);
    barriers->tag = "Barrier";
    // Blocks of three pieces: white, then red in the bends and blue on the straights.
    const auto blocks = [&](std::size_t i) {
        if ((i / 3) % 2 == 0) return Color(0.92f, 0.92f, 0.92f);
        return std::abs(frames[i].curvature) > kKerbCurvature ? Color(0.8f, 0.12f, 0.12f) : Color(0.15f, 0.3f, 0.7f);
    };
    engine::Mesh mesh = WorldMeshes::CourseWall(frames, kBarrierOffset, kBarrierThickness, kBarrierHeight, blocks);
    mesh.Append(WorldMeshes::CourseWall(frames, -kBarrierOffset, kBarrierThickness, kBarrierHeight, blocks));
    AddMeshCollider(*barriers, std::make_shared<const engine::CollisionMesh>(WorldMeshes::ToCollisionMesh(mesh)));
    AddMesh(*barriers, std::move(mesh), Material::Solid(Color::White()));
}

engine::Ref<engine::GameObject> AdBoardBeside(engine::Scene& scene, engine::Transform* parent, const char* name,
                                              const std::vector<CourseFrame>& frames, float distance, float side) {
    const CourseFrame& f = FrameAt(frames, distance);
    // Facing back across the track, towards the centre line.
    return BuildAdBoard(scene, parent, name, WorldPose::Along(f.Side(side * kAdBoardOffset), -f.right * side));
}

// The racing line of the centre line, made once: the track is the same on every visit.
const engine::Spline& RacingLineOf(const engine::Spline& centreLine) {
    static const engine::Spline line = [&] {
        OrvaneVehicleAi::RacingLineGenerator generator;
        auto track = std::make_shared<engine::SplineContainer>();
        track->SetSpline(centreLine);
        generator.trackSplineContainer = track;
        generator.racingLineContainer = std::make_shared<engine::SplineContainer>();
        generator.roadWidth = kRacingLineWidth;
        generator.GenerateRacingLine();
        return *generator.racingLineContainer->GetSpline(0);
    }();
    return line;
}

}  // namespace

ArenaWorld BuildArenaWorld(engine::Scene& scene) {
    ArenaWorld world;
    engine::GameObject* root = scene.CreateGameObject("ArenaWorld");
    world.root = root;
    engine::Transform* parent = &root->transform();

    const std::vector<glm::vec3> walk = WalkCourse(glm::vec3(0.0f), 0.0f, kCourse, kKnotSpacing);
    engine::Spline centreLine = ClosedCourseSpline(walk, kKnotSpacing);
    const std::vector<CourseFrame> frames = SampleClosedSpline(centreLine, kFrameStep);
    world.trackLength = centreLine.GetLength();
    world.trackWidth = 2.0f * kHalfWidth;
    world.barrierOffset = kBarrierOffset;

    // Start, grid and parked bikes sit on the straight through the start line (distance 0).
    const float length = world.trackLength;
    world.start = OnCourse(frames, 0.0f, 0.0f);
    for (float d : {12.0f, 6.0f}) {
        for (float lateral : {-3.5f, 3.5f}) world.aiGrid.push_back(OnCourse(frames, d, lateral));
    }
    for (float d : {8.0f, 16.0f, 24.0f}) {
        for (float lateral : {-3.5f, 3.5f}) world.placeholderSpots.push_back(OnCourse(frames, length - d, lateral));
    }
    world.playerSpawn = OnCourse(frames, length - 34.0f, 0.0f);

    BuildGround(scene, parent, frames);
    std::vector<WorldPose> slots = world.aiGrid;
    slots.push_back(world.start);
    BuildSurface(scene, parent, frames, slots);
    BuildBarriers(scene, parent, frames);

    JumpRampShape jump;
    jump.width = kHalfWidth - 0.2f - kJumpInner;
    world.jumpRamps.push_back({OnCourse(frames, kJump1Distance, -(kJumpInner + jump.width * 0.5f)), jump});
    world.jumpRamps.push_back({OnCourse(frames, kJump2Distance, kJumpInner + jump.width * 0.5f), jump});
    AddJumpRamps(scene, parent, "JumpRamps", world.jumpRamps);

    const float outside = kBarrierOffset + kBarrierThickness;
    arena::BuildGrandstand(scene, parent, -(outside + 3.0f), -30.0f, 50.0f);
    arena::BuildPitBuilding(scene, parent, outside + 5.0f, -60.0f, 10.0f);
    arena::BuildStartGantry(scene, parent, frames.front(), outside + 1.0f);
    arena::BuildGreenery(scene, parent, frames, 16.0f,
                         {{-30.0f, -35.0f, -8.0f, 55.0f}, {8.0f, -65.0f, 30.0f, 15.0f}});

    world.adTrackRight1 = AdBoardBeside(scene, parent, "Im_trck_modright1", frames, 35.0f, 1.0f);
    world.adTrackLeft1 = AdBoardBeside(scene, parent, "Im_trck_modleft1", frames, 90.0f, -1.0f);
    world.adTrackLeft2 = AdBoardBeside(scene, parent, "Im_trck_modleft2", frames, 262.0f, -1.0f);
    world.adTrackLeft3 = AdBoardBeside(scene, parent, "Im_trck_modleft3", frames, 395.0f, -1.0f);

    engine::GameObject* path = scene.CreateGameObject("AIPath", parent);
    auto* spline = path->AddComponent<SplinePath>();
    const engine::Spline& racingLine = RacingLineOf(centreLine);
    spline->container.SetSpline(std::move(centreLine));
    spline->Bind();
    world.aiPath = spline;
    // A copy follows the path's object, so the line lies on the track wherever it is placed.
    world.racingLine = std::make_shared<engine::SplineContainer>(spline->container);
    world.racingLine->SetSpline(racingLine);

    engine::GameObject* startPoint = scene.CreateGameObject("BikeStartPos", parent);
    startPoint->transform().SetPositionAndRotation(world.start.position, world.start.rotation);
    world.startPoint = &startPoint->transform();

    SunSettings sun;
    sun.yawDegrees = 25.0f;  // from behind the start, so the pit wall and the grid are lit
    world.sun = AddSun(scene, sun);
    Atmosphere air;
    air.fogDensity = 0.003f;
    air.ambientIntensity = 0.55f;
    ApplyAtmosphere(air);
    return world;
}

}  // namespace scenes
