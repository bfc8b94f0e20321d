/*
 * Connects the build mode's list, tabs, craft panel and toasts to the world's build manager. The
 * manager reaches the window through the seam class, and the window answers a choice in the list
 * by asking the manager for a preview or for its removal. The results come back as events,
 * subscribed while the window is enabled, which turn the toggles off, redraw the slots or change
 * the toasts. Awake must have found the list panel and the tabs before a mode or a selection can
 * show in them. Each reference is checked before use, so a missing widget only drops its own part
 * of the display.
 */
#include "client/ui/build/building_ui.h"

#include <memory>
#include <string_view>

#include "client/core/game_core.h"
#include "client/ui/hud/hud_reach.h"
#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/build/build_buttons.h"
#include "client/ui/build/build_mode_panel.h"
#include "client/ui/craft/in_hand_craft_view.h"
#include "client/ui/craft/in_hand_recipe_view.h"
#include "client/ui/hud/hud_view.h"
#include "client/ui/notification_view.h"
#include "client/ui/pop_up.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_sounds.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/world/building/build_manager.h"
#include "client/world/building/build_unit.h"
#include "client/world/building/building_events.h"
#include "core/events/client_events.h"
#include "core/events/event_handler.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "logic/building/building_defs.h"
#include "logic/building/building_module.h"
#include "logic/building/building_state.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/building_module_cmd.h"
#include "logic/commands/members/experience_module_cmd.h"
#include "logic/commands/members/recipes_module_cmd.h"
#include "logic/commands/members/resources_spend_module_cmd.h"
#include "logic/crafting/crafting_defs.h"
#include "logic/crafting/recipes_module.h"
#include "logic/items/resources_spend_module.h"
#include "logic/items/storage_events.h"
#include "logic/survival/experience_module.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {
namespace {

using hud::Events;
using hud::Facade;

std::string Localize(engine::World& world, std::string_view key) { return GameLocalization::Of(world).TryLocalize(key); }

// The world's build-mode window as the build manager drives it: the registered window, made on
// first use.
class BuildingUiSeam final : public IBuildModeWindow {
 public:
  // Holds the world by reference, so the world has to outlive the seam.
  explicit BuildingUiSeam(engine::World& world) : world_(world) {}
  // Showing and force-selecting create the window when there is none yet; Hide does not go through
  // GetOrCreate.
  void ShowWithMode(BuildMode mode) override { UiWindowsManager::Instance(world_).GetOrCreate<BuildingUI>().ShowWithMode(mode); }
  void Hide() override { UiWindowsManager::Instance(world_).Hide<BuildingUI>(); }
  void ForceSelect(const BuildableObject& item) override {
    UiWindowsManager::Instance(world_).GetOrCreate<BuildingUI>().ForceSelect(item);
  }

 private:
  engine::World& world_;
};

}  // namespace

// Copies just the references set on the template. The panel, the tabs, the HUD and the mode start
// empty in the copy, and its own Awake, OnEnable and ShowWithMode fill them; copying them would
// tie the new window to the widgets of the old one.
BuildingUI::BuildingUI(const BuildingUI& original)
    : UiWindow<BuildingUI>(original),
      _craftPanel(original._craftPanel),
      _recipeView(original._recipeView),
      _notificationDown(original._notificationDown),
      _notificationTop(original._notificationTop),
      _openCraftBtn(original._openCraftBtn) {}

// The callbacks set here capture the bare window pointer, so the child widgets must not call them
// once the window is gone.
void BuildingUI::Awake() {
  if (BuildModePanel* panel = GetComponentInChildren<BuildModePanel>(true)) {
    _panel = panel;
    panel->OnSelect = [this](const BuildableObject& obj) { OnListSelect(obj); };
    panel->OnDeselectAll = [this] { OnDeselectAll(); };
  }
  if (InHandRecipeView* recipe = _recipeView.Get()) {
    recipe->OnCraft = [this](const RecipeDef& craft) {
      // The event carries the id of the first product alone. A recipe with no products raises
      // nothing, since front() on an empty list is undefined.
      if (InGameEventManager* events = Events(GetWorld()); events != nullptr && !craft.Products.empty()) {
        events->PushEvent(OnCraftInBuildModeEvent{craft.Products.front().first});
      }
    };
  }
  if (engine::Button* open = _openCraftBtn.Get()) open->OnClick().AddListener([this] { OpenCraft(); });
  // Cleared first, so that a repeated call rebuilds the tab list instead of doubling it.
  _buttons.clear();
  for (BuildModeButton* tab : GetComponentsInChildren<BuildModeButton>(true)) _buttons.emplace_back(tab);
}

