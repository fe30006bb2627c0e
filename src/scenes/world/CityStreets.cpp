/*
 * Lays the city's flat layers and its boundary: ground slab, surrounding fields, pavements, road
 * paint and four walls. All positions come from the grid, and the plaza list must be the one the
 * buildings are made with, or pavements and buildings will disagree about which blocks are built
 * on. The flat layers are separated by small height differences, so a new layer needs a height of
 * its own. Pavements and paint are gathered into one mesh each before they are added.
 */
#include "scenes/world/CityParts.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RoadMeshes.h"
#include "scenes/world/WorldLook.h"
#include "scenes/world/WorldMeshes.h"
#include "scenes/world/WorldPieces.h"

namespace scenes::city {

namespace {
using engine::Color;
using engine::Material;

constexpr float kPavementLift = 0.03f;   // Pavements drawn over the asphalt (m)
// Must stay above the pavement edging, which reaches 0.035 m.
constexpr float kPaintLift = 0.05f;      // Road paint over the asphalt (m)
constexpr float kWallHeight = 3.0f;      // Of the wall round the city (m)
constexpr float kWallThickness = 2.0f;   // (m)
const Color kYellow(0.95f, 0.78f, 0.12f);
const Color kWhite(0.93f, 0.93f, 0.9f);

void AppendStripe(engine::Mesh& mesh, glm::vec3 a, glm::vec3 b, float width, Color colour) {
    engine::RoadMeshes::DashPattern solid;
    solid.width = width;
    // A dash longer than the line itself, with no gap, gives one unbroken stripe.
    solid.dashLength = glm::distance(a, b) + 1.0f;
    solid.gapLength = 0.0f;
    solid.lift = kPaintLift;
    engine::Mesh piece = engine::RoadMeshes::DashedLine({a, b}, solid);
    // Coloured before it is appended, because SetColor paints a whole mesh and would recolour the
    // stripes already there.
    piece.SetColor(colour);
    mesh.Append(piece);
}

// Paint along one street between two crossings: a dashed yellow centre line and white lane lines.
void PaintStretch(engine::Mesh& mesh, const CityGrid& grid, glm::vec3 from, glm::vec3 to) {
    engine::RoadMeshes::DashPattern centre;
    centre.width = 0.22f;
    centre.dashLength = 3.0f;
    centre.gapLength = 3.0f;
    centre.lift = kPaintLift;
    engine::Mesh line = engine::RoadMeshes::DashedLine({from, to}, centre);
    line.SetColor(kYellow);
    mesh.Append(line);
    // Halfway between the two lane middles: (2.25 + 6.75) / 2 = 4.5 m, the border between inner
    // and outer lane on each side of the street.
    const float divider = 0.5f * (grid.laneOffset + grid.outerLaneOffset);
    for (float side : {-divider, divider}) {
        engine::RoadMeshes::DashPattern lane;
        lane.width = 0.15f;
        lane.dashLength = 2.0f;
        lane.gapLength = 5.0f;
        lane.lift = kPaintLift;
        lane.offset = side;
        engine::Mesh dashes = engine::RoadMeshes::DashedLine({from, to}, lane);
        dashes.SetColor(kWhite);
        mesh.Append(dashes);
    }
}

// Zebra stripes across the street just before a crossing; `along` points away from the crossing.
void PaintCrossing(engine::Mesh& mesh, const CityGrid& grid, glm::vec3 crossing, glm::vec3 along) {
    // A quarter turn of `along` in the ground plane. It keeps the length, so `along` must be a
    // horizontal unit vector or the stripes' spacing changes.
    const glm::vec3 across{along.z, 0.0f, -along.x};
    const float half = grid.streetWidth * 0.5f;
    // The stripes start 1 m beyond the edge of the crossing square, 10 m from its middle for an 18
    // m street.
    const glm::vec3 near = crossing + along * (half + 1.0f);
    // For an 18 m street this runs from -7.8 to 7.8 in 13 stripes, evenly placed about the centre
    // line. The limit of 8.0 leaves room for rounding in the repeated addition, so the last stripe
    // is not lost.
    for (float s = -half + 1.2f; s <= half - 1.0f; s += 1.3f) {
        AppendStripe(mesh, near + across * s, near + across * s + along * 3.0f, 0.6f, kWhite);
    }
}
}  // namespace

void BuildStreets(engine::Scene& scene, engine::Transform* parent, const CityGrid& grid,
                  const std::vector<CityPlaza>& plazas) {
    const float half = grid.HalfExtent();
    // Inner face of the wall, 3 m outside the ring road's outer kerb: 217 m by default. The slab
    // reaches 3 m further, past the wall's 2 m thickness, so the wall stands wholly on it.
    const float wallAt = half + 3.0f;
    AddGroundSlab(scene, parent, glm::vec2(-wallAt - 3.0f), glm::vec2(wallAt + 3.0f),
                  Material::GridLines(Color(0.26f, 0.26f, 0.28f), Color(0.29f, 0.29f, 0.31f), 6.0f, 0.05f));
    // Beyond the wall: fields, drawn only, a little below the city so the two never fight.
    engine::GameObject* fields = scene.CreateGameObject("Fields", parent);
    engine::Mesh grass;
    WorldMeshes::AppendFloor(grass, glm::vec2(-1400.0f), glm::vec2(1400.0f), -0.08f, Color::White());
    AddMesh(*fields, std::move(grass), Material::Checker(Color(0.36f, 0.52f, 0.3f), Color(0.33f, 0.48f, 0.28f), 20.0f),
            false);

    // Pavements of the building blocks (the plazas pave their own).
    engine::GameObject* pavements = scene.CreateGameObject("Pavements", parent);
    engine::Mesh slabs;
    for (int i = 0; i < grid.blocks; ++i) {
        for (int j = 0; j < grid.blocks; ++j) {
            const glm::vec2 min(grid.BlockStart(i), grid.BlockStart(j));
            if (IsPlazaBlock(plazas, min)) continue;
            const glm::vec2 max = min + glm::vec2(grid.blockSize);
            WorldMeshes::AppendFloor(slabs, min, max, kPavementLift, Color(0.6f, 0.6f, 0.58f));
            const float kerb = 0.35f;
            const Color edge(0.75f, 0.75f, 0.72f);
            // Four kerb strips, raised 5 mm so they show over the slab. They overlap at the
            // corners, which goes unseen because they share height and colour.
            WorldMeshes::AppendFloor(slabs, min, {max.x, min.y + kerb}, kPavementLift + 0.005f, edge);
            WorldMeshes::AppendFloor(slabs, {min.x, max.y - kerb}, max, kPavementLift + 0.005f, edge);
            WorldMeshes::AppendFloor(slabs, min, {min.x + kerb, max.y}, kPavementLift + 0.005f, edge);
            WorldMeshes::AppendFloor(slabs, {max.x - kerb, min.y}, max, kPavementLift + 0.005f, edge);
        }
    }
    AddMesh(*pavements, std::move(slabs), Material::GridLines(Color::White(), Color(0.5f, 0.5f, 0.48f), 2.0f, 0.04f),
            false);

    engine::GameObject* paint = scene.CreateGameObject("RoadMarkings", parent);
    engine::Mesh marks;
    // The plan is the same along x and z, so one index serves both the street at x = s and the one
    // at z = s. Stretches run only beside blocks, which keeps lane lines out of the crossing
    // squares.
    for (int i = 0; i <= grid.blocks; ++i) {
        const float s = grid.Street(i);
        for (int j = 0; j < grid.blocks; ++j) {
            const float a = grid.BlockStart(j);
            const float b = a + grid.blockSize;
            PaintStretch(marks, grid, {s, 0.0f, a}, {s, 0.0f, b});
            PaintStretch(marks, grid, {a, 0.0f, s}, {b, 0.0f, s});
        }
        // Here i gives x and j gives z, so each crossing is visited once. One in the middle gets
        // four zebras, one on an edge three and a corner two.
        for (int j = 0; j <= grid.blocks; ++j) {
            const glm::vec3 crossing{s, 0.0f, grid.Street(j)};
            // Only the arms that lead into the city.
            if (j < grid.blocks) PaintCrossing(marks, grid, crossing, {0.0f, 0.0f, 1.0f});
            if (j > 0) PaintCrossing(marks, grid, crossing, {0.0f, 0.0f, -1.0f});
            if (i < grid.blocks) PaintCrossing(marks, grid, crossing, {1.0f, 0.0f, 0.0f});
            if (i > 0) PaintCrossing(marks, grid, crossing, {-1.0f, 0.0f, 0.0f});
        }
    }
    AddMesh(*paint, std::move(marks), Material::Solid(Color::White()), false);

    engine::GameObject* walls = scene.CreateGameObject("CityWall", parent);
    const Material wallLook = Material::GridLines(Color(0.62f, 0.58f, 0.52f), Color(0.5f, 0.46f, 0.4f), 2.0f, 0.06f);
    // Measured between outer faces, 438 m by default, so neighbouring walls overlap at the corners
    // and leave no gap there.
    const float length = 2.0f * (wallAt + kWallThickness);
    const float y = kWallHeight * 0.5f;
    // The centre is moved out by half the thickness to put the inner face exactly at `wallAt`.
    AddStaticBlock(scene, &walls->transform(), "WallNorth", "Untagged", {0.0f, y, wallAt + kWallThickness * 0.5f},
                   {length, kWallHeight, kWallThickness}, wallLook);
    AddStaticBlock(scene, &walls->transform(), "WallSouth", "Untagged", {0.0f, y, -wallAt - kWallThickness * 0.5f},
                   {length, kWallHeight, kWallThickness}, wallLook);
    AddStaticBlock(scene, &walls->transform(), "WallEast", "Untagged", {wallAt + kWallThickness * 0.5f, y, 0.0f},
                   {kWallThickness, kWallHeight, length}, wallLook);
    AddStaticBlock(scene, &walls->transform(), "WallWest", "Untagged", {-wallAt - kWallThickness * 0.5f, y, 0.0f},
                   {kWallThickness, kWallHeight, length}, wallLook);
}

}  // namespace scenes::city
