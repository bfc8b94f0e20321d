#include "client/tutorial/tutorial_hud_steps.h"

#include <stdexcept>
#include <utility>

#include "client/character/components/way_notifier.h"
#include "client/tutorial/path_tutorials.h"
#include "client/tutorial/ui_tutorial.h"
#include "client/ui/hud/hud_template.h"
#include "client/ui/template_parts.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/rect_transform.h"

namespace cairn::client {
namespace {

// The view is numbered before it becomes active, when it registers under its step's id.
template <class View>
View& AddView(engine::GameObject& object, int number) {
  const bool active = object.ActiveSelf();
  object.SetActive(false);
  auto& view = object.AddComponent<View>();
  view._tutorialIndex = number;
  object.SetActive(active);
  return view;
}

engine::RectTransform* ChildRect(engine::RectTransform& parent, const char* name) {
  for (engine::Transform* child : parent.GetTransform().Children()) {
    if (child->GetGameObject().Name() == name) return child->GetGameObject().GetComponent<engine::RectTransform>();
  }
  return nullptr;
}

}  // namespace

void AddTutorialHudSteps(engine::GameObject& hudRoot) {
  engine::RectTransform* stick = ui::HudPlace(hudRoot, ui::kHudJoystick);
  if (stick == nullptr) throw std::logic_error("the HUD has no stick for the tutorial's movement step");
  auto& move = AddView<UITutorial>(engine::ui::CreateElement(*stick, "TutorialMoveStep").GetGameObject(), kMoveStepNumber);
  move._pointerDirection = AnimatedHandTutorialUI::PointerDirection::Joystick;
  move._handTransform = stick;

  engine::RectTransform* actions = ui::HudPlace(hudRoot, ui::kHudActions);
  engine::RectTransform* attack = actions == nullptr ? nullptr : ChildRect(*actions, "AttackButton");
  if (attack == nullptr) throw std::logic_error("the HUD has no attack button for the tutorial's attack step");
  auto& hit = AddView<UITutorial>(engine::ui::CreateElement(*attack, "TutorialAttackStep").GetGameObject(), kAttackStepNumber);
  hit._pointerDirection = AnimatedHandTutorialUI::PointerDirection::West;
  hit._handTransform = attack;
}

void AddTutorialInventoryStep(engine::RectTransform& bags) {
  auto& select = AddView<UITutorial>(bags.GetGameObject(), kWeaponSelectStepNumber);
  select._pointerDirection = AnimatedHandTutorialUI::PointerDirection::ItemEquip;
}

void AddTutorialRunButtonSteps(engine::RectTransform& runButton) {
  for (const auto& [name, number] : {std::pair{"TutorialIslandRunStep", kIslandRunStepNumber},
                                     std::pair{"TutorialHomeRunStep", kHomeRunStepNumber}}) {
    auto& run = AddView<UITutorial>(engine::ui::CreateElement(runButton, name).GetGameObject(), number);
    run._pointerDirection = AnimatedHandTutorialUI::PointerDirection::North;
    run._handTransform = &runButton;
  }
}

void AddTutorialPathSteps(engine::GameObject& root, engine::LineRenderer& line) {
  const auto step = [&]<class View>(const char* name, int number) {
    engine::GameObject& object = root.GetWorld().CreateObject(name, &root.GetTransform());
    object.SetActive(false);
    object.AddComponent<WayNotifier>().SetUp(line, 0.0f, false);
    object.SetActive(true);
    AddView<View>(object, number);
  };
  step.template operator()<LocationExitsPathTutorial>("HomeExitPath", kHomeExitStepNumber);
  step.template operator()<EnemiesPathTutorial>("EnemyQuestLocationPath", kIslandEnemiesStepNumber);
  step.template operator()<LocationExitsPathTutorial>("QuestLocationExitsPath", kIslandExitStepNumber);
}

}  // namespace cairn::client
