#pragma once
// The rate-us prompt as a player sees it: a dimmed background, a panel with five star buttons
// and "Not now", and a thank-you panel with "OK". The close buttons are the scene's controls
// that end the prompt; the popup component decides when it opens.
namespace services {
class RateUsPopup;
}

namespace scenes {

// Builds the prompt's canvas in the scene being built; null when the game is already rated.
services::RateUsPopup* BuildRateUsPanel();

}  // namespace scenes
