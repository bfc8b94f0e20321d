/*
 * Ties the buttons of build mode to the scene's build manager: clicks become calls on it, and what
 * the buttons show is read back from it and from the logic's commands. The action buttons share
 * the click wiring of BuildBtn, while subclasses supply what to show and what to ask. Their group
 * polls them every frame, so a click never has to refresh its neighbours. Mode tabs instead wait
 * to be told the mode, and the open button combines storage events, scene loads and polling. The
 * manager is looked up at each use and may be absent.
 */
#include "client/ui/build/build_buttons.h"

#include <stdexcept>
#include <string_view>

#include "client/character/rendering/render_manager.h"
#include "client/core/game_core.h"
#include "client/ui/hud/hud_reach.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/build/build_mode_panel.h"
#include "client/ui/hints/hints_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/template_parts.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_sounds.h"
#include "client/ui/ui_widgets.h"
#include "client/world/building/build_manager.h"
#include "client/world/building/build_unit.h"
#include "core/events/event_handler.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/resources_spend_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/resources_spend_module.h"
#include "logic/items/storages_module.h"

namespace cairn::ui {
namespace {

using hud::Events;
using hud::Facade;

// Accepts null, and a unit without an item counts as having no rotations, so callers need no
// checks of their own.
bool HasRotations(const BuildUnit* unit) {
  return unit != nullptr && unit->Item() != nullptr && !unit->Item()->RotationVariants.empty();
}

// Null means either no manager or nothing selected; the Refresh methods hide their button in both
// cases.
BuildUnit* Selected(const BuildBtn& button) {
  BuildManager* manager = button.GetBuildManager();
  return manager != nullptr ? manager->ActualBuild() : nullptr;
}

BuildUnit* Preview(const BuildBtn& button) {
  BuildManager* manager = button.GetBuildManager();
  return manager != nullptr ? manager->ActualPreBuild() : nullptr;
}

}  // namespace

// ---- the action buttons ----

BuildManager* BuildBtn::GetBuildManager() const { return BuildManager::Instance(GetWorld()); }

engine::Button* BuildBtn::GetButton() const { return _button.Get(); }
engine::Button* BuildModeButton::GetButton() const { return _btn.Get(); }
engine::Button* CloseBuildButton::GetButton() const { return _btn.Get(); }

bool BuildBtn::IsShown() const { return GetGameObject().ActiveSelf(); }

void BuildBtn::SetShown(bool shown) {
  // Refresh comes here every frame, so the active flag is written only when it changes.
  if (GetGameObject().ActiveSelf() != shown) GetGameObject().SetActive(shown);
}

void BuildBtn::Awake() {
  _button = GetComponent<engine::Button>();
  if (engine::Button* button = _button.Get()) {
    button->OnClick().AddListener([this] {
      // The manager is looked up at the click, not when wiring, so the button may wake before one
      // exists. Without a manager the click only makes its sound.
      if (BuildManager* manager = GetBuildManager()) OnClick(*manager);
      UISounds::PlayBtnClick();
    });
  }
}

void ApplyBuildBtn::Refresh() { SetShown(Preview(*this) != nullptr); }
void ApplyBuildBtn::OnClick(BuildManager& manager) { manager.Build(); }

void CancelBuildBtn::Refresh() { SetShown(Preview(*this) != nullptr); }
void CancelBuildBtn::OnClick(BuildManager& manager) { manager.CancelBuild(); }

void RotatePrebuildBtn::Refresh() { Refresh(Preview(*this)); }
void RotatePrebuildBtn::Refresh(BuildUnit* target) { SetShown(HasRotations(target)); }
void RotatePrebuildBtn::OnClick(BuildManager& manager) { manager.NextPrebuildRotation(); }

void MoveBuildBtn::Awake() {
  // The base wires the click and must still be called from this override.
  BuildBtn::Awake();
  _canvasGroup = GetComponent<engine::CanvasGroup>();
  // Refresh dims through this group, so one is added when the object has none.
  if (!_canvasGroup) _canvasGroup = &GetGameObject().AddComponent<engine::CanvasGroup>();
}

void MoveBuildBtn::Refresh() { Refresh(Selected(*this)); }

void MoveBuildBtn::Refresh(BuildUnit* target) {
  const bool shown = target != nullptr && !target->IsMoving();
  SetShown(shown);
  // Past this point the target is not null, which the container lookup below relies on.
  if (!shown) return;
  // RemoveBuildBtn shares this code and differs in Allowed. For a unit that can be moved but not
  // removed, the move button gets 1.0 and the remove button 0.5.
  if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(Allowed(target->BuildContainerId()) ? 1.0f : 0.5f);
}

float MoveBuildBtn::Alpha() const { return _canvasGroup ? _canvasGroup->GetAlpha() : 1.0f; }

bool MoveBuildBtn::Allowed(int32_t containerId) const {
  // Without the commands the answer is no, so the button is dimmed rather than hidden.
  Commands* c = Facade(GetWorld());
  return c != nullptr && MemberOf<BuildingModuleCmd>(*c)->CanMove(containerId);
}

void MoveBuildBtn::OnClick(BuildManager& manager) { manager.SetMoveMode(); }

bool RemoveBuildBtn::Allowed(int32_t containerId) const {
  Commands* c = Facade(GetWorld());
  return c != nullptr && MemberOf<BuildingModuleCmd>(*c)->CanRemove(containerId);
}

void RemoveBuildBtn::OnClick(BuildManager& manager) { manager.Remove(); }

void UpgradeBuildBtn::Refresh() { Refresh(Selected(*this)); }

void UpgradeBuildBtn::Refresh(BuildUnit* target) {
  Commands* c = Facade(GetWorld());
  // The order matters: each test guards the calls after it. Unlike move and remove, an upgrade the
  // logic refuses hides the button instead of dimming it.
  const bool shown = c != nullptr && target != nullptr && !target->IsMoving() &&
                     dynamic_cast<const BuildItem*>(target->Item()) != nullptr &&
                     MemberOf<BuildingModuleCmd>(*c)->CanUpgrade(target->BuildContainerId());
  SetShown(shown);
  if (!shown) return;
  // The price is split into two parallel lists so that the lines below can be matched to it by
  // position.
  std::vector<std::string> keys;
  std::vector<int32_t> counts;
  for (const auto& entry : MemberOf<BuildingModuleCmd>(*c)->GetUpgradePrice(target->BuildContainerId())) {
    keys.push_back(entry.Key);
    counts.push_back(entry.Value);
  }
  for (std::size_t i = 0; i < _resources.size(); ++i) {
    Resource* line = _resources[i].Get();
    if (line == nullptr) continue;
    const bool lineShown = i < keys.size();
    line->GetGameObject().SetActive(lineShown);
    if (!lineShown) continue;
    // Holding exactly the price is enough: for a count of 10, holding 10 draws white and holding 9
    // draws ColorNotEnough. This affects the colour only; the click still goes to TryUpgrade.
    const bool enough = MemberOf<ResourcesSpendModuleCmd>(*c)->GetCountInPlayerStorages(keys[i]) >= counts[i];
    line->Draw(keys[i], counts[i], enough ? engine::Color::White() : ColorNotEnough);
  }
}

void UpgradeBuildBtn::OnClick(BuildManager& manager) { manager.TryUpgrade(); }

void SaveMovingBuildBtn::Refresh() {
  BuildUnit* target = Selected(*this);
  // The opposite of the test in MoveBuildBtn, so for one selected unit the move and save buttons
  // are never both shown by their refreshes.
  SetShown(target != nullptr && target->IsMoving());
}
void SaveMovingBuildBtn::OnClick(BuildManager& manager) { manager.SaveMoved(); }

void CancelMovingBuildBtn::Refresh() {
  BuildUnit* target = Selected(*this);
  SetShown(target != nullptr && target->IsMoving());
}
void CancelMovingBuildBtn::OnClick(BuildManager& manager) { manager.CancelMoving(); }

void RotateMovingBuildBtn::Refresh() {
  BuildUnit* target = Selected(*this);
  SetShown(target != nullptr && target->IsMoving() && HasRotations(target));
}
void RotateMovingBuildBtn::OnClick(BuildManager& manager) { manager.NextBuildRotation(); }

// ---- the group ----

void BuildButtonsGroup::Awake() {
  _rectTrans = GetComponent<engine::RectTransform>();
  _buildButtons.clear();
  // The argument asks for inactive children as well. Hidden buttons are inactive objects, and one
  // left out here would never be refreshed and so never shown.
  for (BuildBtn* button : GetComponentsInChildren<BuildBtn>(true)) _buildButtons.emplace_back(button);
}

void BuildButtonsGroup::Update() {
  for (const auto& b : _buildButtons) {
    // The handle is checked each frame, so a button that has since been destroyed is skipped.
    if (BuildBtn* button = b.Get()) button->Refresh();
  }
  BuildManager* manager = BuildManager::Instance(GetWorld());
  BuildUnit* current = manager != nullptr ? manager->GetCurrentSelected() : nullptr;
  if (current == nullptr) {
    // The group is moved away rather than deactivated, because its Update has to keep running to
    // notice the next selection.
    UIExtensions::SetWorldPosition(GetTransform(), _noTargetPosition);
    return;
  }
  const engine::Vector2 at =
      HintsExtensions::GetScreenPositionByWorldDiameter(GetWorld(), current->GetTransform(), current->WorldDiameter());
  UIExtensions::SetWorldPosition(GetTransform(), {at.x, at.y, 0.0f});
}

// ---- the mode tabs and the close button ----

void BuildModeButton::Awake() {
  _btn = GetComponent<engine::Button>();
  if (engine::Button* button = _btn.Get()) {
    // Drops listeners already on the button, so a tap runs only the one added here.
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] {
      // The mode is read at the click, so it may be assigned after Awake.
      if (BuildManager* manager = BuildManager::Instance(GetWorld())) manager->Activate(_buildMode);
      UISounds::PlayBtnClick();
    });
  }
}

