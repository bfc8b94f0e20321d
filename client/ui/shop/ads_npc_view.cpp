/*
 * Shows what the advert character's video can give and starts that video on request. Start wires
 * the two buttons and fills the cells once, from the possible drop named in the module's settings
 * and from the player's current health. Watch closes the window first and then either shows the
 * rewarded video or explains with a dialog why nothing plays. This code does not grant the reward;
 * it only passes the reward kind along with the placement.
 */
#include "client/ui/shop/ads_npc_view.h"

#include <string>

#include "client/ads/advertisement_manager.h"
#include "client/ads/advertisement_types.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/find_definition.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/yes_no_dialog.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/ads_npc_module_cmd.h"
#include "logic/commands/members/drop_module_cmd.h"
#include "logic/commands/members/player_stat_module_cmd.h"
#include "logic/progression/ads_npc_module.h"
#include "logic/survival/player_stats.h"

namespace cairn::ui {

void AdsNpcView::Start() {
  if (engine::Button* close = _closeButton.Get()) {
    close->OnClick().AddListener([this] { UiWindowsManager::Instance(GetWorld()).Destroy<AdsNpcView>(); });
  }
  if (engine::Button* watch = _showAdsButton.Get()) watch->OnClick().AddListener([this] { Watch(); });
  FillRewards();
}

void AdsNpcView::FillRewards() {
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  const IDefinitions* defs = hud::Definitions(world);
  if (cmd == nullptr || defs == nullptr) return;
  const auto& drops = MemberOf<DropModuleCmd>(*cmd)->GetAllPossibleDrop(AdsNpcModule::SettingsOf(*defs).DropId);
  // The first three cells belong to the drop; the loop is also bounded by _rewards, so a template
  // with fewer cells is accepted.
  for (std::size_t k = 0; k < 3 && k < _rewards.size(); ++k) {
    RewardElement* cell = _rewards[k].Get();
    if (cell == nullptr) continue;
    // A drop with fewer items leaves its other cells hidden.
    const GameItemDef* item = k < drops.size() ? FindDefinition<GameItemDef>(*defs, drops[k].Id) : nullptr;
    cell->GetGameObject().SetActive(item != nullptr);
    // A non-null item implies that k is inside drops, which is what makes reading drops[k] valid
    // here.
    if (item != nullptr) cell->SetReward(*item, drops[k].Count, 1.0f);
  }
  if (_rewards.size() > 3 && _rewards[3]) {
    const float maxHealth = MemberOf<PlayerStatModuleCmd>(*cmd)->GetStatValue(Stats::MaxHealth);
    const float health = MemberOf<PlayerStatModuleCmd>(*cmd)->GetStatValue(Stats::Health);
    // The check for a positive maximum comes first and guards the division. Health 70 of 100 gives
    // 0.7 and shows the cell; 80 of 100 is not below the limit and hides it.
    const bool low = maxHealth > 0 && health / maxHealth < kLowHealth;
    _rewards[3]->GetGameObject().SetActive(low);
  }
}

void AdsNpcView::Watch() {
  engine::World& world = GetWorld();
  // The window is given up before anything else happens, so the rest works on the local world
  // reference and touches no member.
  UiWindowsManager::Instance(world).Destroy<AdsNpcView>();
  Commands* cmd = hud::Facade(world);
  // HasInstance is asked first, so the manager is reached through Instance only when there is one.
  const bool ready = client::AdvertisementManager::HasInstance(world) &&
                     client::AdvertisementManager::Instance(world).IsRewardedPlacementReady("DefaultPlacement");
  // A missing command facade counts as not ready and also ends in the dialog; the null test has to
  // stay ahead of MemberOf.
  if (ready && cmd != nullptr && MemberOf<AdsNpcModuleCmd>(*cmd)->CanWatch()) {
    client::AdvertisementManager::Instance(world).ShowRewarded(client::VideoReward::AdsNpc, "DefaultPlacement");
    return;
  }
  GameLocalization& texts = GameLocalization::Of(world);
  YesNoDialog::Show(world, texts.Localize("adsNpc_sleep_title"), texts.Localize("adsNpc_sleep_description"), texts.Localize("ok_key"));
}

}  // namespace cairn::ui
