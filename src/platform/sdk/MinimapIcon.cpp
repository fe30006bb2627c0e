/*
 * Icons add themselves to a shared list on construction and leave it on destruction, so the list
 * keeps no pointer to a destroyed icon.
 */
#include "platform/sdk/MinimapIcon.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<MinimapIcon*>& Registry() {
    static std::vector<MinimapIcon*> icons;
    return icons;
}
}  // namespace

MinimapIcon::MinimapIcon() { Registry().push_back(this); }
MinimapIcon::~MinimapIcon() { std::erase(Registry(), this); }

const std::vector<MinimapIcon*>& MinimapIcon::All() { return Registry(); }

bool MinimapIcon::isVisible() const { return shown_ && isActiveAndEnabled(); }

}  // namespace engine
