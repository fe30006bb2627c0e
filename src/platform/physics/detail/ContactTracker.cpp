/*
 * Keeps two sorted lists of collider pairs, solid contacts and trigger overlaps, and compares each
 * step's touching pairs with those of the step before. Gather runs after the step: it marks the
 * known pairs unseen, refills them from Bullet's manifolds and lets MakeEvents turn new, kept and
 * unseen pairs into events. Deliver then hands these out, once from each side of the pair, and
 * looks living pairs up again by key because callbacks may change the lists through Forget. Events
 * of living pairs carry only a key and a position, while ended pairs are moved aside so their
 * exits can still be told.
 */
#include "platform/physics/detail/ContactTracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Guard.h"
#include "platform/core/SmallStableSort.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/detail/BodyState.h"
#include "platform/physics/detail/BulletMath.h"
#include "platform/physics/detail/Link.h"

namespace engine::detail {

namespace {

// For a body, the point's index selects the child collider it belongs to; for other links the
// index is ignored. An index outside the children gives null, and Gather then skips the point.
Collider* ColliderAtPoint(const Link& link, int index) {
    if (link.kind != LinkKind::Body) return link.collider;
    const auto& children = link.body->state().children;
    return index >= 0 && index < static_cast<int>(children.size()) ? children[static_cast<std::size_t>(index)] : nullptr;
}

// Contacts are read after the step, when the solver has already changed the velocities, so the
// value kept from before it is used. A collider without a body counts as standing still.
glm::vec3 VelocityOf(const Rigidbody* body) { return body ? body->state().velocityBeforeStep : glm::vec3(0.0f); }

// The objects that hear about a collider's contacts: its body's object, and its own when apart.
template <class Fn>
void ForEachReceiver(Collider& collider, Rigidbody* body, Fn&& fn) {
    GameObject* own = &collider.gameObject();
    GameObject* bodyObject = body ? &body->gameObject() : nullptr;
    // The body's object hears first. When collider and body share one object it is called once,
    // not twice; without a body only the collider's own object is called.
    if (bodyObject) fn(*bodyObject);
    if (own != bodyObject) fn(*own);
}

// Whether any component of a collider's receivers has the callback at all: most contacts have
// nobody listening, and their events need not be put together.
bool AnyListener(Collider& collider, Rigidbody* body, unsigned callback) {
    bool any = false;
    ForEachReceiver(collider, body, [&](const GameObject& receiver) { any = any || (receiver.componentCallbacks() & callback); });
    return any;
}

// Every active, enabled component of the object that has the callback, in the engine's order:
// execution order, then the order they were added.
template <class Call>
void Broadcast(GameObject& object, std::vector<Component*>& scratch, unsigned callback, const char* what, Call&& call) {
    // Tested for each receiver, since a callback of the previous one may have deactivated or begun
    // destroying this object.
    if (object.IsDestroying() || !object.activeInHierarchy()) return;
    // The components are gathered into a list of their own before any is called, so a callback
    // that adds a component does not disturb the loop over the object's components.
    scratch.clear();
    for (const auto& c : object.components()) {
        if (c->overriddenCallbacks() & callback) scratch.push_back(c.get());
    }
    if (scratch.empty()) return;
    // Stability matters: components of equal execution order stay in the order they were added.
    SmallStableSort(scratch.begin(), scratch.end(),
                    [](const Component* a, const Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    for (Component* c : scratch) {
        // Asked right before the call, because an earlier callback in this same loop may have
        // disabled the component.
        if (c->isActiveAndEnabled()) engine::detail::Guarded(what, [&] { call(*c); });
    }
}

bool StillThere(const Ref<Collider>& c) { return c && c->world(); }

}  // namespace

ContactTracker::Pair& ContactTracker::FindOrAdd(Pairs& pairs, Key key) {
    // Keys compare by a, then by b. With (1,4) and (2,3) in the list, (1,9) finds the place of
    // (2,3) and is inserted before it, which keeps the list sorted for the next search.
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Entry& e, const Key& k) { return e.key < k; });
    if (it == pairs.end() || it->key != key) it = pairs.insert(it, Entry{key, {}});
    return it->pair;
}

ContactTracker::Pair* ContactTracker::Find(Pairs& pairs, Key key) {
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key, [](const Entry& e, const Key& k) { return e.key < k; });
    return it != pairs.end() && it->key == key ? &it->pair : nullptr;
}

