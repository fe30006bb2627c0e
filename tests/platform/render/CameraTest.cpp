/*
 * Checks how a camera maps world points to pixels and back, how it copes with unusable settings,
 * and which camera counts as the main one. The screen is fixed at 800 by 600 for each test, since
 * the expected pixels depend on it. The last test also covers the lists of renderers and lights,
 * which must drop destroyed components.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override { Screen::SetSize(800, 600); }
    void TearDown() override { Screen::Reset(); }

    Camera* MakeCamera(const char* name, const char* tag = "MainCamera") {
        GameObject* go = GameObject::Create(name);
        go->tag = tag;
        return go->AddComponent<Camera>();
    }
    // Each test gets its own engine, built before SetUp and destroyed after TearDown.
    Engine engine;
};

TEST_F(CameraTest, ProjectsLeftHandedWithYUp) {
    Camera* camera = MakeCamera("Cam");
    camera->transform().SetPosition({0, 0, -10});
    // Looking along +z from -10: the origin is dead centre, 10 m away.
    glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
    // The third value is the depth along the view in metres, not a normalised one, and it turns
    // negative behind the camera.
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, 400.0f) << "+x is to the right";
    EXPECT_GT(camera->WorldToScreenPoint({0, 1, 0}).y, 300.0f) << "+y is up (origin bottom left)";
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -20}).z, 0.0f) << "behind the camera";

    // The vertical field of view maps to the screen height.
    float edge = std::tan(glm::radians(camera->fieldOfView * 0.5f)) * 10.0f;
    // A point 10 m ahead and 10 * tan(fov / 2) up lies on the top edge of the view. With a 60
    // degree field that would be 5.77 m.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, edge, 0}).y, 600.0f, 0.05f);
}

TEST_F(CameraTest, ScreenPointRayGoesBackThroughTheWorldPoint) {
    Camera* camera = MakeCamera("Cam");
    camera->transform().SetPosition({3, 4, -6});
    camera->transform().LookAt({0, 1, 2});
    glm::vec3 target(1.0f, 0.5f, 3.0f);
    glm::vec3 screen = camera->WorldToScreenPoint(target);
    Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    glm::vec3 toTarget = glm::normalize(target - camera->transform().position());
    // Both are unit vectors, so the dot product is the cosine of the angle between them; 0.99999
    // allows about a quarter of a degree.
    EXPECT_GT(glm::dot(ray.direction, toTarget), 0.99999f);
}

TEST_F(CameraTest, SettingsThatWouldBreakTheProjectionAreClamped) {
    Camera* camera = MakeCamera("Cam");
    camera->fieldOfView = 0.0f;
    camera->nearClipPlane = 0.0f;
    camera->farClipPlane = 0.0f;
    // The aspect is zero as well. Put straight into a projection, each of these would divide by
    // zero: the tangent of the half angle, the depth range and the aspect.
    glm::mat4 p = camera->projectionMatrix(0.0f);
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(p[c][r]));
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera("Untagged", "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera("First");
    Camera* second = MakeCamera("Second");
    // Two cameras qualify here, and the one created earlier wins.
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    untagged->gameObject().tag = "MainCamera";  // a tag change counts at once
    EXPECT_EQ(Camera::main(), untagged);
    first->SetEnabled(true);
    // The list does not depend on the tag. It holds the two cameras that are enabled on active
    // objects, while the second is still left out because its object is inactive.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
}

TEST_F(CameraTest, DestroyedComponentsLeaveTheRegistries) {
    GameObject* go = GameObject::Create("Thing");
    go->AddComponent<MeshRenderer>(PrimitiveType::Box);
    go->AddComponent<Light>();
    ASSERT_EQ(MeshRenderer::All().size(), 1u);
    ASSERT_NE(Light::main(), nullptr);
    Destroy(go);
    // The registries are checked after a tick, which gives the destruction its chance to run; zero
    // seconds keeps time from moving.
    engine.Tick(0.0);
    EXPECT_TRUE(MeshRenderer::All().empty());
    EXPECT_EQ(Light::main(), nullptr);
}

}  // namespace
