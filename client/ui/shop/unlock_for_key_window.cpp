/*
 * Runs the window of a locked object, from filling it in to unlocking. SetParameters keeps the
 * config, object id and unlockable of this opening, and the other methods work from those three.
 * Every route that can change the keys (an item added, an advert watched, the mini offer closed)
 * ends in UpdateKeyCountView, which reads the inventory again instead of adjusting the shown
 * number. Opening removes the keys and then unlocks; an advert first uses up one of the object's
 * adverts and then adds keys, with mail taking what the storage could not.
 */
#include "client/ui/shop/unlock_for_key_window.h"

#include "client/ads/advertisement_manager.h"
#include "client/resources/scene_names.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/find_definition.h"
#include "client/ui/shop/mini_offer_ui.h"
#include "client/ui/ui_windows_manager.h"
#include "client/world/objects/unlockable_object.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/location_objects_module_cmd.h"
#include "logic/commands/members/mail_storage_module_cmd.h"
#include "logic/commands/members/player_inventory_module_cmd.h"
#include "logic/commands/members/storages_module_cmd.h"
#include "logic/items/mail_storage_module.h"
#include "logic/items/player_inventory_module.h"
#include "logic/items/storages_module.h"
#include "logic/locations/location_objects_module.h"
#include "logic/survival/damage_events.h"

