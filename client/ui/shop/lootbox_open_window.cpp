/*
 * Opens loot boxes that the player already owns. A box from the mail is opened by command at once
 * and its items are played in the reward window; a box from the inventory first fills this window,
 * and the command waits for the open button. The window doesn't know where its box lies: it holds
 * a callback that performs the opening and returns the items, or nothing.
 */
#include "client/ui/shop/lootbox_open_window.h"

#include "client/core/game_core.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/hud/loot_box_reward_window.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/loot_box_grid.h"
#include "client/ui/widget_steps.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "core/defs/definitions.h"
#include "core/events/logic_events.h"
#include "engine/scene/world.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/drop_module_cmd.h"
#include "logic/commands/members/loot_box_module_system_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"

namespace cairn::ui {
namespace {


// Shows the reward window playing the box's items; false when it cannot be had.
bool PlayInRewardWindow(engine::World& world, const LootBoxDef& def, const LootBoxResult& items, std::function<void()> onComplete) {
  // On a null window the function returns early and onComplete is dropped without being called, so
  // nothing essential may depend on it.
  auto* reward = WindowByKey<loot_box::LootBoxRewardWindow>(world, window_keys::kLootBoxRewardWindow, "a loot box's opening");
  if (reward == nullptr) return false;
  UiWindowsManager::Instance(world).Show(reward->OwnWindowType());
  reward->StartAnim(def, items, std::move(onComplete));
  return true;
}

}  // namespace

void LootboxOpenWindow::OpenFromMailStorage(engine::World& world, const LootBoxDef& def, int mailStorageIndex) {
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr) return;
  // The command runs before the reward window is looked up, so the box is already opened even if
  // the animation can't be shown.
  const Nullable<LootBoxResult> items = MemberOf<LootBoxModuleSystemCmd>(*cmd).OpenFromMail(mailStorageIndex);
  if (!items) return;
  PlayInRewardWindow(world, def, *items, nullptr);
}

void LootboxOpenWindow::OpenFromInventory(engine::World& world, int storageIndex, int stackIndex) {
  Commands* cmd = hud::Facade(world);
  const IDefinitions* defs = hud::Definitions(world);
  if (cmd == nullptr || defs == nullptr) return;
  // The definition is looked up by the stack's item hash as a LootBoxDef; any other item fails the
  // lookup and ends in the warning.
  const GameItemsStack& stack = MemberOf<StoragesModuleCmd>(*cmd)->GetAt(storageIndex, stackIndex);
  const LootBoxDef* def = nullptr;
  if (!defs->TryGetValue(stack.ItemHash.Value, def)) {
    world.Log().LogWarning("[LootboxOpenWindow] the stack " + std::to_string(stackIndex) + " of storage " +
                           std::to_string(storageIndex) + " holds no loot box");
    return;
  }
  auto& window = UiWindowsManager::Instance(world).GetOrCreate<LootboxOpenWindow>();
  // This runs later, on the button press, so it captures the indices by value and asks for the
  // facade again instead of keeping the one found above.
  window.Show(*def, [&world, storageIndex, stackIndex]() -> Nullable<LootBoxResult> {
    Commands* facade = hud::Facade(world);
    if (facade == nullptr) return {};
    return MemberOf<LootBoxModuleSystemCmd>(*facade).OpenFromStorage(storageIndex, stackIndex);
  });
  UiWindowsManager::Instance(world).Show<LootboxOpenWindow>();
  window.ShowWindow();
}

void LootboxOpenWindow::Show(const LootBoxDef& def, GetDrop getDrop) {
  engine::World& world = GetWorld();
  // Only the address is kept, so the definition must outlive its use by this window.
  _def = &def;
  _getDropAction = std::move(getDrop);
  SetupState(LootboxStates::Start);
  SetLabel(_titleText, ShopUiExtensions::GetTitleText(world, def));
  SetLabel(_descriptionWrapper, GameLocalization::Of(world).TryLocalize(def.GetDescriptionKey()));
  if (RewardElement* box = _lootBoxElement.Get()) {
    box->SetReward(GameItemExtensions::LoadIcon(world, static_cast<const IWithIconItem&>(def)), std::string(), 1.0f, false);
  }
  // The id is copied because the grid keeps the callback; the lambda then needs neither this
  // window nor the definition.
  const std::string dropId = def.DropId;
  if (LootBoxGrid* grid = _lootBoxGrid.Get()) {
    grid->Show([&world, dropId] {
      Commands* cmd = hud::Facade(world);
      return cmd == nullptr ? List<DropModule::PossibleDropResult>{} : MemberOf<DropModuleCmd>(*cmd)->GetAllPossibleDropWithLimitChecks(dropId);
    });
    grid->RedrawGrid();
  }
  ReplaceClick(_closeBtn, [this] { Hide(); });
}

// Each button gets its click only in the state that shows it. In OpenInProcess both are hidden,
// which leaves no way to start a second opening.
void LootboxOpenWindow::SetupState(LootboxStates state) {
  _state = state;
  SetShown(_openButton, state == LootboxStates::Start);
  SetShown(_okButton, state == LootboxStates::OpenEnd);
  if (state == LootboxStates::Start) ReplaceClick(_openButton, [this] { OpenBox(); });
  if (state == LootboxStates::OpenEnd) ReplaceClick(_okButton, [this] { Hide(); });
}

void LootboxOpenWindow::Hide() { DisableWindow(); }

void LootboxOpenWindow::OpenBox() {
  engine::World& world = GetWorld();
  if (_def == nullptr || !_getDropAction) return;
  const Nullable<LootBoxResult> items = _getDropAction();
  if (items) {
    // The callback captures the world and not this window, which is hidden right after and may be
    // gone when the animation ends. The mail event is sent only then, so its listeners refresh
    // after the items have been seen.
    PlayInRewardWindow(world, *_def, *items, [&world] {
      if (GameCore* core = GameCore::Instance(world); core != nullptr && core->HasGameEvents()) {
        core->GameEvents().PushEvent(MailStorageUpdatedEvent{});
      }
    });
  }
  // Closes whether or not the command gave items; a failed opening simply ends without an
  // animation.
  Hide();
}

}  // namespace cairn::ui
