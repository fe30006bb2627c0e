/*
 * Stores each transform's local pose and works out world poses from the parent chain when they are
 * read. A change of local pose or parent goes through Touched, which takes a new serial from one
 * shared clock; world reads first call RefreshWorld or RefreshInverse, which compare serials up
 * the chain and recompute what is out of date. World-space setters convert their input into the
 * parent's space and then use the local setters, so there is one path for writes. The clock and
 * the caches are unsynchronised, and even const reads write to them.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/math/AffineProduct.h"
#include "platform/math/Rotation.h"

namespace engine {

namespace {
unsigned long long changeClock = 0;  // transforms live on the main thread
unsigned long long watchedChange = 0;
}  // namespace

unsigned long long Transform::latestWatchedChange() { return watchedChange; }

// Taking a serial here puts it above the zero stamps of both caches, so the first read computes
// them.
Transform::Transform(GameObject& owner) : gameObject_(&owner) { Touched(); }

// Must follow a write to the local pose or parent. Without it the caches here and further down the
// tree would still pass as current.
void Transform::Touched() {
    changeSerial_ = ++changeClock;
    if (watched_) watchedChange = changeSerial_;
}

namespace {
// Translation, rotation and scale as one matrix, built directly rather than by multiplying.
glm::mat4 Compose(glm::vec3 p, glm::quat q, glm::vec3 s) {
    // Scaling the rotation's columns gives rotation times scale, so a point is scaled first, then
    // turned, then moved.
    const glm::mat3 r = glm::mat3_cast(q);
    return glm::mat4(glm::vec4(r[0] * s.x, 0.0f), glm::vec4(r[1] * s.y, 0.0f), glm::vec4(r[2] * s.z, 0.0f),
                     glm::vec4(p, 1.0f));
}

// The inverse of Compose; a zero scale maps to zero, not infinity.
glm::mat4 ComposeInverse(glm::vec3 p, glm::quat q, glm::vec3 s) {
    auto inverse = [](float v) { return v == 0.0f ? 0.0f : 1.0f / v; };
    const glm::vec3 is(inverse(s.x), inverse(s.y), inverse(s.z));
    // The transpose of a rotation matrix is its inverse, which relies on q having unit length.
    const glm::mat3 rt = glm::transpose(glm::mat3_cast(q));
    // Multiplying each column by the inverse scale scales the rows, so the scale is undone after
    // the rotation. A scale of 2 on x halves the first row.
    const glm::mat3 m(rt[0] * is, rt[1] * is, rt[2] * is);
    return glm::mat4(glm::vec4(m[0], 0.0f), glm::vec4(m[1], 0.0f), glm::vec4(m[2], 0.0f), glm::vec4(-(m * p), 1.0f));
}

glm::mat4 WithBottomRow(const glm::mat4x3& m) {
    return glm::mat4(glm::vec4(m[0], 0.0f), glm::vec4(m[1], 0.0f), glm::vec4(m[2], 0.0f), glm::vec4(m[3], 1.0f));
}
}  // namespace

unsigned long long Transform::NewestChange() const {
    unsigned long long newest = changeSerial_;
    for (const Transform* t = parent_; t; t = t->parent_) newest = std::max(newest, t->changeSerial_);
    return newest;
}

void Transform::RefreshWorld() const {
    // Reads far outnumber changes: nothing moved anywhere since the cache was last known good,
    // else no change up the chain since then, is all most reads find.
    if (worldStamp_ == changeClock) return;
    // With the clock at 12, a stamp of 9 and chain serials 4 and 7, the change was elsewhere: the
    // stamp moves up to 12 and the next read stops at the first check.
    if (NewestChange() <= worldStamp_) {
        worldStamp_ = changeClock;
        return;
    }
    RefreshChain();
}

// Top of the chain first, so each transform recomputes from a parent already checked. Not inlined
// into RefreshWorld, whose quick checks then need no registers saved.
[[gnu::noinline]] unsigned long long Transform::RefreshChain() const {
    // The newest serial from here to the root is handed down, so a moved ancestor makes a
    // descendant recompute even when its own serial is old.
    const unsigned long long newest = parent_ ? std::max(parent_->RefreshChain(), changeSerial_) : changeSerial_;
    if (newest > worldStamp_) ComputeWorld();
    // Stamped with the clock, not with newest, so the equality check in RefreshWorld holds until
    // the next change anywhere.
    worldStamp_ = changeClock;
    return newest;
}

WorldPose Transform::ChildWorldPose(const WorldPose& parent, glm::vec3 localPosition, glm::quat localRotation,
                                    glm::vec3 localScale) {
    // The rotation is composed from rotations alone, so scale, and the shear a non-uniformly
    // scaled parent causes, stay in the matrix.
    return {AffineProduct(parent.localToWorld, Compose(localPosition, localRotation, localScale)),
            ChildWorldRotation(parent.rotation, localRotation)};
}

// Reads the parent's cache without refreshing it, so the parent must be current; RefreshChain sees
// to that by going up first.
void Transform::ComputeWorld() const {
    if (parent_) {
        world_ = ChildWorldPose(parent_->world_, localPosition_, localRotation_, localScale_);
    } else {
        world_ = {glm::mat4x3(Compose(localPosition_, localRotation_, localScale_)), localRotation_};
    }
}

// Kept apart: far fewer callers map into local space than out of it. Good while computed from the
// chain as it stands, as the world cache.
void Transform::RefreshInverse() const {
    const unsigned long long newest = NewestChange();
    // This stamp is a chain serial, not a clock reading. Equality is enough because re-parenting
    // takes a fresh serial, so moving under a chain with older serials cannot bring back an old
    // match.
    if (inverseStamp_ == newest) return;
    const glm::mat4 local = ComposeInverse(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // The inverse of parent times local is the local inverse times the parent's inverse, so
        // the parent's must be current before it is read.
        parent_->RefreshInverse();
        // The top three rows of a product only read the top three rows of its left side.
        worldToLocal_ = AffineProduct(glm::mat4x3(local), WithBottomRow(parent_->worldToLocal_));
    } else {
        worldToLocal_ = glm::mat4x3(local);
    }
    inverseStamp_ = newest;
}

void Transform::SetLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    Touched();
}

void Transform::SetLocalRotation(glm::quat r) {
    // Unit length is kept here because ComposeInverse and the matrix conversion depend on it.
    localRotation_ = glm::normalize(r);
    Touched();
}

void Transform::SetLocalScale(glm::vec3 s) {
    localScale_ = s;
    Touched();
}

void Transform::SetLocalPositionAndRotation(glm::vec3 p, glm::quat r) {
    localPosition_ = p;
    localRotation_ = glm::normalize(r);
    Touched();
}

glm::vec3 Transform::position() const {
    RefreshWorld();
    return world_.localToWorld[3];
}

glm::quat Transform::rotation() const {
    RefreshWorld();
    return world_.rotation;
}

const WorldPose& Transform::worldPose() const {
    RefreshWorld();
    return world_;
}

// Not cached: rarely asked, and a product of local scales from the root down, as a cache would be.
glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

// Under an unrotated parent at x = 10 with scale 2, a world x of 14 is stored as a local x of 2.
void Transform::SetPosition(glm::vec3 p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

void Transform::SetRotation(glm::quat r) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat r) {
    if (parent_) {
        SetLocalPositionAndRotation(parent_->InverseTransformPoint(p), glm::inverse(parent_->rotation()) * r);
    } else {
        SetLocalPositionAndRotation(p, r);
    }
}

glm::vec3 Transform::eulerAngles() const { return EulerAngles(rotation()); }
glm::vec3 Transform::localEulerAngles() const { return EulerAngles(localRotation_); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(Euler(degrees)); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { SetLocalRotation(Euler(degrees)); }

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::SetForward(glm::vec3 direction) {
    // This is the squared length, so directions shorter than about 1e-6 leave the rotation alone;
    // normalising them would divide by almost zero.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(LookRotation(glm::normalize(direction), glm::vec3(0, 1, 0)));
}

glm::mat4 Transform::localToWorldMatrix() const {
    RefreshWorld();
    return WithBottomRow(world_.localToWorld);
}

glm::mat4 Transform::worldToLocalMatrix() const {
    RefreshInverse();
    return WithBottomRow(worldToLocal_);
}

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
    RefreshWorld();
    // In the order a 4x4 matrix sums a point's terms, pairwise.
    const glm::mat4x3& m = world_.localToWorld;
    return (m[0] * p.x + m[1] * p.y) + (m[2] * p.z + m[3]);
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
    RefreshInverse();
    return glm::vec3(WithBottomRow(worldToLocal_) * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(glm::vec3 d) const { return glm::inverse(rotation()) * d; }

glm::vec3 Transform::TransformVector(glm::vec3 v) const {
    RefreshWorld();
    // Taking the 3x3 part drops the translation column, as a vector has no position.
    return glm::mat3(world_.localToWorld) * v;
}

glm::vec3 Transform::InverseTransformVector(glm::vec3 v) const {
    RefreshInverse();
    return glm::mat3(worldToLocal_) * v;
}

void Transform::Translate(glm::vec3 delta, Space space) {
    // In Self space delta is turned by the world rotation but not scaled, so a unit delta moves
    // one world unit even on an object scaled by 2.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
    glm::quat r = Euler(eulerDegrees);
    // Multiplying on the right turns about the transform's own axes; on the left, about the
    // world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

void Transform::RotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    glm::quat r = AngleAxis(degrees, axis);
    // The offset from point and the orientation turn by the same r. At x = 3, half a turn about y
    // around x = 1 takes the offset from 2 to -2 and ends at x = -1.
    SetPositionAndRotation(point + r * (position() - point), r * rotation());
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
    glm::vec3 dir = target - position();
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(glm::normalize(dir), worldUp));
}

// Leaves the local pose as it is, so the world pose may jump; SetParent restores it when asked.
void Transform::DetachFromParent() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_ = nullptr;
    Touched();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // no cycles
    // Read before detaching, since afterwards the old parent no longer contributes to them.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    Touched();
    // Position and rotation are restored but local scale is not adjusted, so the world size
    // changes when the two parents' scales differ.
    if (worldPositionStays) SetPositionAndRotation(worldPos, worldRot);
    gameObject_->OnParentChanged();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Each round takes one name off the path and steps to the first child so named, without going
// back: of two children called Body, just the first is searched for Wheel.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view head = path.substr(0, slash);
        // A trailing slash leaves an empty rest, so "Body/" finds Body.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->gameObject().name == head) {
                next = c;
                break;
            }
        }
        current = next;
    }
    // An empty path never leaves this transform and counts as not found.
    return const_cast<Transform*>(current == this ? nullptr : current);
}

Transform* Transform::FindDeep(std::string_view name) const {
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child wins over a direct second child.
    for (Transform* c : children_) {
        if (c->gameObject().name == name) return c;
        if (Transform* found = c->FindDeep(name)) return found;
    }
    return nullptr;
}

std::string Transform::Path() const {
    return parent_ ? parent_->Path() + "/" + gameObject_->name : gameObject_->name;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// Poses do not depend on sibling order, so no serial is taken here.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    std::erase(siblings, this);
    // Clamped after the removal, when the list is one shorter. Moving A to 5 in A, B, C clamps to
    // 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    if (Engine* engine = Engine::Current()) engine->StructureChanged();  // the order of children is part of it
}

// The walk starts at this transform, so it counts as a child of itself; a null other gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

}  // namespace engine