namespace cairn::ui {

// The listeners are added once for the life of the window, so they read the current config and
// object when tapped and need no renewal at each SetParameters.
void UnlockForKeyWindow::Awake() {
  if (engine::Button* open = _openButton.Get()) open->OnClick().AddListener([this] { OpenUnlockable(); });
  if (engine::Button* ads = _adsButton.Get()) ads->OnClick().AddListener([this] { TryShowAds(); });
  for (engine::Button* close : {_outsideClick.Get(), _closeButton.Get()}) {
    if (close != nullptr) close->OnClick().AddListener([this] { CloseWindow(); });
  }
}

// Follows events only while enabled; OnDisable must undo the same two. An item event that comes
// before SetParameters does no harm, since UpdateKeyCountView returns while there is no config.
void UnlockForKeyWindow::OnEnable() {
  hud::Follow<&UnlockForKeyWindow::OnDamage>(*this, true);
  hud::Follow<&UnlockForKeyWindow::OnItemAdd>(*this, true);
}

void UnlockForKeyWindow::OnDisable() {
  hud::Follow<&UnlockForKeyWindow::OnDamage>(*this, false);
  hud::Follow<&UnlockForKeyWindow::OnItemAdd>(*this, false);
}

void UnlockForKeyWindow::OnDamage(const PlayerDamageReceiveEvent& e) {
  if (!e.IsBuff) CloseWindow();
}

// The three fields are stored before the null check, so a null config also replaces the previous
// one and makes the later actions return early. The texts, icons and counts of the earlier opening
// then stay as they were drawn.
void UnlockForKeyWindow::SetParameters(const UnlockForKeyParameters& parameters) {
  engine::World& world = GetWorld();
  config_ = parameters.Config;
  objectId_ = parameters.ObjectId;
  unlockable_ = parameters.Unlockable;
  if (config_ == nullptr) return;
  const IDefinitions* defs = hud::Definitions(world);
  // Null when the definitions are missing or do not hold the id. The key icon then keeps its
  // sprite and its hint is set up as disabled, while counting goes on, as it uses the id alone.
  _keyResource = defs == nullptr ? nullptr : FindDefinition<GameItemDef>(*defs, config_->KeyResourceId);
  GameLocalization& texts = GameLocalization::Of(world);
  if (_rewardKeysCount) _rewardKeysCount->SetText("+" + std::to_string(config_->KeyAdsRewardCount));
  if (_windowTitle) _windowTitle->SetText(texts.Localize(config_->WindowTitle));
  if (_windowDescription) _windowDescription->SetText(texts.Localize(config_->WindowDescription));
  if (_windowRewardDescription) _windowRewardDescription->SetText(texts.Localize(config_->WindowRewardDescription));
  if (_unlockableIcon) _unlockableIcon->SetSprite(GameItemExtensions::TryLoadIcon(world, config_->UnlockableIconName));
  if (engine::Image* key = _keyIcon.Get()) {
    if (_keyResource != nullptr) key->SetSprite(GameItemExtensions::TryLoadIcon(world, *_keyResource));
    // Set up on every opening, not only when the key is found, so a hint left from an earlier
    // object's key does not stay active.
    key->GetGameObject().GetOrAddComponent<HintTouchHandler>().Setup(_keyResource, _keyResource != nullptr);
  }
  std::vector<std::string> rewards;
  // Without RewardsInfo the list stays empty and SetRewardIcons just clears the cells of the
  // previous object.
  if (config_->RewardsInfo) rewards.assign(config_->RewardsInfo->begin(), config_->RewardsInfo->end());
  SetRewardIcons(rewards);
  UpdateKeyCountView();
}

// Rebuilds the cells from nothing. The old ones go before the template and definitions are
// checked, so a failed rebuild leaves an empty container and not another object's rewards.
void UnlockForKeyWindow::SetRewardIcons(const std::vector<std::string>& ids) {
  engine::World& world = GetWorld();
  engine::RectTransform* container = _rewardElementContainer.Get();
  RewardElement* prototype = _rewardElementTemplate.Get();
  const IDefinitions* defs = hud::Definitions(world);
  if (container == nullptr) return;
  engine::Transform& root = container->GetTransform();
  // Runs from the last child to the first because DestroyImmediate shortens the list at once: with
  // three children it takes indexes 2, 1 and 0, and none is skipped.
  for (std::size_t k = root.ChildCount(); k > 0; --k) world.DestroyImmediate(root.GetChild(k - 1).GetGameObject());
  if (prototype == nullptr || defs == nullptr) return;
  for (const std::string& id : ids) {
    const GameItemDef* item = FindDefinition<GameItemDef>(*defs, id);
    RewardElement& cell = world.Instantiate(*prototype, &root);
    cell.GetGameObject().SetActive(true);
    // An unknown id still leaves its active cell in the row, without a reward or a hint.
    if (item == nullptr) continue;
    cell.SetReward(*item, std::string(), 1.0f, false);
    cell.GetGameObject().GetOrAddComponent<HintTouchHandler>().Setup(item, true);
  }
}

// Reads the cells back from the container's children, in their order, and passes over a child that
// has no RewardElement. No separate list has to be kept in step with SetRewardIcons.
std::vector<RewardElement*> UnlockForKeyWindow::RewardCells() const {
  std::vector<RewardElement*> cells;
  if (engine::RectTransform* container = _rewardElementContainer.Get()) {
    engine::Transform& root = container->GetTransform();
    for (std::size_t k = 0; k < root.ChildCount(); ++k) {
      if (auto* cell = root.GetChild(k).GetGameObject().GetComponent<RewardElement>()) cells.push_back(cell);
    }
  }
  return cells;
}

// Gives 0 when there are no commands or no config, which the callers treat like having no keys.
int32_t UnlockForKeyWindow::CountKeys() {
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd == nullptr || config_ == nullptr) return 0;
  return MemberOf<PlayerInventoryModuleCmd>(*cmd)->Count(config_->KeyResourceId);
}

void UnlockForKeyWindow::UpdateKeyCountView() {
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr || config_ == nullptr) return;
  // Adverts are counted for the pair of current scene and object id, the same pair ShowAdsCallBack
  // uses to take one away. The two must stay alike, or the button would show for a different
  // count.
  const int32_t adverts =
      MemberOf<LocationObjectsModuleCmd>(*cmd)->GetAdsForUnlockCount(SceneNames::Of(world).CurrentSceneName(), objectId_);
  if (_adsButton) _adsButton->GetGameObject().SetActive(adverts > 0);
  _playerKeyCount = CountKeys();
  // With 2 keys held and 5 needed the text reads "2/5"; the held number is not capped, so 7 keys
  // read "7/5".
  if (_keysCount) _keysCount->SetText(std::to_string(_playerKeyCount) + "/" + std::to_string(config_->KeyCountForUnlock));
}

