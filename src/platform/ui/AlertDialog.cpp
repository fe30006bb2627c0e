/*
 * Builds a message box out of UI objects and reports which button was chosen. Show makes a canvas
 * with a full shade, the box on it, and the texts and a centred row of buttons in the box. Each
 * button's click leads to Choose, which fires onComplete once and destroys the whole canvas
 * object.
 */
#include "platform/ui/AlertDialog.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"

namespace engine {
namespace {

constexpr glm::vec2 kBoxSize{900.0f, 420.0f};  // ref px
constexpr float kButtonHeight = 90.0f;         // ref px
constexpr float kGap = 30.0f;                  // ref px

}  // namespace

AlertDialog* AlertDialog::Show(std::string title, std::string message, std::vector<std::string> buttons) {
    if (buttons.empty()) buttons.push_back("OK");
    GameObject* root = UiBuilder::CreateCanvas("AlertDialog", {1920.0f, 1080.0f}, kSortOrder);
    auto* dialog = root->AddComponent<AlertDialog>();
    // The parameters are moved from here on, so the code below reads the dialog's own copies.
    dialog->title_ = std::move(title);
    dialog->message_ = std::move(message);
    dialog->buttons_ = std::move(buttons);

    Image* shade = UiBuilder::CreatePanel(root->transform(), "AlertBlocker", Color(0.0f, 0.0f, 0.0f, 0.55f));
    Image* box = UiBuilder::CreateImage(shade->gameObject().transform(), "AlertBox", {0.5f, 0.5f}, {0.0f, 0.0f},
                                        kBoxSize, Color(0.15f, 0.15f, 0.18f, 1.0f));  // opaque: nothing beneath shows through
    box->cornerRadius = 16.0f;
    Transform& boxT = box->gameObject().transform();
    UiBuilder::CreateText(boxT, "AlertTitle", dialog->title_, {0.5f, 1.0f}, {0.0f, -55.0f},
                          {kBoxSize.x - 2 * kGap, 70.0f}, 44.0f);
    Text* body = UiBuilder::CreateText(boxT, "AlertMessage", dialog->message_, {0.5f, 0.5f}, {0.0f, 20.0f},
                                       {kBoxSize.x - 2 * kGap, 150.0f}, 32.0f);
    body->wrap = true;

    int n = static_cast<int>(dialog->buttons_.size());
    // Buttons shrink to keep a gap between them and at both ends. Three get (900 - 4 * 30) / 3 =
    // 260; two would get 405 and are held to 320.
    float width = std::min(320.0f, (kBoxSize.x - kGap * static_cast<float>(n + 1)) / static_cast<float>(n));
    float rowWidth = width * static_cast<float>(n) + kGap * static_cast<float>(n - 1);
    Ref<AlertDialog> self(dialog);
    for (int i = 0; i < n; ++i) {
        // Centre of button i from the middle of the box. Three buttons of 260 make a row of 840,
        // with centres at -290, 0 and 290.
        float x = -rowWidth / 2 + width / 2 + static_cast<float>(i) * (width + kGap);
        Button* b = UiBuilder::CreateButton(boxT, "AlertButton" + std::to_string(i), dialog->buttons_[i],
                                            {0.5f, 0.0f}, {x, kGap + kButtonHeight / 2}, {width, kButtonHeight});
        // Holds a Ref instead of a pointer, so a click that comes after the dialog is gone does
        // nothing.
        b->onClick.AddWiredListener([self, i] {
            if (self) self->Choose(i);
        });
    }
    return dialog;
}

void AlertDialog::Choose(int index) {
    if (completed_ || index < 0 || index >= static_cast<int>(buttons_.size())) return;
    // Set before the listeners run, so one that calls Choose again cannot complete the dialog
    // twice.
    completed_ = true;
    onComplete.Invoke(index);
    Destroy(&gameObject());
}

}  // namespace engine
