#pragma once
// A full-screen advertisement drawn over the whole game: a made-up creative, the format's name,
// a countdown and a close button that appears once the ad allows closing. A rewarded ad can be
// closed at once, but only one watched to its end has earned its reward. Headless runs have no
// one to press close, so there the ad closes itself at its end (an input script may press
// "AdCloseButton" or "AdCreativeButton" earlier). Shared by the ad SDK stand-ins.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

class Button;
class Text;

struct FullScreenAdSpec {
    std::string formatName = "Interstitial";  // shown in the ad's corner tag
    std::string networkName = "HouseAds";
    std::uint32_t creativeSeed = 1;
    double seconds = 5.0;            // length of the ad (real s)
    double closeAfterSeconds = 3.0;  // when the close button appears (real s)
    bool rewarded = false;
    std::function<void()> onCompleted;  // ran its full length (a rewarded ad's reward is earned)
    std::function<void()> onClicked;    // the creative was pressed
    std::function<void()> onClosed;     // closed; the view is destroyed after this
};

class FullScreenAdView : public Component {
public:
    static constexpr int kSortOrder = 31000;  // canvas order: above every scene canvas and alert

    // Builds the ad in the active scene; it survives scene loads until it closes.
    static FullScreenAdView* Show(FullScreenAdSpec spec);

    // As the close button: ignored until the button shows, and after the first close.
    void Close();
    void Click();
    const FullScreenAdSpec& spec() const { return spec_; }
    double elapsed() const { return elapsed_; }
    bool completed() const { return completed_; }
    bool closeShown() const;
    bool closed() const { return closed_; }

    void Update() override;

private:
    void Refresh();
    void Finish();

    FullScreenAdSpec spec_;
    double elapsed_ = 0.0;
    bool completed_ = false;
    bool closed_ = false;
    Ref<Text> countdown_;
    Ref<Button> closeButton_;
    Ref<Text> closeLabel_;
};

}  // namespace engine