// Every subscription made here needs its twin in OnDisable; a handler added to one list alone
// would stay bound to a hidden window or never be called.
void BuildingUI::OnEnable() {
  if (InGameEventManager* events = Events(GetWorld())) {
    events->SubscribeTo(BindEventHandler<&BuildingUI::OnGenerateNewPrebuild>(this));
    events->SubscribeTo(BindEventHandler<&BuildingUI::OnRemovePrebuild>(this));
    events->SubscribeTo(BindEventHandler<&BuildingUI::OnSelectActualBuild>(this));
    events->SubscribeTo(BindEventHandler<&BuildingUI::OnCanNotAutoFindPrebuildAnchor>(this));
    events->SubscribeTo(BindEventHandler<&BuildingUI::OnMoveMode>(this));
    events->SubscribeTo(BindEventHandler<&BuildingUI::OnRemoveBuild>(this));
    events->SubscribeTo(BindEventHandler<&BuildingUI::OnLevelUp>(this));
    events->SubscribeTo(BindEventHandler<&BuildingUI::OnStorageChange>(this));
  }
  if (auto* hud = WindowByKey<HUDView>(GetWorld(), window_keys::kHUDView, "the build-mode window")) {
    // Remembered so that OnDisable gives back the state of the very HUD that was switched here.
    _hud = hud;
    hud->SetState(HUDViewState::Building);
  }
}

void BuildingUI::OnDisable() {
  if (InGameEventManager* events = Events(GetWorld())) {
    events->UnSubscribeTo(BindEventHandler<&BuildingUI::OnGenerateNewPrebuild>(this));
    events->UnSubscribeTo(BindEventHandler<&BuildingUI::OnRemovePrebuild>(this));
    events->UnSubscribeTo(BindEventHandler<&BuildingUI::OnSelectActualBuild>(this));
    events->UnSubscribeTo(BindEventHandler<&BuildingUI::OnCanNotAutoFindPrebuildAnchor>(this));
    events->UnSubscribeTo(BindEventHandler<&BuildingUI::OnMoveMode>(this));
    events->UnSubscribeTo(BindEventHandler<&BuildingUI::OnRemoveBuild>(this));
    events->UnSubscribeTo(BindEventHandler<&BuildingUI::OnLevelUp>(this));
    events->UnSubscribeTo(BindEventHandler<&BuildingUI::OnStorageChange>(this));
  }
  // Runs only if OnEnable found a HUD that still exists; otherwise there is no earlier state to
  // return to.
  if (HUDView* hud = _hud.Get()) hud->SwitchToPreviousState();
  // Without this reset, a later OnEnable that finds no HUD would leave the old reference behind,
  // and the next OnDisable would switch states once too often.
  _hud = nullptr;
}

// The mode, the list and the tabs are brought up to date before Show, so the window does not open
// on the contents of the previous mode.
void BuildingUI::ShowWithMode(BuildMode mode) {
  // The craft panel belongs to a selection, and a mode change starts without one; ShowSelection
  // turns it on again.
  if (HiddenPanel* craft = _craftPanel.Get()) craft->GetGameObject().SetActive(false);
  _buildMode = mode;
  if (BuildModePanel* panel = _panel.Get()) panel->UpdateState(mode);
  for (const auto& t : _buttons) {
    if (BuildModeButton* tab = t.Get()) tab->UpdateState(mode);
  }
  UiWindowsManager::Instance(GetWorld()).Show<BuildingUI>();
}

BuildModePanel* BuildingUI::Panel() const { return _panel.Get(); }

void BuildingUI::ForceSelect(const BuildableObject& obj) {
  if (BuildModePanel* panel = _panel.Get()) panel->ForceSelect(obj);
}

void BuildingUI::SetTogglesOn(bool isOn) {
  if (BuildModePanel* panel = _panel.Get()) panel->SetTogglesOn(isOn);
}

// Leaves build mode through the manager. Hiding just the window here would leave the manager
// active with no window.
void BuildingUI::HandleBackButton() {
  if (BuildManager* manager = BuildManager::Instance(GetWorld())) manager->Deactivate();
}

// ---- the list's selection ----

void BuildingUI::OnListSelect(const BuildableObject& obj) {
  if (BuildManager* manager = BuildManager::Instance(GetWorld())) {
    // The object of the last preview chosen again drops the preview.
    if (manager->LastPrebuildId() != obj.Id) {
      manager->GenerateNewPrebuild(obj.Id);
    } else {
      manager->RemovePrebuild();
    }
  }
  // Runs after either branch, and also when there is no manager, so the craft panel follows the
  // list rather than the preview.
  ShowSelection(&obj);
}

