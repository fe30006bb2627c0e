#pragma once
// A modal message with buttons, drawn over everything else; the panel behind it blocks the
// pointer, so nothing beneath can be pressed until a button is chosen. It does not stop the
// frame loop. onComplete gets the chosen button's index, then the dialog is destroyed.
// Its buttons are named "AlertButton0", "AlertButton1", ... for input scripts.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace engine {

class AlertDialog : public Component {
public:
    static constexpr int kSortOrder = 30000;  // canvas order: above every scene canvas

    Event<int> onComplete;  // chosen button index

    // Builds the dialog in the active scene. No buttons gives one "OK". Keep the result as a
    // Ref: the dialog is gone once it completes.
    static AlertDialog* Show(std::string title, std::string message, std::vector<std::string> buttons);

    const std::string& title() const { return title_; }
    const std::string& message() const { return message_; }
    const std::vector<std::string>& buttons() const { return buttons_; }
    bool completed() const { return completed_; }
    // As if button `index` was clicked; out-of-range indices and repeats are ignored.
    void Choose(int index);

private:
    std::string title_;
    std::string message_;
    std::vector<std::string> buttons_;
    bool completed_ = false;
};

}  // namespace engine