ContactTracker::Pair* ContactTracker::FindNear(Pairs& pairs, Key key, std::size_t at) {
    // Unless a callback ended a pair before it, the pair is where the events were made: one entry
    // read instead of a search through the list.
    if (at < pairs.size() && pairs[at].key == key) return &pairs[at].pair;
    // With a pair made at position 3 and the one at position 1 since forgotten, the wanted pair
    // now sits at 2: the direct look misses and the search finds it. Null means the pair itself
    // was dropped.
    return Find(pairs, key);
}

void ContactTracker::Gather(btCollisionDispatcher& dispatcher) {
    // Only the step's own data is reset. The fresh flag and the velocities stay, so a pair that is
    // not met again still has the velocities of its last contact for the exit.
    for (Entry& e : contacts_) {
        e.pair.seen = false;
        e.pair.points.clear();
        e.pair.impulseOnA = glm::vec3(0.0f);
    }
    for (Entry& e : overlaps_) e.pair.seen = false;
    // MakeEvents and Forget move entries within the list, so a pointer from the previous Gather
    // may no longer hold.
    lastPair_ = nullptr;

    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        // A manifold without points (boxes overlapping, shapes apart) has nothing to read: its
        // objects are not looked at.
        if (manifold->getNumContacts() == 0) continue;
        const Link* l0 = LinkOf(manifold->getBody0());
        const Link* l1 = LinkOf(manifold->getBody1());
        if (!l0 || !l1) continue;
        const bool trigger = l0->kind == LinkKind::Trigger || l1->kind == LinkKind::Trigger;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const btManifoldPoint& cp = manifold->getContactPoint(p);
            Collider* c0 = ColliderAtPoint(*l0, cp.m_index0);
            Collider* c1 = ColliderAtPoint(*l1, cp.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            if (trigger) {
                // Triggers need real overlap: a distance of exactly 0 does not count here, though
                // it does for a solid contact.
                if (cp.getDistance() < 0.0f) AddOverlap(c0, l0->body, c1, l1->body);
                continue;
            }
            // Bullet keeps points a little apart too; a point touches once it overlaps or pushes.
            if (cp.getDistance() > 0.0f && cp.m_appliedImpulse <= 0.0f) continue;
            // The solver pushes body 0 along the normal (which points from body 1 to body 0)
            // and along the friction directions by the stored amounts.
            const btVector3 impulse = cp.m_normalWorldOnB * cp.m_appliedImpulse +
                                      cp.m_lateralFrictionDir1 * cp.m_appliedImpulseLateral1 +
                                      cp.m_lateralFrictionDir2 * cp.m_appliedImpulseLateral2;
            // The point lies midway between the two surfaces. Normal and impulse are as seen from
            // body 0; AddContact turns them round if the pair is stored the other way.
            const PointData seen{ToGlm((cp.getPositionWorldOnA() + cp.getPositionWorldOnB()) * 0.5f),
                                 ToGlm(cp.m_normalWorldOnB), cp.getDistance(), ToGlm(impulse)};
            AddContact(c0, l0->body, c1, l1->body, seen);
        }
    }
    MakeEvents();
}

