/*
 * Turns pointer presses, moves and releases into handler calls on UI objects. Press finds the
 * objects that will take the events and stores them under the pointer's id; PointerMove sends
 * drags to them, and Release sends the up, perhaps a click, and the end of the drag. Handlers can
 * call back in here or destroy objects, so state is copied or looked up again around them and
 * objects are held as Refs. All of it shares one static State without a lock, so calls must not
 * overlap between threads.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Guard.h"
#include "platform/input/Input.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTraversal.h"

namespace engine {
namespace {

struct PointerState {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    int button = 0;
    Ref<GameObject> hit;      // under the pointer at the press
    Ref<GameObject> press;    // took the press: gets the pointer up and may get the click
    Ref<GameObject> drag;     // gets drag events
    Ref<GameObject> aimed;    // directed presses: counts as under the pointer at release
    bool dragging = false;
};

struct State {
    std::map<int, PointerState> pointers;
    std::vector<int> over;  // pointers over UI; a few at most, refreshed each frame without allocating
};

State& S() {
    static State state;
    return state;
}

template <class H>
bool HasHandler(const GameObject& object) {
    if (!object.activeInHierarchy() || object.IsDestroying()) return false;
    for (const auto& c : object.components()) {
        // Disabled components do not count, so the search in HandlerObject moves on to the parent
        // when an object has no other live handler.
        if (detail::ComponentCast<H>(c.get()) && c->isActiveAndEnabled() && !c->IsDestroying()) return true;
    }
    return false;
}

// The first object from `start` up through its parents with a live handler of H.
template <class H>
GameObject* HandlerObject(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        if (HasHandler<H>(t->gameObject())) return &t->gameObject();
    }
    return nullptr;
}

// Calls fn on every live H component of the object, in component order. Handlers may add,
// remove or deactivate things, so the list is taken first and each entry re-checked.
template <class H, class Fn>
void Execute(GameObject* object, Fn&& fn) {
    if (!object) return;
    std::vector<Ref<Component>> targets;
    for (const auto& c : object->components()) {
        if (detail::ComponentCast<H>(c.get())) targets.emplace_back(c.get());
    }
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        // Checked again for each entry, as an earlier handler may have destroyed or disabled this
        // one.
        if (!c || c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        H* handler = detail::ComponentCast<H>(c);
        detail::Guarded("UI event handler", [&] { fn(*handler); });
    }
}

PointerEventData MakeData(int id, const PointerState& p, glm::vec2 delta) {
    PointerEventData data;
    data.pointerId = id;
    data.button = p.button;
    data.position = p.position;
    data.delta = delta;
    data.pressPosition = p.pressPosition;
    data.pointerPress = p.press;
    data.pointerCurrentRaycast = p.hit;
    data.dragging = p.dragging;
    return data;
}

// Starts a press. `aimed` is set for directed presses and null for those found by a raycast. A
// press on no UI is recorded too, so IsPointerDown is true for it though no object gets events.
void Press(int id, GameObject* hit, GameObject* aimed, glm::vec2 position, int button) {
    State& s = S();
    // An id pressed again without a release ends its old press first, so that object still gets
    // its pointer up.
    if (s.pointers.count(id)) EventSystem::PointerCancel(id);
    PointerState& p = s.pointers[id];
    p.position = p.pressPosition = position;
    p.button = button;
    p.hit = hit;
    p.aimed = aimed;
    if (!hit) return;
    PointerEventData data = MakeData(id, p, glm::vec2(0.0f));
    GameObject* down = HandlerObject<IPointerDownHandler>(hit);
    // A pointer down handler takes the press before a click handler does. If a child takes the
    // down and its parent has the click handler, press is the child and Release sends no click.
    GameObject* press = down ? down : HandlerObject<IPointerClickHandler>(hit);
    p.press = press;
    p.drag = HandlerObject<IDragHandler>(hit);
    data.pointerPress = p.press;
    // Uses the copied data and no longer p, since the handler may release this pointer and erase
    // its entry.
    Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void Release(int id, glm::vec2 position, bool allowClick) {
    State& s = S();
    if (!s.pointers.count(id)) return;
    // Moves to the final position first, so the last stretch of a drag is delivered before the
    // pointer up.
    EventSystem::PointerMove(id, position);
    auto it = s.pointers.find(id);  // a drag handler may have released it
    if (it == s.pointers.end()) return;
    // Copied and erased before any handler runs: IsPointerDown is already false for them, and they
    // can start a new press with the same id.
    PointerState p = it->second;
    s.pointers.erase(it);
    PointerEventData data = MakeData(id, p, glm::vec2(0.0f));
    GameObject* press = p.press.get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (allowClick && press) {
        GameObject* over = p.aimed ? p.aimed.get() : EventSystem::Raycast(position);
        // The release must lead to the same object that took the press. Moving off a button and
        // letting go gives no click; a drag that ends on the same object still does.
        if (over && HandlerObject<IPointerClickHandler>(over) == press) {
            Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        }
    }
    // Comes last, after the pointer up and the click, and only if a drag began.
    if (p.dragging) Execute<IEndDragHandler>(p.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
}

bool IsInside(const GameObject& object, const GameObject& root) {
    return &object == &root || object.transform().IsChildOf(&root.transform());
}

}  // namespace

GameObject* EventSystem::Raycast(glm::vec2 position) {
    // The topmost graphic that takes hits there.
    GameObject* hit = nullptr;
    VisitDrawnGraphicsTopDown([&](const DrawnGraphic& d) {
        if (!d.graphic->raycastTarget || !d.graphic->screenRect().Contains(position)) return false;
        // Hit whether or not it has a handler, so a plain panel stops the pointer from reaching
        // what lies beneath.
        hit = d.object;
        return true;
    });
    return hit;
}

bool EventSystem::IsCovered(const GameObject& target, glm::vec2 position) {
    // From the top down to the target's own graphics, the first drawn over it there wins; a
    // target that draws nothing is covered by anything there.
    bool covered = false;
    VisitDrawnGraphicsTopDown([&](const DrawnGraphic& d) {
        // Ends the walk with covered still false: whatever comes after is drawn below the target.
        // Children count as the target, so a button's label does not cover it.
        if (IsInside(*d.object, target)) return true;
        covered = d.graphic->raycastTarget && d.graphic->screenRect().Contains(position);
        return covered;
    });
    return covered;
}

bool EventSystem::IsPointerOverGameObject() { return IsPointerOverGameObject(kMousePointer); }
bool EventSystem::IsPointerOverGameObject(int pointerId) {
    // Reads the list from the last RefreshPointerOver; it does not raycast again.
    return std::find(S().over.begin(), S().over.end(), pointerId) != S().over.end();
}

void EventSystem::RefreshPointerOver() {
    State& s = S();
    s.over.clear();
    auto add = [&s](int id) {
        if (std::find(s.over.begin(), s.over.end(), id) == s.over.end()) s.over.push_back(id);
    };
    if (Input::mousePresent() && Raycast(Input::mousePosition())) add(kMousePointer);
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        if (Raycast(t.position)) add(t.fingerId);
    }
    for (const auto& [id, p] : s.pointers) {
        // A pointer pressed on UI counts as over it until released, even when dragged off, as long
        // as the hit object exists.
        if (p.hit) add(id);
    }
}

void EventSystem::PointerDown(int pointerId, glm::vec2 position, int button) {
    Press(pointerId, Raycast(position), nullptr, position, button);
}

void EventSystem::PointerDownOn(int pointerId, GameObject& target, glm::vec2 position) {
    // Passing the target as aimed makes it count as under the pointer at release, whatever a
    // raycast would find there.
    Press(pointerId, &target, &target, position, 0);
}

void EventSystem::PointerMove(int pointerId, glm::vec2 position) {
    State& s = S();
    auto it = s.pointers.find(pointerId);
    if (it == s.pointers.end()) return;
    PointerState& p = it->second;
    glm::vec2 delta = position - p.position;
    // Stored even when nothing is dragged, so the next delta starts from here.
    p.position = position;
    if (delta == glm::vec2(0.0f) || !p.drag) return;
    // Any movement begins the drag; there is no threshold. A move from (10, 10) to (11, 10) sends
    // the begin and then a drag of (1, 0).
    bool first = !p.dragging;
    p.dragging = true;
    PointerEventData data = MakeData(pointerId, p, delta);
    // Copy the target: a handler may release this pointer.
    Ref<GameObject> drag = p.drag;
    if (first) Execute<IBeginDragHandler>(drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    Execute<IDragHandler>(drag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(int pointerId, glm::vec2 position) { Release(pointerId, position, true); }

// Ends a press without a click; the pointer up and the end of a drag are still sent. Releasing at
// the stored position makes the delta zero, so no extra drag is sent.
void EventSystem::PointerCancel(int pointerId) {
    auto it = S().pointers.find(pointerId);
    if (it == S().pointers.end()) return;
    Release(pointerId, it->second.position, false);
}

bool EventSystem::IsPointerDown(int pointerId) { return S().pointers.count(pointerId) > 0; }

GameObject* EventSystem::PressedObject(int pointerId) {
    auto it = S().pointers.find(pointerId);
    return it == S().pointers.end() ? nullptr : it->second.press.get();
}

// Forgets all presses without sending a pointer up or an end of drag.
void EventSystem::Reset() {
    S().pointers.clear();
    S().over.clear();
}

}  // namespace engine
