/*
 * Builds primitive shapes and checks their geometry by arithmetic on the vertex and index arrays,
 * so no window or GL context is created. ExpectConvexAndOutward is the shared check for closed
 * shapes: the table of primitives runs through it first, and the Append tests reuse it on
 * transformed boxes. The plane is open and gets its own upward test. The remaining tests cover the
 * mesh as an object: when IsValid turns false, how normals are rebuilt, and how id and version
 * change on copy, move and assignment.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"

using namespace engine;

namespace {

// Every triangle of a convex closed shape must face away from a point inside it, with
// normals of unit length pointing the same way: wrong winding shows up as inside-out objects.
void ExpectConvexAndOutward(const Mesh& mesh, const std::string& name) {
    // These fatal checks come first because the loops below index positions and normals without
    // further tests. A fatal failure leaves only this helper; the calling test goes on.
    ASSERT_TRUE(mesh.IsValid()) << name;
    ASSERT_FALSE(mesh.empty()) << name;
    // The mean of the vertices is inside a convex shape (the bounds' centre lies on a ramp's slope).
    glm::vec3 center(0.0f);
    for (const auto& p : mesh.positions) center += p;
    center /= static_cast<float>(mesh.positions.size());
    // Three consecutive indices make one triangle, so i / 3 in the messages is the triangle
    // number.
    for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
        glm::vec3 a = mesh.positions[mesh.indices[i]];
        glm::vec3 b = mesh.positions[mesh.indices[i + 1]];
        glm::vec3 c = mesh.positions[mesh.indices[i + 2]];
        glm::vec3 face = glm::cross(b - a, c - a);
        // The cross product's length is twice the triangle's area. A sliver near zero has no
        // usable direction, and both dot products below would mean nothing.
        ASSERT_GT(glm::length(face), 1e-7f) << name << ": degenerate triangle " << i / 3;
        glm::vec3 centroid = (a + b + c) / 3.0f;
        // In a convex shape the step from the inner point to a triangle's centroid leaves through
        // that triangle, so a negative dot product means reversed winding.
        EXPECT_GT(glm::dot(face, centroid - center), 0.0f) << name << ": triangle " << i / 3 << " faces inwards";
        for (std::size_t k = 0; k < 3; ++k) {
            glm::vec3 n = mesh.normals[mesh.indices[i + k]];
            EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f) << name;
            // Only the side is compared, not the exact direction, because smooth normals on
            // spheres and capsules lean away from the flat face.
            EXPECT_GT(glm::dot(n, face), 0.0f) << name << ": normal against its face at triangle " << i / 3;
        }
    }
}

struct ShapeCase {
    const char* name;
    std::function<Mesh()> build;
    // A 0 in x or z skips that axis. The coarse sphere needs it: with three segments its
    // cross-section is a triangle, which does not span the full diameter of 4.
    glm::vec3 size;  // expected bounds
};

TEST(Primitives, ShapesAreClosedOutwardAndSized) {
    const ShapeCase cases[] = {
        {"box", [] { return Primitives::MakeBox({2, 1, 3}); }, {2, 1, 3}},
        {"sphere", [] { return Primitives::MakeSphere(0.5f, 24, 16); }, {1, 1, 1}},
        {"coarse sphere", [] { return Primitives::MakeSphere(2.0f, 3, 2); }, {0, 4, 0}},
        {"cylinder", [] { return Primitives::MakeCylinder(0.5f, 2.0f, 24); }, {1, 2, 1}},
        {"capsule", [] { return Primitives::MakeCapsule(0.5f, 2.0f, 24, 8); }, {1, 2, 1}},
        {"capsule shorter than its caps", [] { return Primitives::MakeCapsule(0.5f, 0.2f, 12, 4); }, {1, 1, 1}},
        {"ramp", [] { return Primitives::MakeRamp({2, 1, 4}); }, {2, 1, 4}},
    };
    for (const auto& c : cases) {
        Mesh mesh = c.build();
        ExpectConvexAndOutward(mesh, c.name);
        glm::vec3 size = mesh.bounds().size();
        if (c.size.x > 0) {
            EXPECT_NEAR(size.x, c.size.x, 1e-4f) << c.name;
        }
        EXPECT_NEAR(size.y, c.size.y, 1e-4f) << c.name;
        if (c.size.z > 0) {
            EXPECT_NEAR(size.z, c.size.z, 1e-4f) << c.name;
        }
    }
}

TEST(Primitives, PlaneFacesUpAndCoversItsArea) {
    Mesh plane = Primitives::MakePlane(10, 4, 3);
    ASSERT_TRUE(plane.IsValid());
    // Three subdivisions per side give 3 x 3 cells of two triangles, 18 in all.
    EXPECT_EQ(plane.triangleCount(), 18u);
    for (std::size_t i = 0; i < plane.indices.size(); i += 3) {
        glm::vec3 a = plane.positions[plane.indices[i]], b = plane.positions[plane.indices[i + 1]],
                  c = plane.positions[plane.indices[i + 2]];
        EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
    }
    EXPECT_NEAR(plane.bounds().size().x, 10.0f, 1e-5f);
    EXPECT_NEAR(plane.bounds().size().z, 4.0f, 1e-5f);
}

TEST(Primitives, RampSlopeRisesTowardsPlusZ) {
    Mesh ramp = Primitives::MakeRamp({1, 1, 1});
    // The highest points are all at the +z end.
    for (const auto& p : ramp.positions) {
        // The unit ramp is centred on the origin, so its top edge is at y = 0.5; the threshold
        // sits just below to allow for rounding.
        if (p.y > 0.49f) {
            EXPECT_NEAR(p.z, 0.5f, 1e-5f);
        }
    }
}

TEST(Primitives, SharedMeshesAreBuiltOnce) {
    // Equality here means the same shared mesh, not two meshes with equal contents.
    EXPECT_EQ(Primitives::Get(PrimitiveType::Box), Primitives::Get(PrimitiveType::Box));
    EXPECT_NE(Primitives::Get(PrimitiveType::Box), Primitives::Get(PrimitiveType::Sphere));
}

TEST(Mesh, AppendWithMirroringKeepsFacesOutward) {
    Mesh combined;
    // A scale of -1 on one axis has a negative determinant and reverses the winding, so this
    // passes only if Append turns the triangles back.
    combined.Append(Primitives::MakeBox(), glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
    ExpectConvexAndOutward(combined, "mirrored box");

    Mesh moved;
    moved.Append(Primitives::MakeBox(), glm::translate(glm::mat4(1.0f), {5, 0, 0}));
    EXPECT_NEAR(moved.bounds().center.x, 5.0f, 1e-5f);
    ExpectConvexAndOutward(moved, "moved box");
}

TEST(Mesh, ValidityCatchesBadIndicesAndArrays) {
    Mesh mesh;
    mesh.AddVertex({0, 0, 0}, {0, 1, 0});
    mesh.AddVertex({1, 0, 0}, {0, 1, 0});
    mesh.AddVertex({0, 0, 1}, {0, 1, 0});
    mesh.AddTriangle(0, 2, 1);
    EXPECT_TRUE(mesh.IsValid());
    // Four indices now, so the count alone makes the mesh invalid.
    mesh.indices.push_back(7);
    EXPECT_FALSE(mesh.IsValid()) << "index count not a multiple of three";
    // Two more make six, a valid count, which leaves index 7 with only three vertices as the
    // reason for failure.
    mesh.indices.push_back(1);
    mesh.indices.push_back(2);
    EXPECT_FALSE(mesh.IsValid()) << "index out of range";
    // Back to the one good triangle, so that the missing normal is the only thing wrong.
    mesh.indices.resize(3);
    mesh.normals.pop_back();
    EXPECT_FALSE(mesh.IsValid()) << "normals do not match positions";
}

TEST(Mesh, RecalculatedNormalsFollowTheWinding) {
    Mesh mesh = Primitives::MakeSphere(1.0f, 12, 8);
    mesh.RecalculateNormals();
    // Seam and pole vertices are shared by fewer triangles but still point outward.
    for (std::uint32_t i : mesh.indices) EXPECT_GT(glm::dot(mesh.normals[i], mesh.positions[i]), 0.5f) << i;
}

TEST(Mesh, CopiesAndMovesNeverShareAnIdentity) {
    Mesh a = Primitives::MakeBox();
    std::uint64_t id = a.id();
    Mesh copy = a;
    EXPECT_NE(copy.id(), id);
    Mesh moved = std::move(a);
    EXPECT_EQ(moved.id(), id);
    EXPECT_NE(a.id(), id);  // NOLINT: the moved-from mesh is a fresh, empty one
    EXPECT_TRUE(a.empty());

    std::uint64_t before = copy.version();
    // The copy keeps its own identity, so a higher version is what tells a cache keyed by id that
    // the contents changed.
    copy = moved;
    EXPECT_GT(copy.version(), before) << "assignment must mark the GPU copy stale";
}

}  // namespace
