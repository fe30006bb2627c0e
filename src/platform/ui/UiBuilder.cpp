/*
 * Assembles widgets from objects, RectTransforms and components, the larger ones built on the
 * smaller. A button, toggle, slider or joystick starts as a CreateImage whose object then gets
 * children and the controlling component. Child images give up raycastTarget, so presses land on
 * the root image, where that component sits. References to fill, handle and check mark are set
 * before the call that redraws from them.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DragArea.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/JoystickKeyBinding.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace engine {
namespace {

// Creates a child that follows its parent's size, the base of panels, button labels and drag
// areas.
GameObject* Stretched(Transform& parent, std::string name) {
    GameObject* go = GameObject::Create(std::move(name), &parent);
    go->AddComponent<RectTransform>()->Stretch();
    return go;
}

}  // namespace

GameObject* UiBuilder::CreateCanvas(std::string name, glm::vec2 referenceResolution, int sortOrder) {
    GameObject* go = GameObject::Create(std::move(name));
    go->AddComponent<RectTransform>()->Stretch();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->referenceResolution = referenceResolution;
    canvas->sortOrder = sortOrder;
    return go;
}

GameObject* UiBuilder::CreateRect(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                                  glm::vec2 size) {
    GameObject* go = GameObject::Create(std::move(name), &parent);
    go->AddComponent<RectTransform>()->Place(anchor, position, size);
    return go;
}

Image* UiBuilder::CreatePanel(Transform& parent, std::string name, Color color) {
    auto* image = Stretched(parent, std::move(name))->AddComponent<Image>();
    image->color = color;
    return image;
}

Image* UiBuilder::CreateImage(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, Color color) {
    auto* image = CreateRect(parent, std::move(name), anchor, position, size)->AddComponent<Image>();
    image->color = color;
    return image;
}

Text* UiBuilder::CreateText(Transform& parent, std::string name, std::string text, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size, float fontSize) {
    auto* label = CreateRect(parent, std::move(name), anchor, position, size)->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    return label;
}

Button* UiBuilder::CreateButton(Transform& parent, std::string name, std::string label, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size) {
    Image* image = CreateImage(parent, std::move(name), anchor, position, size, Color(0.2f, 0.2f, 0.25f, 0.9f));
    image->cornerRadius = 12.0f;
    GameObject& go = image->gameObject();
    // Text turns off its own raycastTarget, so the label does not take presses away from the
    // button's image.
    auto* text = Stretched(go.transform(), "Text")->AddComponent<Text>();
    text->text = std::move(label);
    // The label scales with the button: 80 high gives a font size of 36.
    text->fontSize = size.y * 0.45f;
    return go.AddComponent<Button>();
}

Toggle* UiBuilder::CreateToggle(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                                glm::vec2 size, bool isOn) {
    Image* box = CreateImage(parent, std::move(name), anchor, position, size, Color(0.85f, 0.85f, 0.85f, 1.0f));
    GameObject& go = box->gameObject();
    // Centred and 60% of the box, so a 50 by 50 box gets a 30 by 30 mark.
    Image* check = CreateImage(go.transform(), "Checkmark", {0.5f, 0.5f}, {0.0f, 0.0f}, size * 0.6f,
                               Color(0.1f, 0.6f, 0.2f, 1.0f));
    check->raycastTarget = false;
    // targetGraphic stays unset, so the pressed and disabled tints go to the box, the graphic on
    // this same object.
    auto* toggle = go.AddComponent<Toggle>();
    toggle->graphic = check;
    // Comes after the graphic is assigned, and is not SetIsOn: a new toggle is already off, so
    // SetIsOn(false) would return early and leave the check mark showing.
    toggle->SetIsOnWithoutNotify(isOn);
    return toggle;
}

Slider* UiBuilder::CreateSlider(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                                glm::vec2 size, float minValue, float maxValue, bool wholeNumbers) {
    Image* track = CreateImage(parent, std::move(name), anchor, position, size, Color(0.3f, 0.3f, 0.3f, 1.0f));
    GameObject& go = track->gameObject();
    // Created before the handle; its stretch along the track is replaced once the slider sets the
    // anchors.
    Image* fill = CreatePanel(go.transform(), "Fill", Color(0.2f, 0.6f, 1.0f, 1.0f));
    fill->raycastTarget = false;
    // Overhangs the track, 28 across on one 20 high. The 0 in the anchor is only a start:
    // UpdateVisuals moves it along x, while 0.5 keeps it centred vertically.
    Image* handle = CreateImage(go.transform(), "Handle", {0.0f, 0.5f}, {0.0f, 0.0f}, {size.y * 1.4f, size.y * 1.4f});
    handle->shape = ImageShape::Ellipse;
    handle->raycastTarget = false;
    auto* slider = go.AddComponent<Slider>();
    slider->fillRect = fill->rectTransform();
    slider->handleRect = handle->rectTransform();
    // Last, because it places the fill and handle through the references above, even if the value
    // stays put. The value starts at 0, so a range of 5..10 moves it to 5.
    slider->SetRange(minValue, maxValue, wholeNumbers);
    return slider;
}

Joystick* UiBuilder::CreateJoystick(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                                    float diameter, bool withKeys) {
    // The touch area is larger than the ring, so a thumb that lands a little off still catches it.
    Image* area = CreateImage(parent, std::move(name), anchor, position, {diameter * 1.5f, diameter * 1.5f},
                              Color::Clear());
    GameObject& go = area->gameObject();
    // For a diameter of 200 the touch area is 300 across, this ring 200 and the knob 80.
    Image* ring = CreateImage(go.transform(), "Background", {0.5f, 0.5f}, {0.0f, 0.0f}, {diameter, diameter},
                              Color(1.0f, 1.0f, 1.0f, 0.25f));
    ring->shape = ImageShape::Ellipse;
    ring->raycastTarget = false;
    // A child of the ring, not of the touch area, so its position is relative to the ring and it
    // moves along with it.
    Image* knob = CreateImage(ring->gameObject().transform(), "Handle", {0.5f, 0.5f}, {0.0f, 0.0f},
                              {diameter * 0.4f, diameter * 0.4f}, Color(1.0f, 1.0f, 1.0f, 0.7f));
    knob->shape = ImageShape::Ellipse;
    knob->raycastTarget = false;
    auto* stick = go.AddComponent<Joystick>();
    stick->background = ring->rectTransform();
    stick->handle = knob->rectTransform();
    // Sits on the same object as the Joystick it steers.
    if (withKeys) go.AddComponent<JoystickKeyBinding>();
    return stick;
}

DragArea* UiBuilder::CreateDragArea(Transform& parent, std::string name) {
    return Stretched(parent, std::move(name))->AddComponent<DragArea>();
}

}  // namespace engine