void ContactTracker::AddContact(Collider* c0, Rigidbody* b0, Collider* c1, Rigidbody* b1, const PointData& seenFrom0) {
    // The smaller id goes first, so colliders 5 and 9 share the key (5,9) whichever order Bullet
    // names them in.
    const bool swap = c1->GetInstanceID() < c0->GetInstanceID();
    if (swap) {
        std::swap(c0, c1);
        std::swap(b0, b1);
    }
    // A manifold's points mostly share one pair: look it up once for them (a pair added since
    // was looked up after it, so the pointer still holds).
    const Key key{c0->GetInstanceID(), c1->GetInstanceID()};
    if (!lastPair_ || lastKey_ != key) {
        lastPair_ = &FindOrAdd(contacts_, key);
        lastKey_ = key;
    }
    Pair& pair = *lastPair_;
    // Only the first point of a step fills in the colliders, bodies and velocities; later points
    // just add to the impulse and the list.
    if (!pair.seen) {
        pair.a.Reset(c0);  // the same colliders step after step: no new handles
        pair.b.Reset(c1);
        pair.bodyA = b0;
        pair.bodyB = b1;
        pair.velocityA = VelocityOf(b0);
        pair.velocityB = VelocityOf(b1);
        pair.seen = true;
    }
    PointData p = seenFrom0;
    // Both vectors were seen from the collider that is now b, so they change sign to be seen from
    // a.
    if (swap) {
        p.normalOnA = -p.normalOnA;
        p.impulseOnA = -p.impulseOnA;
    }
    pair.impulseOnA += p.impulseOnA;
    pair.points.push_back(p);
}

void ContactTracker::AddOverlap(Collider* c0, Rigidbody* b0, Collider* c1, Rigidbody* b1) {
    if (c1->GetInstanceID() < c0->GetInstanceID()) {
        std::swap(c0, c1);
        std::swap(b0, b1);
    }
    Pair& pair = FindOrAdd(overlaps_, Key{c0->GetInstanceID(), c1->GetInstanceID()});
    pair.a.Reset(c0);
    pair.b.Reset(c1);
    pair.bodyA = b0;
    pair.bodyB = b1;
    pair.seen = true;
}

void ContactTracker::MakeEvents() {
    events_.clear();
    ended_.clear();
    // Walks the list once, closing gaps as it goes: `kept` is where the next surviving pair
    // belongs. If the second of three pairs ended, the third moves to position 1, and its event
    // already carries 1.
    auto sweep = [this](Pairs& pairs, EventKind enter, EventKind exit, bool reportStay) {
        auto kept = pairs.begin();
        for (auto it = pairs.begin(); it != pairs.end(); ++it) {
            if (!it->pair.seen) {
                // Moved out before its slot is overwritten; the event refers to it by index, which
                // still holds when ended_ grows. Its points and impulse were cleared by Gather, so
                // an exit reports no contacts and zero impulse.
                ended_.push_back(std::move(it->pair));
                events_.push_back({exit, it->key, ended_.size() - 1});
                continue;
            }
            const auto at = static_cast<std::size_t>(kept - pairs.begin());
            if (it->pair.fresh) events_.push_back({enter, it->key, 0, at});
            else if (reportStay) events_.push_back({EventKind::Stay, it->key, 0, at});
            it->pair.fresh = false;
            if (kept != it) *kept = std::move(*it);
            ++kept;
        }
        pairs.erase(kept, pairs.end());
    };
    sweep(contacts_, EventKind::Enter, EventKind::Exit, true);
    // Overlaps report no stay, so a trigger pair yields events only in the steps where it begins
    // or ends.
    sweep(overlaps_, EventKind::TriggerEnter, EventKind::TriggerExit, false);
}

void ContactTracker::Forget(const Collider& collider) {
    const std::uint64_t id = collider.GetInstanceID();
    for (auto* pairs : {&contacts_, &overlaps_}) {
        std::erase_if(*pairs, [id](const Entry& e) { return e.key.a == id || e.key.b == id; });
    }
    // Undelivered events go too, exits included. The pairs in ended_ are left where they are,
    // since other exits refer to them by index.
    std::erase_if(events_, [id](const Event& e) { return e.key.a == id || e.key.b == id; });
}