void BuildingUI::OnDeselectAll() {
  BuildManager* manager = BuildManager::Instance(GetWorld());
  // RemovePrebuild is called only while a preview stands; the display is cleared in either case.
  if (manager != nullptr && manager->ActualPreBuild() != nullptr) manager->RemovePrebuild();
  ShowSelection(nullptr);
}

// Shows the count toast and the craft panel for a selected object. The panel appears only if the
// object is not of the Home mode, an opened in-hand recipe makes it, and the panel exists; null,
// like every other case, ends at the last line, which hides the panel.
void BuildingUI::ShowSelection(const BuildableObject* obj) {
  if (NotificationView* top = _notificationTop.Get()) top->Cancel();
  HiddenPanel* craft = _craftPanel.Get();
  Commands* c = Facade(GetWorld());
  if (obj != nullptr && obj->BuildMode != BuildMode::Home && c != nullptr) {
    ShowBuiltCount(obj);
    const RecipeDef* recipe = nullptr;
    for (const RecipeDef* opened :
         MemberOf<RecipesModuleCmd>(*c)->GetAllOpenedRecipesFor(std::string(RecipeCraft::InHandFactoryName))) {
      // The first opened recipe that yields the object wins; later ones are not looked at.
      if (opened->CanCraftProduct(obj->Id)) {
        recipe = opened;
        break;
      }
    }
    if (recipe != nullptr && craft != nullptr) {
      if (InHandRecipeView* view = _recipeView.Get()) view->SetModel(*recipe);
      craft->GetGameObject().SetActive(true);
      // The panel unfolds when the player's storages hold none of the object, so a count of 0
      // opens it and a count of 1 leaves it folded.
      if (MemberOf<ResourcesSpendModuleCmd>(*c)->GetCountInPlayerStorages(obj->Id) < 1) {
        craft->Open();
      } else {
        craft->Close();
      }
      return;
    }
  }
  if (craft != nullptr) craft->GetGameObject().SetActive(false);
}

void BuildingUI::OpenCraft() {
  auto* window = WindowByKey<InHandCraftView>(GetWorld(), window_keys::kInHandCraftView, "the build-mode window's craft button");
  if (window != nullptr) {
    window->Show();
    // The craft window opens even when the recipe view is missing or holds no recipe; it then just
    // gets no preselection.
    InHandRecipeView* view = _recipeView.Get();
    if (view != nullptr && view->Recipe != nullptr) window->SelectRecipeWithDelay(view->Recipe->Id);
  }
  UISounds::PlayBtnClick();
}

// ---- the toasts ----

void BuildingUI::ShowBuiltCount(const BuildableObject* obj) {
  NotificationView* top = _notificationTop.Get();
  // Cancelled ahead of every early return, so an old count never stays up for another object.
  // OnRemoveBuild relies on this: it passes null merely to clear the toast.
  if (top != nullptr) top->Cancel();
  Commands* c = Facade(GetWorld());
  if (obj == nullptr || c == nullptr) return;
  const BuildingModuleCmd& building = MemberOf<BuildingModuleCmd>(*c);
  int32_t limit = 0;
  int32_t built = 0;
  int32_t unlimited = 0;
  if (dynamic_cast<const FactoryDef*>(obj) != nullptr || dynamic_cast<const SingleFurnitureDef*>(obj) != nullptr) {
    // For factories and single furniture the limit depends on the player's level, and the count is
    // taken per object id.
    limit = obj->GetOwnLimit(MemberOf<ExperienceModuleCmd>(*c)->GetLvl());
    if (limit == -1) return;  // no threshold reached: nothing to count against
    built = building->GetBuiltCount(obj->Id, false, true);
  } else if (const auto* box = dynamic_cast<const BoxDef*>(obj)) {
    // Boxes are counted per box type, with the unlimited ones taken out of the count. With 5
    // built, 2 of them unlimited, and a limit of 4, the first line ends in 3/4 and the second line
    // gives 2.
    limit = building->GetTypeOwnLimit(obj->Id);
    unlimited = building->GetUnlimitedBuiltCount(box->Type());
    built = building->GetBuiltCount(box->Type()) - unlimited;
  } else {
    // Other kinds of object have no count to show; the toast stays cancelled.
    return;
  }
  engine::World& world = GetWorld();
  std::string text = FormatComposite("{0}: {1}/{2}", {FormatArg(Localize(world, "built_count_notif_key")),
                                                      FormatArg(built), FormatArg(limit)});
  if (unlimited >= 1) {
    text += "\n" + UIExtensions::Colorize(FormatComposite("{0}: {1}", {FormatArg(Localize(world, "built_count_premium_notif_key")),
                                                                        FormatArg(unlimited)}),
                                          std::string("F3B108"));
  }
  if (top == nullptr) return;
  NotificationViewData data;
  data.ShowTime = 0.0f;
  data.DelayTime = 0.0f;
  // Keeps the count on screen after its show sequence ends, which is why ShowSelection and
  // ShowBuiltCount have to cancel it themselves.
  data.DeactivateOnComplete = false;
  top->Show(data, text, NotificationType::None, nullptr, [] {});
}

