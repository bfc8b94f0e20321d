/*
 * Fills the pop-up from an offer, claims it on the action button and gives the caller a task that
 * ends when the window goes inactive. Setup binds the buttons, and the purchase event for an offer
 * with a store entry, then shows the window; OnDisable unbinds and completes the task.
 * HandleActionButton splits by price: coin and free claims are settled at once, while a store
 * purchase only starts there and ends in OnPurchase. A claim that cannot go through reveals the
 * close button.
 */
#include "client/ui/shop/external_offer_pop_up.h"

#include "client/offers/external_offer_config.h"
#include "client/offers/external_offer_system.h"
#include "client/ui/hud/hud_facade.h"
#include "client/ui/hud/hud_reach.h"
#include "client/ui/quests/reward_element.h"
#include "client/ui/shell/game_item_extensions.h"
#include "client/ui/shell/game_localization.h"
#include "client/ui/shop/find_definition.h"
#include "client/ui/shop/shop_ui_extensions.h"
#include "client/ui/template_parts.h"
#include "core/defs/definitions.h"
#include "core/defs/item_defs.h"
#include "engine/app/application.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "logic/commerce/shop_defs.h"
#include "logic/commerce/shop_module.h"

namespace cairn::ui {
namespace {

void SetOfferText(const engine::Ref<engine::Text>& target, const std::string& text) {
  if (engine::Text* label = target.Get()) label->SetText(text);
}

// Changes only A to Z, whatever the locale; the bytes of multi-byte UTF-8 characters pass
// unchanged.
char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Null for a free or coin offer, without definitions, or for an id with no entry, so callers also
// use it to ask whether there is an entry to buy.
const ShopResource* OfferInAppEntry(engine::World& world, const ExternalOfferModel& offer) {
  const auto* price = dynamic_cast<const ExternalOfferInAppPrice*>(offer.Price().get());
  const IDefinitions* defs = hud::Definitions(world);
  return price == nullptr || defs == nullptr ? nullptr : FindDefinition<ShopResource>(*defs, price->ShopResourceId());
}

}  // namespace

// Copies only the template's references and sibling flag. The offer, task source, listener ids and
// follow flag start empty, so a clone does not try to remove listeners its original registered.
ExternalOfferPopUp::ExternalOfferPopUp(const ExternalOfferPopUp& original)
    : UiWindow(original),
      _actionBtn(original._actionBtn),
      _closeBtn(original._closeBtn),
      _titleText(original._titleText),
      _descriptionText(original._descriptionText),
      _actionBtnText(original._actionBtnText),
      _discountText(original._discountText),
      _rewardElements(original._rewardElements),
      _rewardNames(original._rewardNames),
      _discountObject(original._discountObject),
      _ignoreAsSibling(original._ignoreAsSibling) {}

ExternalOfferPopUp::~ExternalOfferPopUp() = default;

std::string ExternalOfferPopUp::ToSentenceCase(const std::string& text) {
  if (text.empty()) return text;
  std::string sentence = text;
  for (char& c : sentence) c = AsciiLower(c);
  sentence[0] = AsciiUpper(sentence[0]);
  return sentence;
}

async::Task<void> ExternalOfferPopUp::Setup(const ExternalOfferModel& offer) {
  engine::World& world = GetWorld();
  // Drops the listeners of an earlier Setup; otherwise one click would run the action twice.
  Unbind();
  _offer = &offer;
  // Releases whoever still awaits an earlier Setup before its source is replaced.
  if (_closeTcs) _closeTcs->TrySetResult();
  _closeTcs.emplace();
  const std::string id = offer.Id().value_or("");
  GameLocalization& texts = GameLocalization::Of(world);
  SetOfferText(_titleText, texts.TryLocalize(id + "_title_key"));
  SetOfferText(_descriptionText, texts.TryLocalize(id + "_desc_key"));
  if (const auto* coins = dynamic_cast<const ExternalOfferImperialsPrice*>(offer.Price().get())) {
    SetOfferText(_actionBtnText, std::to_string(coins->Amount()));
  } else {
    SetOfferText(_actionBtnText, texts.TryLocalize(id + "_btn_key"));
  }
  SetupRewards();
  if (engine::GameObject* discount = _discountObject.Get()) discount->SetActive(false);
  SetOfferText(_discountText, "");
  if (engine::Button* action = _actionBtn.Get()) actionListener_ = action->OnClick().AddListener([this] { HandleActionButton(); });
  SetupCloseButton();
  // Followed only when the entry is found, since OnPurchase compares against it; following_
  // remembers this for Unbind.
  if (OfferInAppEntry(world, offer) != nullptr) {
    hud::Follow<&ExternalOfferPopUp::OnPurchase>(*this, true);
    following_ = true;
  }
  ShowWindow();
  return _closeTcs->GetTask();
}

void ExternalOfferPopUp::SetupRewards() {
  if (_rewardElements.empty() || !_offer->Rewards() || _offer->Rewards()->empty()) return;
  engine::World& world = GetWorld();
  const IDefinitions* defs = hud::Definitions(world);
  GameLocalization& texts = GameLocalization::Of(world);
  const std::vector<ExternalOfferRewardModel>& rewards = *_offer->Rewards();
  const std::size_t elements = _rewardElements.size();
  for (std::size_t i = 0; i < elements; ++i) {
    RewardElement* cell = _rewardElements[i].Get();
    if (cell == nullptr) continue;
    cell->GetGameObject().SetActive(i < rewards.size());
    if (i >= rewards.size()) continue;
    // With 5 rewards and 3 cells, cells 0 and 1 show a reward each and cell 2 stands for the other
    // 5 - 3 + 1 = 3. A template with a single cell shows the first reward instead of a count.
    if (rewards.size() > elements && i == elements - 1 && elements > 1) {
      cell->SetMoreReward(static_cast<int>(rewards.size() - elements + 1));
      continue;
    }
    const ExternalOfferRewardModel& reward = rewards[i];
    const std::string amount = reward.Amount == 1 ? std::string() : std::to_string(reward.Amount);
    const std::string rewardId = reward.Id.value_or("");
    engine::Text* name = i < _rewardNames.size() ? _rewardNames[i].Get() : nullptr;
    if (defs == nullptr) continue;
    // Looked up as a game item first, so an id known as both an item and a shop entry shows the
    // item.
    if (const GameItemDef* item = FindDefinition<GameItemDef>(*defs, rewardId)) {
      cell->SetReward(*item, amount, 1.0f, false);
      if (name != nullptr) name->SetText(ToSentenceCase(texts.TryLocalize(item->GetNameKey())));
    } else if (const ShopResource* entry = FindDefinition<ShopResource>(*defs, rewardId)) {
      cell->SetReward(GameItemExtensions::TryLoadIcon(world, entry->ImageName), amount, 1.0f, false);
      if (name != nullptr) name->SetText(ToSentenceCase(texts.TryLocalize(entry->GetNameKey())));
    }
  }
}

void ExternalOfferPopUp::SetupCloseButton() {
  engine::Button* close = _closeBtn.Get();
  if (close == nullptr) return;
  const ExternalOfferCloseMode mode = _offer->CloseMode();
  close->GetGameObject().SetActive(mode == ExternalOfferCloseMode::Show);
  // Every mode listens: an offer without a close button still shows one when its action cannot
  // be done (ShowWayOut).
  closeListener_ = close->OnClick().AddListener([this] { HandleCloseButton(); });
  if (mode != ExternalOfferCloseMode::Timeout) return;
  // Real time: a paused or slowed game still lets the player go.
  StartRoutine([this](async::CancellationToken stop) { return ShowCloseLater(stop); });
}

async::Task<void> ExternalOfferPopUp::ShowCloseLater(async::CancellationToken stop) {
  co_await WaitRealSeconds(CLOSE_TIMEOUT_SECONDS, stop);
  // Read again after the wait, as the button may have gone meanwhile.
  if (engine::Button* button = _closeBtn.Get()) button->GetGameObject().SetActive(true);
}

void ExternalOfferPopUp::ShowWayOut() {
  if (engine::Button* close = _closeBtn.Get()) close->GetGameObject().SetActive(true);
}

void ExternalOfferPopUp::HandleActionButton() {
  if (_offer == nullptr) return;
  engine::World& world = GetWorld();
  client::ExternalOfferSystem& system = client::ExternalOfferSystem::Instance(world);
  if (_offer->Price() && _offer->Price()->Type() == ExternalOfferPriceType::InApp) {
    const ShopResource* entry = OfferInAppEntry(world, *_offer);
    if (entry == nullptr) {
      const auto* price = dynamic_cast<const ExternalOfferInAppPrice*>(_offer->Price().get());
      world.Log().Log("[ExternalOfferPopUp] ShopResource not found: " + price->ShopResourceId());
      ShowWayOut();
      return;
    }
    // Reported at the click, before the store answers; OnPurchase reports the receipt.
    system.NotifyClaimClick(*_offer);
    // The store's purchase of the entry closes the pop-up (OnPurchase). Never a silent coin
    // purchase of the entry in its place: where no store sells it, or the store's answer grants
    // nothing, the player may leave.
    engine::Ref<ExternalOfferPopUp> self = this;
    // The answer may come after the pop-up has gone, so the callback checks a Ref instead of
    // capturing this. A granted answer does nothing here, as OnPurchase does the closing.
    const bool asked = ShopUiExtensions::BuyFromStore(world, entry->InappID, [self](bool granted) {
      if (ExternalOfferPopUp* popUp = self.Get(); popUp != nullptr && !granted) popUp->ShowWayOut();
    });
    if (!asked) ShowWayOut();
    return;
  }
  if (_offer->Price() && _offer->Price()->Type() == ExternalOfferPriceType::Imperials) {
    if (system.TryClaimImperialsOffer(*_offer)) {
      DisableWindow();
    } else {
      ShowWayOut();  // short of coins: the player is not held by an offer they cannot pay
    }
    return;
  }
  // Reached with no price, or with a type other than the two above.
  system.ClaimFreeOffer(*_offer);
  DisableWindow();
}

void ExternalOfferPopUp::OnPurchase(const PurchaseElementEvent& e) {
  if (_offer == nullptr) return;
  const ShopResource* entry = OfferInAppEntry(GetWorld(), *_offer);
  // Purchases of other entries arrive here too; only the offer's own entry counts.
  if (entry == nullptr || e.Resource.Id != entry->Id) return;
  // Comes before DisableWindow, because OnDisable ends the task and the caller may then let go of
  // the offer.
  client::ExternalOfferSystem::Instance(GetWorld()).NotifyReceived(*_offer);
  DisableWindow();
}

// Can run repeatedly: id 0 means no listener, and the ids and flag are cleared after removal, so
// Setup and OnDisable can both call it.
void ExternalOfferPopUp::Unbind() {
  if (engine::Button* action = _actionBtn.Get(); action != nullptr && actionListener_ != 0) action->OnClick().RemoveListener(actionListener_);
  if (engine::Button* close = _closeBtn.Get(); close != nullptr && closeListener_ != 0) close->OnClick().RemoveListener(closeListener_);
  actionListener_ = closeListener_ = 0;
  if (following_) hud::Follow<&ExternalOfferPopUp::OnPurchase>(*this, false);
  following_ = false;
}

void ExternalOfferPopUp::OnDisable() {
  Unbind();
  PopUp::OnDisable();
  // Completed last, so code resumed by the task finds the listeners already removed. Before the
  // first Setup there is no source to complete.
  if (_closeTcs) _closeTcs->TrySetResult();
}

}  // namespace cairn::ui
