/*
 * Shows the first-purchase gift and opens its view once the gift becomes claimable. Awake
 * subscribes to the logic's event; the handler starts ShowWhenClear on the window manager, which
 * waits for other windows to go and then shows the view. Redraw fills it from the first gift
 * definition and sets texts and clicks according to CanGet, which asks the logic afresh at each
 * call. The view must exist before the event comes, as nothing here looks for a gift that became
 * claimable earlier.
 */
#include "client/ui/shop/first_purchase_reward_view.h"

#include <string>

#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shell/shell_links.h"
#include "client/ui/shop/find_definition.h"
#include "client/ui/shop/premium_view_parts.h"
#include "client/ui/widget_steps.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/window_by_key.h"
#include "client/ui/window_keys.h"
#include "client/ui/yes_no_dialog.h"
#include "core/defs/definitions.h"
#include "core/events/logic_events.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/first_purchase_reward_module_cmd.h"
#include "logic/commerce/first_purchase_reward_module.h"
#include "logic/commerce/trader_defs.h"

namespace cairn::ui {
namespace {

using premium_parts::CountText;

// A key that resolves to no window counts as closed, so the waiting loops below cannot hang on it.
bool OpenByKey(engine::World& world, std::string_view key) {
  const WindowType type = WindowTypes::Of(world).Find(key);
  return type.IsWindow() && UiWindowsManager::Instance(world).IsActive(type);
}

// The view opens by itself once the windows it would cover are gone. It runs on the window
// manager, which stays live while the view is hidden.
async::Task<void> ShowWhenClear(UiWindowsManager& runner) {
  // The frame passed before the first test lets windows that open later in the event's own frame
  // be seen.
  engine::World& world = runner.GetWorld();
  co_await runner.WaitNextFrame();
  while (YesNoDialog::IsActive(world) || OpenByKey(world, window_keys::kLootBoxRewardWindow) || OpenByKey(world, window_keys::kPremiumRewardsPopUp))
    co_await runner.WaitNextFrame();
  // One window may open as another closes, so two more frames pass before the second round of
  // tests. That round looks again at the loot box and the premium rewards, and adds the mail and
  // the premium window.
  co_await runner.WaitFrames(2);
  while (OpenByKey(world, window_keys::kLootBoxRewardWindow) || OpenByKey(world, window_keys::kMailStorageUI) ||
         OpenByKey(world, window_keys::kPremiumRewardsPopUp) || OpenByKey(world, window_keys::kPremiumWindow))
    co_await runner.WaitNextFrame();
  co_await runner.WaitEndOfFrame();
  runner.Show<FirstPurchaseRewardView>();
}

}  // namespace

// The subscription lasts from Awake to OnDestroy, not from enable to disable, so a hidden view
// still hears the event.
void FirstPurchaseRewardView::Awake() { hud::Follow<&FirstPurchaseRewardView::OnNowCanGet>(*this, true); }

void FirstPurchaseRewardView::OnDestroy() { hud::Follow<&FirstPurchaseRewardView::OnNowCanGet>(*this, false); }

void FirstPurchaseRewardView::OnNowCanGet(const FirstPurchaseRewardNowCanGetEvent&) {
  UiWindowsManager& windows = UiWindowsManager::Instance(GetWorld());
  windows.StartRoutine(ShowWhenClear(windows));
}

void FirstPurchaseRewardView::Hide() { UiWindowsManager::Instance(GetWorld()).Hide<FirstPurchaseRewardView>(); }

bool FirstPurchaseRewardView::CanGet() const {
  Commands* cmd = hud::Facade(GetWorld());
  return cmd != nullptr && MemberOf<FirstPurchaseRewardModuleCmd>(*cmd)->CanGetReward();
}

// The back key does nothing while the gift waits to be claimed, in step with the blocker's empty
// click in Redraw.
void FirstPurchaseRewardView::HandleBackButton() {
  if (!CanGet()) Hide();
}

void FirstPurchaseRewardView::Redraw() {
  engine::World& world = GetWorld();
  const IDefinitions* defs = hud::Definitions(world);
  // Without definitions, or without a gift among them, the view keeps what it last showed, clicks
  // included.
  if (defs == nullptr) return;
  const auto all = defs->GetAll<FirstPurchaseRewardDefinition>();
  if (all.empty()) return;
  const FirstPurchaseRewardDefinition& def = *all.front();
  GameLocalization& texts = GameLocalization::Of(world);
  if (engine::Image* image = _mainImage.Get()) {
    // An empty image name and an icon that fails to load end alike: the sprite is null and the
    // picture is switched off.
    auto sprite = def.Image.empty() ? nullptr : GameItemExtensions::TryLoadIcon(world, def.Image);
    image->SetEnabled(sprite != nullptr);
    image->SetSprite(std::move(sprite));
  }
  std::size_t i = 0;
  for (const auto& reward : def.Rewards) {
    const GameItemDef* item = FindDefinition<GameItemDef>(*defs, reward.Key);
    // Each list is checked against its own length, because the view may have fewer slots than the
    // gift has rewards. With three rewards and two image slots, the third reward draws no icon but
    // still gets its count if _rewardCounts has three entries.
    if (i < _rewardImages.size() && _rewardImages[i]) _rewardImages[i]->SetSprite(GameItemExtensions::LoadIcon(world, item));
    if (i < _rewardsTouches.size() && _rewardsTouches[i]) {
      _rewardsTouches[i]->_item = item;
      _rewardsTouches[i]->_backgroundAlpha = 1.0f;
    }
    if (i < _rewardTitles.size() && i < def.RewardsTitleKeys.size()) SetLabel(_rewardTitles[i], texts.TryLocalize(def.RewardsTitleKeys[i]));
    if (i < _rewardCounts.size()) SetLabel(_rewardCounts[i], CountText(reward.Value));
    ++i;
  }
  // Read once, so that the texts and the clicks set below agree with each other.
  const bool canGet = CanGet();
  SetLabel(_buttonText, texts.TryLocalize(canGet ? def.GetButtonKey : def.PurchaseButtonKey));
  SetLabel(_titleText, texts.TryLocalize(canGet ? def.GetDescriptionKey : def.PurchaseDescriptionKey));
  if (canGet) {
    ReplaceClick(_button, [this, &world] {
      // The facade is fetched again at the click, which may come long after the drawing.
      if (Commands* cmd = hud::Facade(world)) MemberOf<FirstPurchaseRewardModuleCmd>(*cmd).ClaimReward();
      (void)ShowWindowByKey(world, window_keys::kMailStorageUI, "the first-purchase gift's claim");
      Hide();
    });
    // The empty handler replaces the closing one that an earlier draw may have set, so a tap
    // outside no longer leaves the view.
    ReplaceClick(_modalblockerButton, {});
  } else {
    ReplaceClick(_button, [this, &world] {
      OpenShopWithType(world, Shop::ShopType::Equip);
      Hide();
    });
    ReplaceClick(_modalblockerButton, [this] { Hide(); });
  }
}

}  // namespace cairn::ui
