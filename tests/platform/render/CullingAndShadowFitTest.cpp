/*
 * Checks which spheres a view frustum keeps, and that the matrix fitted for a shadow map covers
 * the right ground, moves in whole texels and stays finite for awkward lights. Both parts work
 * with clip volumes that run from -1 to 1 on all three axes, so the shadow tests project a point
 * and ask whether it falls in that cube.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Frustum.h"
#include "platform/render/ShadowFit.h"

using namespace engine;

namespace {

glm::vec3 LightSpace(const glm::mat4& m, glm::vec3 p) {
    glm::vec4 c = m * glm::vec4(p, 1.0f);
    return glm::vec3(c) / c.w;
}

// A NaN fails these comparisons, so a broken matrix also counts as outside.
bool InsideBox(glm::vec3 ndc) {
    return std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f && std::abs(ndc.z) <= 1.0f;
}

TEST(Frustum, KeepsWhatTheCameraSeesAndDropsTheRest) {
    glm::mat4 view = glm::lookAtLH(glm::vec3(0, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.3f, 100.0f);
    Frustum f = Frustum::FromMatrix(projection * view);
    EXPECT_TRUE(f.IntersectsSphere({0, 0, 10}, 0.5f));
    EXPECT_FALSE(f.IntersectsSphere({0, 0, -10}, 0.5f)) << "behind";
    EXPECT_FALSE(f.IntersectsSphere({0, 0, 200}, 0.5f)) << "beyond the far plane";
    EXPECT_FALSE(f.IntersectsSphere({50, 0, 10}, 0.5f)) << "off to the right";
    // At 10 m the half width is 10 * tan(30°) = 5.77, so the centre at 7 is outside. The side
    // plane is only about 1.06 m away, less than the radius of 2, so the sphere must be kept.
    EXPECT_TRUE(f.IntersectsSphere({7, 0, 10}, 2.0f)) << "straddling the edge";
}

TEST(Frustum, IgnoringTheNearPlaneKeepsCastersBeforeAShadowBox) {
    glm::mat4 view = glm::lookAtLH(glm::vec3(0, 10, 0), glm::vec3(0, 0, 0), glm::vec3(0, 0, 1));
    Frustum f = Frustum::FromMatrix(glm::orthoLH_NO(-5.0f, 5.0f, -5.0f, 5.0f, 1.0f, 20.0f) * view);
    // The eye is at y = 10 looking down, so the box runs from y = 9 to -10 and this point lies
    // behind the near plane. It can still throw a shadow into the box, which is why that plane can
    // be left out.
    glm::vec3 aboveTheBox(0, 30, 0);
    EXPECT_FALSE(f.IntersectsSphere(aboveTheBox, 1.0f));
    EXPECT_TRUE(f.IntersectsSphere(aboveTheBox, 1.0f, true));
    EXPECT_FALSE(f.IntersectsSphere({20, 30, 0}, 1.0f, true)) << "still outside to the side";
}

TEST(ShadowFit, CoversTheGroundInFrontOfTheCameraAndCastersUpLight) {
    ShadowFitInput in;
    in.cameraPosition = {10, 2, 10};
    in.cameraForward = glm::normalize(glm::vec3(1, 0, 1));
    in.lightDirection = glm::normalize(glm::vec3(-1, -2, 0.5f));
    in.distance = 40.0f;
    glm::mat4 m = FitShadow(in);
    for (float d : {1.0f, 10.0f, 20.0f, 35.0f}) {
        glm::vec3 p = in.cameraPosition + in.cameraForward * d;
        p.y = 0.0f;
        EXPECT_TRUE(InsideBox(LightSpace(m, p))) << d << " m ahead";
    }
    // A caster 50 m up the light from the middle of the area still lands in the map.
    glm::vec3 middle = in.cameraPosition + in.cameraForward * 20.0f;
    // The light direction points away from the light, so subtracting it climbs towards the light.
    EXPECT_TRUE(InsideBox(LightSpace(m, middle - in.lightDirection * 50.0f)));
    EXPECT_FALSE(InsideBox(LightSpace(m, in.cameraPosition + in.cameraForward * 200.0f)));
}

TEST(ShadowFit, SmallCameraMovesKeepTexelsInPlace) {
    ShadowFitInput in;
    in.lightDirection = glm::normalize(glm::vec3(0.3f, -1, 0.2f));
    in.mapSize = 1024;
    glm::mat4 a = FitShadow(in);
    in.cameraPosition += glm::vec3(0.004f, 0, 0.003f);  // well under one texel (~0.06 m)
    glm::mat4 b = FitShadow(in);
    glm::vec3 p(5, 0, 12);
    glm::vec3 pa = LightSpace(a, p), pb = LightSpace(b, p);
    float texel = 2.0f / 1024.0f;
    // Either the same placement or a whole-texel step, never a fraction (shimmer).
    float dx = (pb.x - pa.x) / texel, dy = (pb.y - pa.y) / texel;
    // The map spans 2 units over 1024 texels, so dx counts texels. The camera moved 0.005 m, about
    // a twelfth of a texel, and a fit that simply followed it could show that fraction here.
    EXPECT_NEAR(dx, std::round(dx), 1e-2f);
    EXPECT_NEAR(dy, std::round(dy), 1e-2f);
}

TEST(ShadowFit, StraightDownLightAndZeroDirectionStayFinite) {
    // A light straight down is parallel to the usual up vector, and a zero direction cannot be
    // normalised; either can fill a view matrix with NaN.
    for (glm::vec3 dir : {glm::vec3(0, -1, 0), glm::vec3(0, 0, 0)}) {
        ShadowFitInput in;
        in.lightDirection = dir;
        glm::mat4 m = FitShadow(in);
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(m[c][r]));
        }
        EXPECT_TRUE(InsideBox(LightSpace(m, {0, 0, 10})));
    }
}

}  // namespace
