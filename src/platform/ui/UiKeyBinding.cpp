#include "platform/ui/UiKeyBinding.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRegistry.h"

namespace engine {
namespace {

bool Down(KeyCode k) { return k != KeyCode::None && Input::GetKeyDown(k); }
bool Held(KeyCode k) { return k != KeyCode::None && Input::GetKey(k); }

glm::vec2 CenterOf(const GameObject& object) {
    const RectTransform* rt = object.GetComponent<RectTransform>();
    return rt ? rt->GetScreenRect().center() : glm::vec2(0.0f);
}

}  // namespace

// One pointer per binding, so two widgets on one key are pressed together.
int UiKeyBinding::PointerId() const {
    return EventSystem::kKeyPointerBase - static_cast<int>(GetInstanceID() % 1000000);
}

void UiKeyBinding::Poll() {
    bool held = Held(key) || Held(alternateKey);
    if (resumed_) {
        resumed_ = false;
        // The key may have been let go and pressed again while the widget was hidden: the old
        // press ends as a late finger-up, and a key held now presses the widget afresh.
        if (pressing_) {
            pressing_ = false;
            EventSystem::PointerUp(PointerId(), CenterOf(gameObject()));
            if (held) {
                const glm::vec2 center = CenterOf(gameObject());
                if (EventSystem::IsCovered(gameObject(), center)) return;
                EventSystem::PointerDownOn(PointerId(), gameObject(), center);
                pressing_ = true;
            }
            return;
        }
    }
    if (pressing_) {
        if (held) return;
        pressing_ = false;
        EventSystem::PointerUp(PointerId(), CenterOf(gameObject()));
        return;
    }
    // A key that went down while a panel covered the widget presses it once the panel goes,
    // if it is still held: holding W through a resume gives throttle.
    if (!held) waitingForCover_ = false;
    if (!(Down(key) || Down(alternateKey) || waitingForCover_)) return;
    if (Time::unscaledTimeAsDouble() - shownAt_ < armSeconds) {
        waitingForCover_ = false;  // dropped, not kept for later
        return;
    }
    glm::vec2 center = CenterOf(gameObject());
    if (EventSystem::IsCovered(gameObject(), center)) {
        waitingForCover_ = held;
        return;
    }
    waitingForCover_ = false;
    EventSystem::PointerDownOn(PointerId(), gameObject(), center);
    // Pressed and released within one frame (a script's tap): a whole click at once.
    if (held) pressing_ = true;
    else EventSystem::PointerUp(PointerId(), center);
}

// While hidden the binding stops polling but keeps its press, settled when it is shown again.
void UiKeyBinding::OnEnable() {
    resumed_ = true;
    shownAt_ = Time::unscaledTimeAsDouble();
    UiRegistry<UiKeyBinding>::Add(this);
}
void UiKeyBinding::OnDisable() { UiRegistry<UiKeyBinding>::Remove(this); }
std::vector<UiKeyBinding*> UiKeyBinding::ActiveBindings() { return UiRegistry<UiKeyBinding>::Live(); }

}  // namespace engine