void ContactTracker::Deliver() {
    // Taken into locals because a callback may lead to Forget, which erases from events_ and would
    // upset a loop running over it.
    std::vector<Event> events;
    events.swap(events_);
    std::vector<Pair> ended;
    ended.swap(ended_);
    for (const Event& e : events) {
        const bool trigger = e.kind == EventKind::TriggerEnter || e.kind == EventKind::TriggerExit;
        const bool gone = e.kind == EventKind::Exit || e.kind == EventKind::TriggerExit;
        for (bool fromA : {true, false}) {
            // Look the pair up again for each side: the first side's callbacks may end it.
            const Pair* pair = gone ? &ended[e.ended] : nullptr;
            if (!gone) {
                pair = FindNear(trigger ? overlaps_ : contacts_, e.key, e.at);
                if (!pair) break;
            }
            // A collider that is gone or has no world ends the event for both sides, including the
            // second side when the first side's callback caused it.
            if (!StillThere(pair->a) || !StillThere(pair->b)) break;
            if (trigger) SendTrigger(*pair, fromA, e.kind);
            else SendCollision(*pair, fromA, e.kind);
        }
    }
    events.clear();
    events_.swap(events);  // keep the capacity for the next step
    ended.clear();
    ended_.swap(ended);
}

void ContactTracker::SendCollision(const Pair& pair, bool fromA, EventKind kind) {
    Collider* self = fromA ? pair.a.get() : pair.b.get();
    Collider* other = fromA ? pair.b.get() : pair.a.get();
    Rigidbody* selfBody = fromA ? pair.bodyA : pair.bodyB;
    Rigidbody* otherBody = fromA ? pair.bodyB : pair.bodyA;
    const unsigned callback = kind == EventKind::Enter  ? kCollisionEnter
                              : kind == EventKind::Stay ? kCollisionStay
                                                        : kCollisionExit;
    if (!AnyListener(*self, selfBody, callback)) return;
    const float sign = fromA ? 1.0f : -1.0f;

    // One Collision is refilled for each side, so its contact list keeps its capacity. All that is
    // needed from the pair is copied before the callbacks run, as they may erase it from its list.
    Collision& c = scratch_;
    c.collider = other;
    c.rigidbody = otherBody;
    c.gameObject = otherBody ? &otherBody->gameObject() : &other->gameObject();
    c.transform = &c.gameObject->transform();
    c.impulse = pair.impulseOnA * sign;
    // The other side's velocity minus one's own: with A moving at (2,0,0) and B at rest, A is told
    // (-2,0,0) and B (2,0,0).
    c.relativeVelocity = fromA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
    c.contacts.clear();
    if (kind != EventKind::Exit) {
        for (const PointData& p : pair.points) {
            c.contacts.push_back({p.point, p.normalOnA * sign, p.separation, p.impulseOnA * sign, self, other});
        }
    }
    ForEachReceiver(*self, selfBody, [&](GameObject& receiver) {
        switch (kind) {
            case EventKind::Enter:
                Broadcast(receiver, receivers_, kCollisionEnter, "OnCollisionEnter", [&](Component& t) { t.OnCollisionEnter(c); });
                break;
            case EventKind::Stay:
                Broadcast(receiver, receivers_, kCollisionStay, "OnCollisionStay", [&](Component& t) { t.OnCollisionStay(c); });
                break;
            default: Broadcast(receiver, receivers_, kCollisionExit, "OnCollisionExit", [&](Component& t) { t.OnCollisionExit(c); }); break;
        }
    });
}

void ContactTracker::SendTrigger(const Pair& pair, bool fromA, EventKind kind) {
    Collider* self = fromA ? pair.a.get() : pair.b.get();
    Collider* other = fromA ? pair.b.get() : pair.a.get();
    Rigidbody* selfBody = fromA ? pair.bodyA : pair.bodyB;
    // The receivers belong to this side and are handed the opposite collider; Deliver calls again
    // with the sides exchanged.
    ForEachReceiver(*self, selfBody, [&](GameObject& receiver) {
        if (kind == EventKind::TriggerEnter) {
            Broadcast(receiver, receivers_, kTriggerEnter, "OnTriggerEnter", [&](Component& t) { t.OnTriggerEnter(*other); });
        } else {
            Broadcast(receiver, receivers_, kTriggerExit, "OnTriggerExit", [&](Component& t) { t.OnTriggerExit(*other); });
        }
    });
}

}  // namespace engine::detail