void BuildModeButton::UpdateState(BuildMode mode) {
  _isCurrentMode = mode == _buildMode;
  // Needs the button found in Awake; before that only the alpha changes.
  if (engine::Button* button = _btn.Get()) button->SetInteractable(!_isCurrentMode);
  // Half alpha here marks a tab that can be tapped, whereas on the move and remove buttons it
  // marks a refusal. In Home mode the Home tab gets 1.0 and the others 0.5.
  if (engine::CanvasGroup* group = _canvasGroup.Get()) group->SetAlpha(_isCurrentMode ? 1.0f : 0.5f);
}

void CloseBuildButton::Awake() {
  _btn = GetComponent<engine::Button>();
  if (engine::Button* button = _btn.Get()) {
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] {
      if (BuildManager* manager = BuildManager::Instance(GetWorld())) manager->Deactivate();
      UISounds::PlayBtnClick();
    });
  }
}

// ---- the HUD's open button ----

void OpenBuildButton::Awake() {
  engine::World& world = GetWorld();
  if (engine::Button* button = _btn.Get()) {
    button->OnClick().RemoveAllListeners();
    button->OnClick().AddListener([this] {
      engine::World& w = GetWorld();
      BuildManager* manager = BuildManager::Instance(w);
      // Repeats the condition Update shows the button by, since either object may have gone since
      // the last frame.
      if (renderManager::Instance(w) != nullptr && manager != nullptr) manager->Activate(BuildMode::Home);
      UISounds::PlayBtnClick();
    });
  }
  // The manager belongs to the scene, so a load can change the answer. The listener captures this
  // object, and its id is kept so that OnDestroy can remove it.
  sceneLoaded_ = world.SceneLoaded().Add([this](const engine::SceneInfo&, engine::LoadSceneMode) { UpdateState(); });
}

