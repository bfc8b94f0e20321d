#pragma once
// The tutorial's step views that live on the HUD: the movement step points at the stick.

namespace cairn::engine {
class GameObject;
}

namespace cairn::client {

// The step number of the bundled tutorial's movement step.
inline constexpr int kMoveStepNumber = 1;

// Adds the views under the HUD's root while its template is built.
void AddTutorialHudSteps(engine::GameObject& hudRoot);

}  // namespace cairn::client
