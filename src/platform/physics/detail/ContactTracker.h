#pragma once
// Turns Bullet's contact manifolds into enter/stay/exit events per collider pair, and trigger
// overlaps into enter/exit events, then delivers them to the components of the objects involved.
#include <compare>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/physics/Collision.h"

class btCollisionDispatcher;

namespace engine {
class Collider;
class Component;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace engine::detail {

class ContactTracker {
public:
    // Reads every manifold after a step; bodies' velocityBeforeStep must be set.
    void Gather(btCollisionDispatcher& dispatcher);
    // Delivers the events of the last Gather.
    void Deliver();
    // Drops every pair with this collider, without an exit: it was disabled, deactivated or destroyed.
    void Forget(const Collider& collider);

private:
    struct Key {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        auto operator<=>(const Key&) const = default;
    };
    struct PointData {
        glm::vec3 point;
        glm::vec3 normalOnA;  // from b towards a
        float separation;
        glm::vec3 impulseOnA;
    };
    // a has the smaller instance id; every vector is as seen from a.
    struct Pair {
        Ref<Collider> a;
        Ref<Collider> b;
        Rigidbody* bodyA = nullptr;
        Rigidbody* bodyB = nullptr;
        std::vector<PointData> points;
        glm::vec3 impulseOnA{0.0f};
        glm::vec3 velocityA{0.0f};
        glm::vec3 velocityB{0.0f};
        bool seen = false;
        bool fresh = true;
    };
    // Pairs sorted by key, as events go out: a handful each step, read in a row.
    struct Entry {
        Key key;
        Pair pair;
    };
    using Pairs = std::vector<Entry>;
    static Pair& FindOrAdd(Pairs& pairs, Key key);
    static Pair* Find(Pairs& pairs, Key key);
    // The pair of `key`, looked for at `at` first.
    static Pair* FindNear(Pairs& pairs, Key key, std::size_t at);

    enum class EventKind { Enter, Stay, Exit, TriggerEnter, TriggerExit };
    struct Event {
        EventKind kind;
        Key key;
        std::size_t ended = 0;  // exits only: the pair as it was, in ended_
        std::size_t at = 0;     // others: where the pair was in its list (callbacks may move it)
    };

    void AddContact(Collider* c0, Rigidbody* b0, Collider* c1, Rigidbody* b1, const PointData& seenFrom0);
    void AddOverlap(Collider* c0, Rigidbody* b0, Collider* c1, Rigidbody* b1);
    void MakeEvents();
    void SendCollision(const Pair& pair, bool fromA, EventKind kind);
    void SendTrigger(const Pair& pair, bool fromA, EventKind kind);

    Pairs contacts_;
    Key lastKey_;
    Pair* lastPair_ = nullptr;  // the pair of lastKey_ during a Gather
    Pairs overlaps_;
    std::vector<Event> events_;  // small: most steps only stays, which carry no pair
    std::vector<Pair> ended_;
    Collision scratch_;
    std::vector<Component*> receivers_;
};

}  // namespace engine::detail
