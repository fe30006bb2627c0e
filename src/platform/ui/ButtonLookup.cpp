/*
 * Finds a button by object name and clicks it through the EventSystem, so its handlers run as for
 * a real pointer. The press is aimed at the found object, after a check that nothing covers its
 * centre.
 */
#include "platform/ui/ButtonLookup.h"

#include <fmt/format.h>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiTestPointer.h"
#include "platform/ui/UiTraversal.h"

namespace engine {

Button* FindActiveButton(std::string_view name) {
    // Draw order decides between namesakes: the one on top is the one a player would hit.
    Button* found = nullptr;
    std::vector<Button*> candidates;
    for (Selectable* s : Selectable::AllSelectables()) {
        auto* button = dynamic_cast<Button*>(s);
        if (button && button->IsInteractable() && button->gameObject().name == name) candidates.push_back(button);
    }
    if (candidates.size() <= 1) return candidates.empty() ? nullptr : candidates.front();
    // Later graphics draw over earlier ones, so the last match wins. Only a graphic on the
    // button's own object counts, not one on a child; if no candidate has one, the last candidate
    // is returned.
    for (const DrawnGraphic& d : CollectDrawnGraphics()) {
        for (Button* b : candidates) {
            if (d.object == &b->gameObject()) found = b;
        }
    }
    return found ? found : candidates.back();
}

bool ClickButtonByName(std::string_view name) {
    Button* button = FindActiveButton(name);
    if (!button) {
        Debug::LogWarning(fmt::format("No active, interactable button named \"{}\"", name));
        return false;
    }
    GameObject& object = button->gameObject();
    glm::vec2 center = UiTestPointer::CenterOf(object);
    // Checked here because a directed press skips the raycast and would reach a button under a
    // dialog.
    if (EventSystem::IsCovered(object, center)) {
        Debug::LogWarning(fmt::format("Button \"{}\" is covered by another widget", name));
        return false;
    }
    EventSystem::PointerDownOn(EventSystem::kScriptPointer, object, center);
    EventSystem::PointerUp(EventSystem::kScriptPointer, center);
    return true;
}

}  // namespace engine
