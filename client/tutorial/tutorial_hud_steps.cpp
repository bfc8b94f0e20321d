#include "client/tutorial/tutorial_hud_steps.h"

#include <stdexcept>

#include "client/tutorial/ui_tutorial.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/template_parts.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace cairn::client {

void AddTutorialHudSteps(engine::GameObject& hudRoot) {
  engine::RectTransform* stick = ui::HudPlace(hudRoot, ui::kHudJoystick);
  if (stick == nullptr) throw std::logic_error("the HUD has no stick for the tutorial's movement step");
  engine::RectTransform& at = engine::ui::CreateElement(*stick, "TutorialMoveStep");
  at.GetGameObject().SetActive(false);
  auto& step = at.GetGameObject().AddComponent<UITutorial>();
  step._tutorialIndex = kMoveStepNumber;
  step._pointerDirection = AnimatedHandTutorialUI::PointerDirection::Joystick;
  step._handTransform = stick;
  at.GetGameObject().SetActive(true);
}

}  // namespace cairn::client
