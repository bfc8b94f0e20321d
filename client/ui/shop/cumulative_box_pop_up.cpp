/*
 * Shows a shop box whose reward slots unlock one after another as experience accumulates, and
 * animates slots that were newly unlocked or just bought. SetParameters does the main work: it
 * checks the entry, grows a reusable list of cells, fills them from the shop's slots and works out
 * the progress towards the next slot. A purchase event only raises a flag, which OnUpdate turns
 * into the cell animations once no yes/no dialog is open. The cells run their animations as tweens
 * tagged with the cell itself, so that one call can stop them all.
 */
#include "client/ui/shop/cumulative_box_pop_up.h"

#include "client/events/heard_client_events.h"
#include "client/events/in_game_event_manager.h"
#include "client/ui/hints/hint_view.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/widget_steps.h"
#include "client/ui/shop/shop_elements.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/ui_extensions.h"
#include "client/ui/ui_windows_manager.h"
#include "client/ui/yes_no_dialog.h"
#include "core/defs/definitions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "logic/commands/commands_member.h"
#include "logic/commands/members/shop_module_cmd.h"
#include "logic/commands/members/special_offer_module_cmd.h"
#include "logic/commerce/shop_module.h"
#include "platform/text/composite_format.h"

namespace cairn::ui {
namespace {





}  // namespace

// ---- the slot cell ----

bool CumulativeBoxRewardElement::IsActive() const { return GetGameObject().ActiveSelf(); }

// Every tween a cell starts carries the cell as its id, including those started from completion
// callbacks. A new tween needs the same id, or it would outlive this call and call back into the
// cell.
void CumulativeBoxRewardElement::KillTweens() { engine::Tweens::Of(GetWorld()).Kill(this); }

void CumulativeBoxRewardElement::OnDisable() { KillTweens(); }

void CumulativeBoxRewardElement::SetPicturesAlpha(float alpha) {
  if (_itemImg) UIExtensions::ChangeAlpha(*_itemImg, alpha);
  if (_rarityImage) UIExtensions::ChangeAlpha(*_rarityImage, alpha);
}

// Cells are reused for other slots, so every overlay is set again here, including the check box,
// the blink and the moving lock that earlier animations may have left on. IsLocked is kept because
// the purchase animation later stops at the first locked cell.
void CumulativeBoxRewardElement::SetReward(const GameItemDef* item, int count, float alpha, bool isLocked) {
  engine::World& world = GetWorld();
  IsLocked = isLocked;
  unlocking_ = false;
  if (HintTouchHandler* hint = _hintTouchHandler.Get()) hint->Setup(item, true);
  if (engine::Image* image = _itemImg.Get()) {
    image->SetEnabled(true);
    image->SetSprite(GameItemExtensions::LoadIcon(world, item));
  }
  if (engine::Text* label = _countLabel.Get()) {
    label->SetText(std::to_string(count));
    // A single item shows no number: a count of 1 hides the label, 5 shows it.
    label->SetEnabled(count > 1);
  }
  if (_iconLock) _iconLock->SetEnabled(isLocked);
  if (_blink) _blink->SetEnabled(false);
  if (_checkBox) _checkBox->SetEnabled(false);
  if (_iconLockToAnimation) _iconLockToAnimation->SetEnabled(false);
  const IDefinitions* defs = hud::Definitions(world);
  if (item != nullptr && defs != nullptr && _rarityImage) GameItemExtensions::SetupRarity(*defs, *item, _rarityImage.Get());
  SetPicturesAlpha(alpha);
}

// Clears what the previous use left running before SetReward fills the cell again. The group's
// alpha follows the object's active flag, so SetParameters sets that flag first.
void CumulativeBoxRewardElement::ResetReward() {
  StopAllRoutines();
  KillTweens();
  if (_canvasGroup) _canvasGroup->SetAlpha(GetGameObject().ActiveSelf() ? 1.0f : 0.0f);
  if (HintTouchHandler* hint = _hintTouchHandler.Get()) hint->Setup(nullptr, false);
}

// Unlike ResetReward, this leaves running tweens and the hint alone.
void CumulativeBoxRewardElement::ResetCanvasGroup(float value) {
  StopAllRoutines();
  if (_canvasGroup) _canvasGroup->SetAlpha(value);
}

// After the delay the pictures jump to full alpha, fade to endAlpha within one step, and then the
// check box appears. Both tweens carry the cell's id, so killing them during the delay or the fade
// also keeps the check box from appearing.
void CumulativeBoxRewardElement::ShowPurchaseAnimation(float delay, float endAlpha) {
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  const float step = _animationStepDuration;
  tweens.DelayedCall(delay, [this, &tweens, step, endAlpha] {
    SetPicturesAlpha(1.0f);
    tweens.Value<float>(1.0f, endAlpha, step, [this](float alpha) { SetPicturesAlpha(alpha); })
        .SetId(this)
        .OnComplete([this] {
          if (_checkBox) _checkBox->SetEnabled(true);
        });
  }).SetId(this);
}

// Plays a chain in which each part lasts one step: after the initial delay the lock shakes, then
// it moves off and fades, then the pictures brighten from startAlpha to full, and finally the
// blink crosses the cell. Running tweens are killed first so that two chains do not work on the
// same pictures.
void CumulativeBoxRewardElement::ShowUnlockAnimation(float startAlpha) {
  KillTweens();
  unlocking_ = true;
  SetPicturesAlpha(startAlpha);
  engine::Image* lock = _iconLockToAnimation.Get();
  if (lock == nullptr) return;
  // An earlier run left the moving lock shifted by its offset, so it starts again from the place
  // of the fixed lock.
  if (_iconLock) lock->GetTransform().SetLocalPosition(_iconLock->GetTransform().LocalPosition());
  lock->SetEnabled(true);
  // The fade at the end of an earlier run took the alpha to 0; white makes the lock visible again.
  lock->SetColor(engine::Color::White());
  engine::Tweens& tweens = engine::Tweens::Of(GetWorld());
  const float step = _animationStepDuration;
  engine::Transform& lockTransform = lock->GetTransform();
  tweens.ShakeRotation(lockTransform, step, _unlockShakeRotation, _unlockShakeVibrato, 90.0f, true)
      .SetDelay(_unlockAnimationDelay)
      .SetId(this)
      .OnComplete([this, &tweens, lock, step, startAlpha] {
        engine::Transform& t = lock->GetTransform();
        tweens.LocalMove(t, t.LocalPosition() + _iconLockMovePositionOffset, step).SetId(this);
        tweens.Fade(*lock, 0.0f, step).SetId(this);
        // The delay of one step holds the brightening back until the lock has finished moving and
        // fading, since all three are started together.
        tweens.Value<float>(startAlpha, 1.0f, step, [this](float alpha) { SetPicturesAlpha(alpha); })
            .SetDelay(step)
            .SetId(this)
            .OnComplete([this, &tweens, step] {
              engine::Image* blink = _blink.Get();
              if (blink == nullptr) return;
              blink->SetEnabled(true);
              blink->GetTransform().SetLocalPosition(_startBlinkPosition);
              tweens.LocalMove(blink->GetTransform(), _endBlinkPosition, step).SetId(this).OnComplete([blink] { blink->SetEnabled(false); });
            });
      });
}

// ---- the pop-up ----

void CumulativeBoxPopUp::Awake() {
  ReplaceClick(_modalBlocker, [this] { DisableWindow(); });
  ReplaceClick(_crossButton, [this] { DisableWindow(); });
}

void CumulativeBoxPopUp::OnEnable() {
  PopUp::OnEnable();
  // Purchases are followed only while the window is enabled; OnDisable has to undo this with the
  // same handler.
  hud::Follow<&CumulativeBoxPopUp::OnPurchase>(*this, true);
  ShowWindow();
}

void CumulativeBoxPopUp::OnDisable() {
  hud::Follow<&CumulativeBoxPopUp::OnPurchase>(*this, false);
  PopUp::OnDisable();
}

void CumulativeBoxPopUp::Close() {
  // An inactive window is left alone, so SetParameters can call this whether or not the window is
  // on screen.
  if (GetGameObject().ActiveInHierarchy()) UiWindowsManager::Instance(GetWorld()).Hide<CumulativeBoxPopUp>();
}

bool CumulativeBoxPopUp::IsAvailable(const ShopResource& resource) const {
  return ShopUiExtensions::IsAvailable(GetWorld(), resource, _specialOfferConfig);
}

void CumulativeBoxPopUp::SetupLimit() {
  Commands* cmd = hud::Facade(GetWorld());
  ShopItemLimit* limit = _limit.Get();
  if (_resource == nullptr || cmd == nullptr || limit == nullptr) return;
  const int32_t n = MemberOf<ShopModuleCmd>(*cmd)->GetCurrentBuyLimit(_resource->Id);
  // A limit below 1 yields an empty text, while 3 is formatted into the ribbon's localized phrase.
  const std::string text = n < 1 ? std::string() : GameLocalization::Of(GetWorld()).LocalizeFormat(_limitRibbonKey, {FormatArg(n)});
  limit->SetupLimit(_resource->SpecialOffer, text);
}

// Can be called again for another entry: flags, handlers, cells and labels are all set anew. The
// resource is kept as a pointer and is also captured by reference in the buy button's handler, so
// it has to stay alive as long as the window may use it.
void CumulativeBoxPopUp::SetParameters(const Data& parameters) {
  engine::World& world = GetWorld();
  Commands* cmd = hud::Facade(world);
  const IDefinitions* defs = hud::Definitions(world);
  _needShowPurchaseAnimation = false;
  _setUpStopped = false;
  _resource = parameters.Resource;
  _specialOfferConfig = parameters.SpecialOfferConfig;
  // The null tests must precede IsAvailable, which dereferences the resource.
  if (_resource == nullptr || cmd == nullptr || defs == nullptr || !IsAvailable(*_resource)) {
    // Gone from the shop: the pop-up stays closed rather than showing a stale entry.
    _setUpStopped = true;
    Close();
    return;
  }
  const ShopResource& entry = *_resource;
  GameLocalization& texts = GameLocalization::Of(world);
  ReplaceClick(_closeBtn, [this] { DisableWindow(); });
  ReplaceClick(_buyBtn, [&world, &entry] { ShopUiExtensions::TryPurchase(world, entry, true, false); });
  const auto& shop = MemberOf<ShopModuleCmd>(*cmd);
  const auto slots = shop->GetCumulativeBoxSlots(entry.Id);
  CumulativeBoxRewardElement* prototype = _elementTemplate.Get();
  engine::ScrollRect* scroll = _elementsScrollRect.Get();
  if (prototype != nullptr && scroll != nullptr && scroll->Content() != nullptr) {
    // The list only grows. With five cells from an earlier box and three slots now, the loop
    // further down hides the last two.
    while (_elements.size() < slots.size()) {
      CumulativeBoxRewardElement& cell = world.Instantiate(*prototype, &scroll->Content()->GetTransform());
      _elements.emplace_back(cell);
    }
  }
  int32_t sum = 0;
  const CumulativeBoxSlot* next = nullptr;
  std::size_t unlocked = 0;
  // Counts up to the first locked slot, which becomes the next one to reach; this relies on the
  // unlocked slots coming first. With slots costing 100, 200 and 300 and the first two unlocked,
  // sum is 300, unlocked is 2 and next is the third.
  for (const auto& [slot, isUnlocked] : slots) {
    if (!isUnlocked) {
      next = slot;
      break;
    }
    sum += slot->XpAbs;
    ++unlocked;
  }
  const IReadOnlyShopElement* record = shop->GetShopResourceData(entry.Id);
  const float accumulated = record == nullptr ? 0.0f : record->AccumulatedExp;
  const float lastShown = record == nullptr ? 0.0f : record->LastShowedAccumulatedExp;
  int32_t running = 0;
  for (std::size_t i = 0; i < _elements.size(); ++i) {
    CumulativeBoxRewardElement& cell = *_elements[i];
    cell.GetGameObject().SetActive(i < slots.size());
    cell.ResetReward();
    if (i >= slots.size()) continue;
    const auto& [slot, isUnlocked] = slots[i];
    const GameItemDef* item = nullptr;
    defs->TryGetValue(slot->ItemId, item);
    cell.SetReward(item, slot->Count, isUnlocked ? 1.0f : 1.0f / 3.0f, !isUnlocked);
    running += slot->XpAbs;
    // Animates only slots whose threshold lies above the experience last shown. With costs 100,
    // 200 and 300 the running thresholds are 100, 300 and 600; if 100 was last shown and 350 is
    // accumulated, the first slot stays still, the second animates and the third is still locked.
    if (isUnlocked && lastShown < accumulated && lastShown < static_cast<float>(running)) cell.ShowUnlockAnimation(1.0f / 3.0f);
  }
  SetLabel(_unlockedRewardsText, texts.LocalizeFormat("cumulative_box_unlocked_rewards_key",
                                                     {FormatArg(static_cast<int>(unlocked)), FormatArg(static_cast<int>(slots.size()))}));
  SetShown(_closeBtn, entry.IsInternal);
  SetShown(_crossButton, !entry.IsInternal);
  SetShown(_buyBtn, true);
  SetLabel(_titleText, ShopUiExtensions::GetTitleText(world, entry));
  SetLabel(_hasLockedRewardsText, texts.TryLocalize("cumulative_box_in_progress_description_key"));
  SetLabel(_allUnlockedText, texts.TryLocalize("cumulative_box_all_rewards_unlocked_description_key"));
  if (next != nullptr) {
    SetShown(_allUnlockedPanel, false);
    SetShown(_hasLockedRewardsPanel, true);
    // Only the part beyond the unlocked slots counts: 350 accumulated with 300 used up leaves 50
    // towards the next slot.
    const float progress = accumulated - static_cast<float>(sum);
    SetLabel(_accumulatedExpText, texts.LocalizeFormat("cumulative_box_accumulated_exp_key", {FormatArg(progress), FormatArg(next->XpAbs)}));
    // A slot that costs nothing shows a full bar instead of dividing by zero; 50 of 300 fills
    // about a sixth.
    if (_expProgressBar) _expProgressBar->SetFillAmount(next->XpAbs == 0 ? 1.0f : progress / static_cast<float>(next->XpAbs));
    if (CumulativeBoxRewardElement* nextCell = _nextRewardElement.Get()) {
      const GameItemDef* item = nullptr;
      defs->TryGetValue(next->ItemId, item);
      // This preview of the coming reward is drawn at full alpha and without the lock, although
      // its cell in the list is dimmed and locked.
      nextCell->SetReward(item, next->Count, 1.0f, false);
    }
  } else {
    SetShown(_allUnlockedPanel, true);
    SetShown(_hasLockedRewardsPanel, false);
  }
  // Both experience figures were copied into locals before this call, so a change it makes to the
  // record cannot alter the animations chosen above.
  MemberOf<ShopModuleCmd>(*cmd).ProcessShowCumulativePopUp(entry.Id);
  // Nothing reached yet: the box would be paid for nothing.
  if (_buyBtn) _buyBtn->SetInteractable(IsAvailable(entry) && unlocked > 0);
  SetLabel(_buyBtnText, ShopUiExtensions::GetBuyText(world, entry));
  if (ShopItemRibbon* ribbon = _ribbon.Get()) ribbon->Setup(entry.SpecialOffer);
  if (_limit) SetupLimit();
  if (InGameEventManager* events = hud::Events(world)) events->PushEvent(ViewShopItemEvent{entry.Id, parameters.IsByOffer});
}

void CumulativeBoxPopUp::OnPurchase(const PurchaseElementEvent& e) {
  // Events for other shop entries are ignored; the match is by Id, not by address.
  if (_resource == nullptr || e.Resource.Id != _resource->Id) return;
  SetShown(_buyBtn, false);
  _needShowPurchaseAnimation = true;
}

void CumulativeBoxPopUp::OnUpdate() {
  // The flag stays raised while a dialog is open, so the animation is postponed rather than lost.
  if (!_needShowPurchaseAnimation || YesNoDialog::IsActive(GetWorld())) return;
  _needShowPurchaseAnimation = false;
  float delay = 0;
  for (auto& ref : _elements) {
    CumulativeBoxRewardElement* cell = ref.Get();
    // Stops at the first locked or hidden cell, as the unlocked ones lead the list. Three unlocked
    // cells start at delays of 0, 0.3 and 0.6.
    if (cell == nullptr || cell->IsLocked || !cell->IsActive()) break;
    cell->ShowPurchaseAnimation(delay, 1.0f / 3.0f);
    delay += 0.3f;
  }
}

}  // namespace cairn::ui