void BuildingUI::ShowBottomHint(const std::string& text) {
  NotificationView* down = _notificationDown.Get();
  if (down == nullptr) return;
  // A hint still running is dropped first, so the newest one is shown at once.
  down->Cancel();
  NotificationViewData data;
  data.ShowTime = 1.0f;
  data.DelayTime = 2.0f;
  data.HideTime = 1.0f;
  down->Show(data, text, NotificationType::None, nullptr, [] {});
}

// ---- the events ----

void BuildingUI::OnGenerateNewPrebuild(const GenerateNewPrebuildEvent& e) {
  // An event without a preview passes null, which clears the count.
  ShowBuiltCount(e.ActualPreBuild != nullptr ? e.ActualPreBuild->Item() : nullptr);
}

// Keeps the list from marking an entry whose preview no longer exists.
void BuildingUI::OnRemovePrebuild(const RemovePrebuildEvent&) { SetTogglesOn(false); }

void BuildingUI::OnSelectActualBuild(const ::cairn::OnSelectNewActualBuild& e) {
  SetTogglesOn(false);
  // Has to come before the count: it cancels the top toast, and in the other order it would wipe
  // the count just shown.
  ShowSelection(nullptr);
  if (e.ActualBuild != nullptr) ShowBuiltCount(e.ActualBuild->Item());
}

void BuildingUI::OnCanNotAutoFindPrebuildAnchor(const CanNotAutoFindPrebuildAnchor& e) {
  SetTogglesOn(false);
  // The empty check also protects front() below, which needs at least one anchor type.
  if (e.BuildableObject == nullptr || e.BuildableObject->BuildingAnchorTypes.empty()) return;
  std::string_view key = "no_anchor_build_notification_key";
  // Only the first anchor type picks the text: an object listing WallStuff and then Wall gets the
  // wall hint. Wall and FloorStuff share the floor hint, and types not named here keep the general
  // one.
  switch (e.BuildableObject->BuildingAnchorTypes.front()) {
    case BuildingAnchorType::Wall:
    case BuildingAnchorType::FloorStuff:
      key = "no_correct_floor_anchor_build_notification_key";
      break;
    case BuildingAnchorType::WallStuff:
      key = "no_correct_wall_anchor_build_notification_key";
      break;
    default:
      break;
  }
  ShowBottomHint(Localize(GetWorld(), key));
}

void BuildingUI::OnMoveMode(const ::cairn::OnSetMoveMode& e) {
  NotificationView* down = _notificationDown.Get();
  if (down == nullptr) return;
  // Cancelled before IsMoving is tested, so the event that ends a move also removes the hint,
  // which would otherwise stay up because of DeactivateOnComplete below.
  down->Cancel();
  if (!e.IsMoving) return;
  NotificationViewData data;
  data.ShowTime = 1.0f;
  data.DelayTime = 1.0f;
  data.DeactivateOnComplete = false;
  down->Show(data, Localize(GetWorld(), "choose_where_to_move_build_notification_key"), NotificationType::None, nullptr,
             [] {});
}

void BuildingUI::OnRemoveBuild(const RemoveBuildEvent&) { ShowBuiltCount(nullptr); }

// The player's level feeds the build limits, so the slots are drawn again.
void BuildingUI::OnLevelUp(const LevelUpEvent&) {
  if (BuildModePanel* panel = _panel.Get()) panel->DrawSlots();
}

// Only the slots are redrawn; the craft panel keeps its fold until the next selection.
void BuildingUI::OnStorageChange(const StorageChangeEvent&) {
  if (BuildModePanel* panel = _panel.Get()) panel->DrawSlots();
}

// ---- installation ----

void SetBuildingUiAsBuildModeWindow(engine::World& world) {
  // Puts only the seam in place. The window itself is made when the manager first shows it or
  // forces a selection.
  BuildModeWindowSeam::Of(world).Current = std::make_shared<BuildingUiSeam>(world);
}

}  // namespace cairn::ui
