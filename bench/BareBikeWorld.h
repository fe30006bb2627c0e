#pragma once
// A bare Bullet world holding what a bike scene steps, for benchmarks to compare the engine's
// step with: static boxes and triangle meshes, and per bike a box body with a fork and a swing
// arm on six-axis joints and two sphere wheels on joints that leave only their spin free; per
// car a box body with the rays of its four wheels.
#include <memory>
#include <vector>

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/CollisionMesh.h"
#include "scenes/prefabs/BikeDimensions.h"
#include "scenes/prefabs/BikeTuning.h"

namespace benchsupport {

class BareBikeWorld {
public:
    static constexpr float kStep = 0.02f;

    BareBikeWorld() {
        world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
        world_->setGravity({0.0f, -9.81f, 0.0f});
    }
    ~BareBikeWorld() {
        for (auto& c : constraints_) world_->removeConstraint(c.get());
        for (auto& b : bodies_) world_->removeRigidBody(b.get());
    }
    void Step() {
        CastWheels();
        world_->stepSimulation(kStep, 0);
    }

    void AddStaticBox(const btVector3& half, const btVector3& at, const btQuaternion& rotation = btQuaternion::getIdentity()) {
        shapes_.push_back(std::make_unique<btBoxShape>(half));
        Body(shapes_.back().get(), 0.0f, btTransform(rotation, at));
    }

    // A triangle mesh placed by a local-to-world matrix (scale baked into the vertices).
    void AddStaticMesh(const engine::CollisionMesh& mesh, const glm::mat4& localToWorld) {
        auto& vertices = meshVertices_.emplace_back();
        for (const glm::vec3& v : mesh.vertices) {
            const glm::vec3 w = glm::vec3(localToWorld * glm::vec4(v, 1.0f));
            vertices.insert(vertices.end(), {w.x, w.y, w.z});
        }
        auto& indices = meshIndices_.emplace_back();
        for (std::uint32_t i : mesh.triangles) indices.push_back(static_cast<int>(i));
        if (indices.size() < 3) return;
        auto array = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices.size() / 3), indices.data(),
                                                                   3 * static_cast<int>(sizeof(int)),
                                                                   static_cast<int>(vertices.size() / 3), vertices.data(),
                                                                   3 * static_cast<int>(sizeof(float)));
        shapes_.push_back(std::make_unique<btBvhTriangleMeshShape>(array.get(), true));
        arrays_.push_back(std::move(array));
        Body(shapes_.back().get(), 0.0f, btTransform::getIdentity());
    }

    // A bike standing at `at`, rolling forward along +z at `speed`.
    void AddBike(const btVector3& at, float speed = 10.0f) {
        using namespace scenes::bike;
        shapes_.push_back(std::make_unique<btBoxShape>(
            btVector3(kBodyBoxSize.x * 0.5f, kBodyBoxSize.y * 0.5f, kBodyBoxSize.z * 0.5f)));
        btRigidBody* body = Body(shapes_.back().get(), kBodyMass, Origin(at + btVector3(0.0f, kBodyBoxCenter.y, 0.0f)));
        const btVector3 boxCentre(0.0f, kBodyBoxCenter.y, 0.0f);
        const auto bodyPoint = [&](glm::vec3 p) { return btVector3(p.x, p.y, p.z) - boxCentre; };
        // Fork and swing arm as in the prefab, bodies without shapes between body and wheels. Their
        // springs are stiff for these masses, which the platform solves as softened locks: a
        // locked axis costs the solver the same row.
        shapes_.push_back(std::make_unique<btEmptyShape>());
        btCollisionShape* none = shapes_.back().get();
        btRigidBody* fork = Body(none, kForkMass, Origin(at + btVector3(0.0f, kWheelRadius, kHalfWheelbase)));
        Join(*fork, *body, bodyPoint(kFrontAxle), -1);
        btRigidBody* arm = Body(none, kSwingArmMass, Origin(at + btVector3(kSwingArmPivot.x, kSwingArmPivot.y, kSwingArmPivot.z)));
        Join(*arm, *body, bodyPoint(kSwingArmPivot), -1);

        shapes_.push_back(std::make_unique<btSphereShape>(kWheelRadius));
        btCollisionShape* sphere = shapes_.back().get();
        btRigidBody* front = Body(sphere, kWheelMass, Origin(at + btVector3(0.0f, kWheelRadius, kHalfWheelbase)));
        Join(*front, *fork, btVector3(0.0f, 0.0f, 0.0f), 3);
        btRigidBody* rear = Body(sphere, kWheelMass, Origin(at + btVector3(0.0f, kWheelRadius, -kHalfWheelbase)));
        const glm::vec3 axleOnArm = kRearAxle - kSwingArmPivot;
        Join(*rear, *arm, btVector3(axleOnArm.x, axleOnArm.y, axleOnArm.z), 3);
        body->setLinearVelocity(btVector3(0.0f, 0.0f, speed));
    }

    // A four-wheel car: one box body, and per step the four suspension rays its ray-cast
    // wheels cast before the simulation.
    void AddCar(const btVector3& at, const btVector3& halfSize, float mass, const btVector3& velocity) {
        shapes_.push_back(std::make_unique<btBoxShape>(halfSize));
        btRigidBody* body = Body(shapes_.back().get(), mass, Origin(at + btVector3(0.0f, halfSize.y() + 0.55f, 0.0f)));
        body->setLinearVelocity(velocity);
        cars_.push_back(body);
    }

private:
    void CastWheels() {
        for (btRigidBody* car : cars_) {
            const btTransform& pose = car->getWorldTransform();
            for (const btVector3 corner : {btVector3(-0.82f, -0.45f, 1.35f), btVector3(0.82f, -0.45f, 1.35f),
                                           btVector3(-0.82f, -0.45f, -1.35f), btVector3(0.82f, -0.45f, -1.35f)}) {
                const btVector3 from = pose * corner;
                const btVector3 to = from - pose.getBasis().getColumn(1) * 0.7f;
                btCollisionWorld::ClosestRayResultCallback hit(from, to);
                world_->rayTest(from, to, hit);
            }
        }
    }

    static btTransform Origin(const btVector3& at) { return btTransform(btQuaternion::getIdentity(), at); }

    btRigidBody* Body(btCollisionShape* shape, float mass, const btTransform& pose) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        if (mass > 0.0f && inertia.isZero()) inertia = btVector3(1, 1, 1) * (mass / 6.0f);  // shapeless part
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        btRigidBody* raw = body.get();
        world_->addRigidBody(raw);
        bodies_.push_back(std::move(body));
        return raw;
    }
    // Joins `owner` to `other` at `owner`'s origin; every axis locked but the one left free (if any).
    void Join(btRigidBody& owner, btRigidBody& other, const btVector3& ownerInOther, int freeAxis) {
        btTransform inOwner = btTransform::getIdentity();
        btTransform inOther = btTransform::getIdentity();
        inOther.setOrigin(ownerInOther);
        auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(owner, other, inOwner, inOther);
        for (int axis = 0; axis < 6; ++axis) joint->setLimit(axis, 0.0f, 0.0f);
        if (freeAxis >= 0) joint->setLimit(freeAxis, 1.0f, -1.0f);  // lower above upper: free
        world_->addConstraint(joint.get(), true);
        constraints_.push_back(std::move(joint));
    }

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> arrays_;
    std::vector<std::vector<float>> meshVertices_;
    std::vector<std::vector<int>> meshIndices_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints_;
    std::vector<btRigidBody*> cars_;
};

}  // namespace benchsupport
