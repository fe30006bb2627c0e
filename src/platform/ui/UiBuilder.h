#pragma once
// Builds common widgets as objects with their components, for scene builders and tests.
// Anchors, positions and sizes are in the canvas' reference pixels (see RectTransform).
#include <string>

#include <glm/vec2.hpp>

#include "platform/render/Color.h"

namespace engine {

class Button;
class DragArea;
class GameObject;
class Image;
class Joystick;
class Slider;
class Text;
class Toggle;
class Transform;

class UiBuilder {
public:
    static GameObject* CreateCanvas(std::string name, glm::vec2 referenceResolution = {1920.0f, 1080.0f},
                                    int sortOrder = 0);
    // A plain rectangle object (RectTransform only).
    static GameObject* CreateRect(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                                  glm::vec2 size);
    // Fills the parent with a colour and blocks the pointer there.
    static Image* CreatePanel(Transform& parent, std::string name, Color color);
    static Image* CreateImage(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, Color color = Color::White());
    static Text* CreateText(Transform& parent, std::string name, std::string text, glm::vec2 anchor,
                            glm::vec2 position, glm::vec2 size, float fontSize = 36.0f);
    // An image with a Button and a child "Text" label.
    static Button* CreateButton(Transform& parent, std::string name, std::string label, glm::vec2 anchor,
                                glm::vec2 position, glm::vec2 size);
    // A box with a child "Checkmark" image shown while on.
    static Toggle* CreateToggle(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                                glm::vec2 size, bool isOn);
    // A horizontal track with children "Fill" and "Handle".
    static Slider* CreateSlider(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                                glm::vec2 size, float minValue, float maxValue, bool wholeNumbers);
    // A square touch area with a round "Background" and "Handle", steered by WASD and the
    // arrows when withKeys.
    static Joystick* CreateJoystick(Transform& parent, std::string name, glm::vec2 anchor, glm::vec2 position,
                                    float diameter, bool withKeys = true);
    // An invisible area filling the parent.
    static DragArea* CreateDragArea(Transform& parent, std::string name);
};

}  // namespace engine
