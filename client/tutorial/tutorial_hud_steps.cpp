/*
 * Attaches the tutorial's step views to UI elements that already exist, one numbered view per
 * step. Each function finds or is handed its targets and adds the views through AddView, which
 * sets the number while the object is off; PointAt also makes a child element to hold the view. A
 * HUD part that cannot be found ends in std::logic_error, so the HUD's element names and these
 * lookups must change together. The path steps differ: each gets an object of its own with a
 * WayNotifier, and the notifiers share one line.
 */
#include "client/tutorial/tutorial_hud_steps.h"

#include <stdexcept>
#include <string>
#include <string_view>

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
  // The earlier flag is put back rather than a plain true, so an object that was off stays off and
  // its view wakes only when something else turns it on.
  const bool active = object.ActiveSelf();
  object.SetActive(false);
  auto& view = object.AddComponent<View>();
  view._tutorialIndex = number;
  object.SetActive(active);
  return view;
}

// Looks at direct children only and stops at the first one with the name, so a button moved one
// level deeper is no longer found.
engine::RectTransform* ChildRect(engine::RectTransform& parent, const char* name) {
  for (engine::Transform* child : parent.GetTransform().Children()) {
    if (child->GetGameObject().Name() == name) return child->GetGameObject().GetComponent<engine::RectTransform>();
  }
  return nullptr;
}

// A view on its own element under the one it points at, so the element keeps its look.
UITutorial& PointAt(engine::RectTransform& target, const char* name, int number,
                    AnimatedHandTutorialUI::PointerDirection direction) {
  // AddView has already restored the active flag when the direction and target are set, so on an
  // active element the view's activation can rely on its number but not on these two.
  auto& view = AddView<UITutorial>(engine::ui::CreateElement(target, name).GetGameObject(), number);
  view._pointerDirection = direction;
  view._handTransform = &target;
  return view;
}

// A missing place and a missing button end in the same error, which names the button and the step,
// so callers need no null check.
engine::RectTransform& HudButton(engine::GameObject& hudRoot, std::string_view place, const char* name, const char* step) {
  engine::RectTransform* parent = ui::HudPlace(hudRoot, place);
  engine::RectTransform* button = parent == nullptr ? nullptr : ChildRect(*parent, name);
  if (button == nullptr) throw std::logic_error(std::string("the HUD has no ") + name + " for the tutorial's " + step);
  return *button;
}

}  // namespace

// Steps are added in sequence with no rollback: if a later lookup throws, the views added before
// it stay on the HUD.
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

  using Direction = AnimatedHandTutorialUI::PointerDirection;
  engine::RectTransform& use = HudButton(hudRoot, ui::kHudActions, "UseButton", "chest step");
  // Of the steps added here only this one sets an aiming type; the others keep the view's default.
  PointAt(use, "TutorialChestOpenStep", kChestOpenStepNumber, Direction::West)._aimingType = UITutorial::AimingType::Chest;
  engine::RectTransform& bag = HudButton(hudRoot, ui::kHudButtons, "BagButton", "bag step");
  PointAt(bag, "TutorialBagOpenStep", kBagOpenStepNumber, Direction::South);
  engine::RectTransform& craft = HudButton(hudRoot, ui::kHudButtons, "CraftButton", "craft step");
  PointAt(craft, "TutorialCraftOpenStep", kCraftOpenStepNumber, Direction::South);
}

void AddTutorialCraftSteps(engine::RectTransform& recipes, engine::RectTransform& craftButton,
                           engine::RectTransform& closeButton) {
  using Direction = AnimatedHandTutorialUI::PointerDirection;
  PointAt(recipes, "TutorialToolRecipeStep", kToolRecipeStepNumber, Direction::East);
  PointAt(craftButton, "TutorialToolCraftStep", kToolCraftStepNumber, Direction::North);
  PointAt(closeButton, "TutorialCraftCloseStep", kCraftCloseStepNumber, Direction::West);
}

// The view sits on the bags element itself, with no child made and no hand target set here.
// AddView therefore switches an active bags object off and on again, which its other components
// and children go through too.
void AddTutorialInventoryStep(engine::RectTransform& bags) {
  auto& select = AddView<UITutorial>(bags.GetGameObject(), kWeaponSelectStepNumber);
  select._pointerDirection = AnimatedHandTutorialUI::PointerDirection::ItemEquip;
}

void AddTutorialInventoryButtonSteps(engine::RectTransform& use, engine::RectTransform& close) {
  PointAt(use, "TutorialWeaponEquipStep", kWeaponEquipStepNumber, AnimatedHandTutorialUI::PointerDirection::North);
  PointAt(close, "TutorialBagCloseStep", kBagCloseStepNumber, AnimatedHandTutorialUI::PointerDirection::South);
}

void AddTutorialStorageSteps(engine::RectTransform& takeAll, engine::RectTransform& close) {
  PointAt(takeAll, "TutorialChestTakeStep", kChestTakeStepNumber, AnimatedHandTutorialUI::PointerDirection::South);
  PointAt(close, "TutorialChestCloseStep", kChestCloseStepNumber, AnimatedHandTutorialUI::PointerDirection::South);
}

// Both steps point at the same button; separate child elements and numbers keep them two
// independent views.
void AddTutorialRunButtonSteps(engine::RectTransform& runButton) {
  PointAt(runButton, "TutorialIslandRunStep", kIslandRunStepNumber, AnimatedHandTutorialUI::PointerDirection::North);
  PointAt(runButton, "TutorialHomeRunStep", kHomeRunStepNumber, AnimatedHandTutorialUI::PointerDirection::North);
}

void AddTutorialPathSteps(engine::GameObject& root, engine::LineRenderer& line) {
  const auto step = [&]<class View>(const char* name, int number) {
    engine::GameObject& object = root.GetWorld().CreateObject(name, &root.GetTransform());
    // Off while the notifier is added, so SetUp has given it the line before it first wakes.
    object.SetActive(false);
    object.AddComponent<WayNotifier>().SetUp(line, 0.0f, false);
    object.SetActive(true);
    // AddView switches the object off and on once more, so the notifier is set up before the view
    // arrives and has to bear a second activation.
    AddView<View>(object, number);
  };
  // View cannot be deduced from the arguments, so the lambda's call operator is named with the
  // type spelled out.
  step.template operator()<LocationExitsPathTutorial>("HomeExitPath", kHomeExitStepNumber);
  step.template operator()<EnemiesPathTutorial>("EnemyQuestLocationPath", kIslandEnemiesStepNumber);
  step.template operator()<LocationExitsPathTutorial>("QuestLocationExitsPath", kIslandExitStepNumber);
}

}  // namespace cairn::client