void UnlockForKeyWindow::OpenUnlockable() {
  if (config_ == nullptr) return;
  // Counted afresh: keys spent since the last refresh must not reach the removal.
  _playerKeyCount = CountKeys();
  // Exactly enough keys is enough: with 5 needed, 4 lead to the mini offer and 5 go on to the
  // removal.
  if (_playerKeyCount < config_->KeyCountForUnlock) {
    ShowMiniOffer();
    return;
  }
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd == nullptr) return;
  // Taken into a local before CloseWindow, so the unlock at the end still works on the object this
  // opening was for. The keys are removed before Unlock is called.
  IUnlockableObject* unlockable = unlockable_;
  CloseWindow();
  MemberOf<PlayerInventoryModuleCmd>(*cmd).Remove(config_->KeyResourceId, config_->KeyCountForUnlock);
  if (unlockable != nullptr) unlockable->Unlock();
}

// Fills the offer with the config's entries, or with none when OfferInfo is absent. Get comes
// after Show, so the close handler is put on the window that was just asked for.
void UnlockForKeyWindow::ShowMiniOffer() {
  if (config_ == nullptr) return;
  MiniOfferUIParameters parameters;
  if (config_->OfferInfo) parameters.OfferInfo.assign(config_->OfferInfo->begin(), config_->OfferInfo->end());
  parameters.TitleKey = std::string(_minioferWindowTitleTextKey);
  parameters.DescriptionKey = std::string(_minioferWindowDescriptionTextKey);
  UiWindowsManager& windows = UiWindowsManager::Instance(GetWorld());
  windows.Show(parameters, true);
  // Set, not added: the refresh is there once however often the offer opens.
  if (MiniOfferUI* offer = windows.Get<MiniOfferUI>()) offer->OnClose = [this] { UpdateKeyCountView(); };
}

// Does nothing without an advertisement manager. The result comes later through ShowAdsCallBack,
// so no keys are given here.
void UnlockForKeyWindow::TryShowAds() {
  engine::World& world = GetWorld();
  if (!client::AdvertisementManager::HasInstance(world)) return;
  client::AdvertisementManager::Instance(world).ShowRewarded([this](bool success) { ShowAdsCallBack(success); }, "Keys",
                                                             "DefaultPlacement");
}

// The config is checked before the object's advert count is touched, so an advert is not used up
// when there is no key to give for it.
void UnlockForKeyWindow::ShowAdsCallBack(bool success) {
  if (!success || config_ == nullptr) return;
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  if (cmd == nullptr) return;
  // The keys only for an advert the object still had to give.
  if (MemberOf<LocationObjectsModuleCmd>(*cmd).TryDecreaseObjectAdsCount(SceneNames::Of(world).CurrentSceneName(), objectId_)) {
    AddKeys();
  } else {
    // The object had no advert left to give: the redraw brings the button in line with that count.
    UpdateKeyCountView();
  }
}

// Storage first, mail for the remainder. With a reward of 3 and room for 2, Add returns 2, rest is
// 1 and one key is mailed; when all 3 fit, rest is 0 and no mail is made.
void UnlockForKeyWindow::AddKeys() {
  Commands* cmd = hud::Facade(GetWorld());
  if (cmd == nullptr || config_ == nullptr) return;
  const int32_t added = MemberOf<StoragesModuleCmd>(*cmd).Add(0, config_->KeyResourceId, config_->KeyAdsRewardCount, 0, 1.0f);
  const int32_t rest = config_->KeyAdsRewardCount - added;
  if (rest > 0) {
    MemberOf<MailStorageModuleCmd>(*cmd).AddItem(MailItemRequest{config_->KeyResourceId, rest}, "", false, kMailLifetime, false);
  }
  UpdateKeyCountView();
}

void UnlockForKeyWindow::CloseWindow() { UiWindowsManager::Instance(GetWorld()).Hide<UnlockForKeyUI>(); }

}  // namespace cairn::ui
