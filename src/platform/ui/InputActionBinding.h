#pragma once
// Connects on-screen controls to the on-foot input actions. The bindings hold weak handles:
// a destroyed widget simply stops contributing.
namespace engine {

class DragArea;
class InputActions;
class Joystick;

// The joystick's value adds to `move`. Returns the source id (InputActions::RemoveSource).
int BindJoystickToMove(InputActions& actions, Joystick& joystick);
// The drag area's deltas of this frame, times `scale`, add to `look`.
int BindDragAreaToLook(InputActions& actions, DragArea& area, float scale = 1.0f);

}  // namespace engine
