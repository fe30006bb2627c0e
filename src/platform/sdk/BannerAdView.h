#pragma once
// A banner strip or a medium rectangle drawn at one of nine anchors of the screen: a made-up
// creative with its "Ad" tag. Shared by the ad SDK stand-ins.
#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "platform/core/Component.h"

namespace engine {

enum class AdViewPosition;

class BannerAdView : public Component {
public:
    static constexpr int kSortOrder = 29000;  // above scene canvases, below alerts and full-screen ads

    // Builds the view in the active scene; it survives scene loads until destroyed.
    static BannerAdView* Show(bool mediumRectangle, AdViewPosition position, std::uint32_t creativeSeed,
                              const std::string& networkName);
    bool mediumRectangle() const { return mediumRectangle_; }
    // Moves the view's top-left corner to `topLeftDp` (density-independent units from the
    // screen's top left).
    void PlaceAt(glm::vec2 topLeftDp, float density);

private:
    bool mediumRectangle_ = false;
};

}  // namespace engine