void OpenBuildButton::OnDestroy() {
  // Zero means Awake never registered a listener, so there is nothing to remove.
  if (sceneLoaded_ != 0) GetWorld().SceneLoaded().Remove(sceneLoaded_);
}

void OpenBuildButton::Start() { UpdateState(); }

void OpenBuildButton::OnEnable() {
  if (InGameEventManager* events = Events(GetWorld())) {
    events->SubscribeTo(BindEventHandler<&OpenBuildButton::OnPlayerStorageChanged>(this));
  }
  // Storage changes made while the button was disabled were not heard, so the count is taken
  // again.
  UpdateState();
}

void OpenBuildButton::OnDisable() {
  if (InGameEventManager* events = Events(GetWorld())) {
    // Must name the same handler and object as OnEnable for the pair to match.
    events->UnSubscribeTo(BindEventHandler<&OpenBuildButton::OnPlayerStorageChanged>(this));
  }
}

void OpenBuildButton::OnPlayerStorageChanged(const PlayerStorageChangedEvent&) { UpdateState(); }

void OpenBuildButton::UpdateState() {
  engine::World& world = GetWorld();
  // Listed once the game's core is up (a HUD may be made before it).
  if (_idsToCheck.empty()) {
    // While the commands are missing the list stays empty, and the next call tries again. Once
    // filled it is not rebuilt.
    if (Commands* c = Facade(world)) {
      for (const auto& entry : MemberOf<BuildingModuleCmd>(*c)->GetBuildableObjectsDefs()) {
        if (BuildableObjectExtensions::IsFurn(entry.Value)) _idsToCheck.push_back(entry.Key);
      }
    }
  }
  // Kept for Update, which reads this flag instead of looking for the manager every frame.
  _sceneCorrect = BuildManager::Instance(world) != nullptr;
  if (engine::Button* button = _btn.Get()) button->GetGameObject().SetActive(_sceneCorrect);
  int sum = 0;
  if (Commands* c = Facade(world)) {
    // Adds up all listed kinds: two of one and one of another make 3. Without commands the sum
    // stays 0.
    for (const std::string& id : _idsToCheck) sum += MemberOf<StoragesModuleCmd>(*c)->Count(0, id);
  }
  if (CounterUnit* badge = _counterUnit.Get()) {
    // A sum of 0 hides the badge, though its text is still written.
    badge->SetActive(sum > 0 && _sceneCorrect);
    badge->SetText(std::to_string(sum));
  }
}

void OpenBuildButton::Update() {
  // UpdateState looks at the manager alone; the renderer is polled here because nothing in this
  // class is notified when it appears or goes.
  const bool shown = _sceneCorrect && renderManager::Instance(GetWorld()) != nullptr;
  if (engine::Button* button = _btn.Get(); button != nullptr && button->GetGameObject().ActiveSelf() != shown) {
    button->GetGameObject().SetActive(shown);
  }
}

// ---- the delete label ----

void DeleteUnitUI::Start() { Init(nullptr, GameLocalization::Of(GetWorld()).Localize("delete_object_not_selected_key")); }

void DeleteUnitUI::Init(std::shared_ptr<const engine::Sprite> icon, const std::string& label) {
  if (engine::Image* image = _mainIcon.Get()) {
    // The icon is tested before the move below empties the pointer. With no icon the image turns
    // fully transparent, so no blank box is drawn.
    image->SetColor(icon ? engine::Color::White() : engine::Color{0, 0, 0, 0});
    image->SetSprite(std::move(icon));
  }
  if (engine::RichText* text = _textLabel.Get()) text->SetText(label);
}

}  // namespace cairn::ui
