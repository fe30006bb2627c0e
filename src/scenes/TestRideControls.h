#pragma once
// The test ride's settings corner: a shadows toggle and a slow-motion slider.
namespace scenes {

void BuildTestRideControls();

}  // namespace scenes
